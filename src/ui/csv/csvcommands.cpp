#include "csv/csvcommands.h"

#include "members/memberscsv.h"
#include "money/summarycsv.h"
#include "results/drawcsv.h"
#include "session/session.h"
#include "storage/penacsv.h"
#include "widgets/dialogs.h"
#include "widgets/filechooser.h"
#include "widgets/qtext.h"

namespace kalibet::ui {

namespace {

const std::string kExportDrawsTitle = "Exportar sorteos";
const std::string kExportPenasTitle = "Exportar peñas";
const std::string kExportSummaryTitle = "Exportar resumen";
const std::string kExportMembersTitle = "Exportar socios";

QString csvFilter()
{
    return QStringLiteral("Archivos CSV (*.csv);;Todos los archivos (*)");
}

} // namespace

CsvCommands::CsvCommands(session::Session& session, Dialogs& dialogs)
    : m_session(session)
    , m_dialogs(dialogs)
{}

results::CommandOutcome CsvCommands::imported(QWidget* parent, const std::filesystem::path& file,
                                              bool quietWhenDone)
{
    const results::CsvImportSummary summary = results::importDrawsCsvFile(
        m_session.archive(), file, m_session.today(), &m_session.amounts());
    if (!summary.ok || !quietWhenDone) {
        m_dialogs.message(parent, results::summaryMessage(summary));
    }
    results::CommandOutcome out;
    // The same refreshes as the import of a whole draw file, when anything came in.
    // New prize amounts change the money the manager shows.
    out.drawStatus = summary.added > 0 || summary.amountsKept > 0;
    out.viewsRefresh = summary.added > 0;
    return out;
}

results::CommandOutcome CsvCommands::firstRunQuestion(QWidget* parent)
{
    // Nothing to offer when the history was not installed with the program.
    const std::filesystem::path shipped = m_session.shippedPath(results::kShippedHistoryName);
    std::error_code ec;
    if (m_session.archive().drawCount() != 0 || !std::filesystem::is_regular_file(shipped, ec) ||
        !m_dialogs.question(parent, results::shippedHistoryQuestion())) {
        return {};
    }
    return imported(parent, shipped, true);
}

results::CommandOutcome CsvCommands::importDraws(QWidget* parent)
{
    const QString chosen =
        chooseFileToOpen(m_dialogs, m_session.lastFolders(), parent, filecommand::kImportDrawsCsv,
                         QStringLiteral("Importar sorteos (CSV)"),
                         QStringLiteral("Archivos CSV (*.csv *.txt);;Todos los archivos (*)"));
    if (chosen.isEmpty()) {
        return {};
    }
    return imported(parent, fsPath(chosen), false);
}

void CsvCommands::exportDraws(QWidget* parent)
{
    const auto draws = m_session.archive().draws();
    if (draws.empty()) {
        m_dialogs.message(parent, results::nothingToExportMessage(kExportDrawsTitle, "sorteos"));
        return;
    }
    const QString chosen = chooseFileToSave(
        m_dialogs, m_session.lastFolders(), parent, filecommand::kExportDrawsCsv,
        QStringLiteral("Exportar sorteos (CSV)"), csvFilter(), QStringLiteral("sorteos.csv"));
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path path = fsPath(chosen);
    // The prize amounts go along as five more columns when the program holds any.
    const money::AmountsByDate& amounts = m_session.amounts().amounts();
    const storage::IoResult r = results::writeCsvFile(
        path, results::writeDrawsCsv(draws, amounts.empty() ? nullptr : &amounts));
    m_dialogs.message(parent,
                      r ? results::exportedMessage(kExportDrawsTitle, draws.size(), "sorteos", path)
                        : results::exportFailedMessage(kExportDrawsTitle, r, path));
}

void CsvCommands::exportPenas(QWidget* parent)
{
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    if (penas.empty()) {
        m_dialogs.message(parent, results::nothingToExportMessage(kExportPenasTitle, "peñas"));
        return;
    }
    const QString chosen = chooseFileToSave(
        m_dialogs, m_session.lastFolders(), parent, filecommand::kExportPenasCsv,
        QStringLiteral("Exportar peñas (CSV)"), csvFilter(), QStringLiteral("peñas.csv"));
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path path = fsPath(chosen);
    const storage::IoResult r = results::writeCsvFile(path, storage::writePenasCsv(penas));
    m_dialogs.message(parent,
                      r ? results::exportedMessage(kExportPenasTitle, penas.size(), "peñas", path)
                        : results::exportFailedMessage(kExportPenasTitle, r, path));
}

void CsvCommands::exportSummary(QWidget* parent)
{
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    if (penas.empty()) {
        m_dialogs.message(parent, results::nothingToExportMessage(kExportSummaryTitle, "peñas"));
        return;
    }
    const QString chosen =
        chooseFileToSave(m_dialogs, m_session.lastFolders(), parent, filecommand::kExportSummaryCsv,
                         QStringLiteral("Exportar resumen (CSV)"), csvFilter(),
                         QStringLiteral("resumen de peñas.csv"));
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path path = fsPath(chosen);
    const std::vector<money::PenaMoney> money = m_session.moneyBook().moneyOfAll(
        penas, m_session.archive().draws(), m_session.amounts().amounts(),
        m_session.settings.pricePerBet);
    const storage::IoResult r = results::writeCsvFile(path, money::writeSummaryCsv(penas, money));
    m_dialogs.message(parent,
                      r ? results::exportedMessage(kExportSummaryTitle, penas.size(), "peñas", path)
                        : results::exportFailedMessage(kExportSummaryTitle, r, path));
}

void CsvCommands::exportMembers(QWidget* parent)
{
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    std::vector<members::PenaMembers> all;
    const members::Outcome loaded = m_session.loadAllMembers(all);
    if (const auto notice = m_session.takeHistoryNotice()) {
        m_dialogs.message(parent, *notice);
    }
    if (!loaded) {
        m_dialogs.message(parent, members::membersMessage(loaded));
        return;
    }
    std::size_t count = 0;
    for (const members::PenaMembers& one : all) {
        count += one.members.size();
    }
    if (count == 0) {
        m_dialogs.message(parent, results::nothingToExportMessage(kExportMembersTitle, "socios"));
        return;
    }
    const QString chosen = chooseFileToSave(
        m_dialogs, m_session.lastFolders(), parent, filecommand::kExportMembersCsv,
        QStringLiteral("Exportar socios (CSV)"), csvFilter(), QStringLiteral("socios.csv"));
    if (chosen.isEmpty()) {
        return;
    }
    const std::filesystem::path path = fsPath(chosen);
    const money::MoneyBook& book = m_session.moneyBook();
    const money::PricedDraws priced(m_session.archive().draws(), m_session.amounts().amounts());
    std::vector<members::PenaStatement> statements(penas.size());
    for (std::size_t i = 0; i < penas.size() && i < all.size(); ++i) {
        if (!all[i].empty()) {
            const money::PenaMoney money =
                book.moneyOf(priced, penas[i], static_cast<int>(i + 1),
                             m_session.settings.pricePerBet, false, true);
            statements[i] = members::statementOf(money, all[i]);
        }
    }
    const storage::IoResult r =
        results::writeCsvFile(path, members::writeMembersCsv(penas, statements));
    m_dialogs.message(parent,
                      r ? results::exportedMessage(kExportMembersTitle, count, "socios", path)
                        : results::exportFailedMessage(kExportMembersTitle, r, path));
}

bool CsvCommands::importMembers(QWidget* parent)
{
    const QString chosen =
        chooseFileToOpen(m_dialogs, m_session.lastFolders(), parent, filecommand::kImportMembersCsv,
                         QStringLiteral("Importar socios (CSV)"),
                         QStringLiteral("Archivos CSV (*.csv *.txt);;Todos los archivos (*)"));
    if (chosen.isEmpty()) {
        return false;
    }
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    members::MemberBook& book = m_session.memberBook();
    if (const auto notice = m_session.takeHistoryNotice()) {
        m_dialogs.message(parent, *notice);
    }
    const members::MembersImport result =
        members::importMembersCsvFile(book, penas, fsPath(chosen));
    if (!result.setAsideAs.empty()) {
        // The message below tells it; the new history adopts the peñas again.
        members::Outcome aside;
        aside.setAsideAs = result.setAsideAs;
        m_session.membersSetAside(aside, true);
    }
    m_dialogs.message(parent, members::importMessage(result));
    return result.ok && result.added > 0;
}

} // namespace kalibet::ui
