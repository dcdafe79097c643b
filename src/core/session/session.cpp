#include "session/session.h"

#include "addresses.h"
#include "storage/reductiontables.h"

#include <system_error>
#include <utility>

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
