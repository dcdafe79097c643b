#include "session/session.h"

#include "addresses.h"
#include "storage/reductiontables.h"

#include <algorithm>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

namespace kalibet::session {

Session::Session(std::filesystem::path dataPath, const domain::Clock& clock)
    : Session(DataFolders{dataPath, dataPath}, clock)
{}

Session::Session(DataFolders folders, const domain::Clock& clock)
    : m_dataPath(std::move(folders.data))
    , m_programPath(std::move(folders.program))
    , m_clock(clock)
    , m_archive(m_dataPath)
    , m_penas(m_dataPath)
    , m_settingsFile(m_dataPath)
    , m_amounts(m_dataPath)
    , m_lastFolders(m_dataPath / storage::FolderMemory::kFileName)
    , m_moneyBook(m_dataPath)
{}

Session::~Session()
{
    closeAll();
}

std::filesystem::path Session::tablesPath() const
{
    return m_programPath / storage::kTablesFileName;
}

void Session::deleteLeftoverTemp()
{
    (void)storage::removeFile(m_dataPath / storage::PenaFile::kTempName);
    // A draw deletion or an import killed before its rename leaves this one.
    (void)storage::removeFile(m_dataPath / storage::DrawArchive::kTempName);
    (void)storage::removeFile(m_dataPath / storage::SettingsFile::kTempName);
    (void)storage::removeFile(m_dataPath / money::PrizeAmountsFile::kTempName);
}

void Session::openDataFiles()
{
    (void)m_penas.open();
    (void)m_archive.open();
    (void)m_downloadCopy.open(m_dataPath / kDownloadCopyName, 1);
    if (money::PrizeAmountsFile::LoadResult loaded = m_amounts.load(); loaded.setAside) {
        m_amountsNotice = money::amountsLoadMessage(loaded);
    }
}

std::optional<Message> Session::takeAmountsNotice()
{
    return std::exchange(m_amountsNotice, std::nullopt);
}

namespace {

/// FNV-1a over what a peña plays (its bets, count, play days and creation day), in file order:
/// the counters and Dia2, which every scrutiny run moves, are left out.
std::uint64_t playsHash(std::span<const storage::PenaRecord> penas)
{
    std::uint64_t h = 1469598103934665603ULL;
    const auto add = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h = (h ^ bytes[i]) * 1099511628211ULL;
        }
    };
    for (const storage::PenaRecord& p : penas) {
        add(p.Nombre.data(), p.Nombre.size());
        add(p.Diasajugar.data(), p.Diasajugar.size());
        add(&p.NumApuestas, sizeof p.NumApuestas);
        add(&p.Dia1, sizeof p.Dia1);
        add(p.Apuestas.data(), sizeof p.Apuestas);
    }
    const std::size_t count = penas.size();
    add(&count, sizeof count);
    return h;
}

} // namespace

money::MoneyBook& Session::moneyBook()
{
    if (!m_moneyBookOpen) {
        m_moneyBookOpen = true;
        noteHistory(m_moneyBook.open());
        m_moneyBookPrice = settings.pricePerBet;
    }
    const double now = m_clock.now();
    if (settings.pricePerBet != m_moneyBookPrice) {
        noteHistory(m_moneyBook.priceChanged(m_moneyBookPrice, settings.pricePerBet, now));
        m_moneyBookPrice = settings.pricePerBet;
    }
    const std::vector<storage::PenaRecord> records = m_penas.readAll();
    if (const std::uint64_t plays = playsHash(records); plays != m_moneyBookPenas) {
        noteHistory(m_moneyBook.penasChanged(records, now));
        m_moneyBookPenas = plays;
    }
    return m_moneyBook;
}

void Session::penaDeleted(int position)
{
    if (m_moneyBookOpen) {
        noteHistory(m_moneyBook.penaDeleted(position));
        m_moneyBookPenas.reset();
    }
}

void Session::noteHistory(const money::HistoryResult& result)
{
    if (m_historyTold || (result.ok && result.setAsideAs.empty())) {
        return;
    }
    m_historyTold = true;
    m_historyNotice = money::historyMessage(result);
}

members::MemberBook& Session::memberBook()
{
    (void)moneyBook();
    return m_memberBook;
}

void Session::membersSetAside(const members::Outcome& outcome, bool told)
{
    if (outcome.setAsideAs.empty()) {
        return;
    }
    // The new history holds no peña yet: it adopts those of the file at the next look.
    m_moneyBookPenas.reset();
    (void)moneyBook();
    if (!m_historyTold) {
        m_historyTold = true;
        if (!told) {
            m_historyNotice = members::membersMessage(outcome);
        }
    }
}

members::Outcome Session::loadMembers(int position, members::PenaMembers& out)
{
    const members::Outcome outcome = memberBook().load(position, out);
    membersSetAside(outcome, false);
    return outcome;
}

members::Outcome Session::loadAllMembers(std::vector<members::PenaMembers>& out)
{
    const std::size_t count = static_cast<std::size_t>(std::max(0, m_penas.count()));
    const members::Outcome outcome = memberBook().loadAll(count, out);
    out.resize(count);
    membersSetAside(outcome, false);
    return outcome;
}

std::optional<Message> Session::takeHistoryNotice()
{
    return std::exchange(m_historyNotice, std::nullopt);
}

std::optional<Message> Session::checkTablesFile() const
{
    std::error_code ec;
    (void)std::filesystem::status(tablesPath(), ec);
    if (ec) {
        // The error number the user sees is the classic "file not found", 53, for a missing file.
        const bool missing = ec == std::errc::no_such_file_or_directory;
        return missingFileMessage(missing ? kFileNotFoundError : 75, tablesPath().string());
    }
    return std::nullopt;
}

void Session::loadSettings()
{
    settings = m_settingsFile.load(addresses::kMakerHost, addresses::kFormerMakerHost);
}

std::optional<Message> Session::activate()
{
    ++activationCount;
    if (activationCount == 1 && !m_penas.read(1)) {
        return welcomeMessage();
    }
    return std::nullopt;
}

void Session::closeAll()
{
    m_penas.close();
    m_archive.close();
    m_downloadCopy.close();
    m_settingsFile.close();
}

} // namespace kalibet::session
