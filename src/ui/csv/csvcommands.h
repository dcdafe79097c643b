#pragma once

#include "results/drawcommands.h"

class QWidget;

namespace kalibet::session {
class Session;
}

namespace kalibet::ui {

class Dialogs;

/// Draws and peñas in and out as CSV: the first-run offer of the shipped history, the General
/// menu's import and export of draws, and the peña manager's exports of peñas, of their money
/// and of their members, and its import of members. The main window
/// owns one and calls it; each command shows its own messages and returns what the main window
/// must refresh (never any message to show again).
class CsvCommands final
{
public:
    static constexpr const char* kImportCaption = "Importar sorteos (CSV)...";
    static constexpr const char* kExportCaption = "Exportar sorteos (CSV)...";
    static constexpr const char* kExportPenasCaption = "Exportar peñas (CSV)...";
    static constexpr const char* kExportSummaryCaption = "Exportar resumen (CSV)...";
    static constexpr const char* kExportMembersCaption = "Exportar socios (CSV)...";
    static constexpr const char* kImportMembersCaption = "Importar socios (CSV)...";

    CsvCommands(session::Session& session, Dialogs& dialogs);
    CsvCommands(const CsvCommands&) = delete;
    CsvCommands& operator=(const CsvCommands&) = delete;

    /// At start-up, after the welcome message: while the archive is empty and the history shipped
    /// beside the program is there, asks whether to load it; Yes fills the archive from it (a
    /// message only when that fails). Asked again at the next start-up while the archive is
    /// still empty.
    results::CommandOutcome firstRunQuestion(QWidget* parent);

    /// "Importar sorteos (CSV)...": a file dialog, the merge, the summary.
    results::CommandOutcome importDraws(QWidget* parent);

    /// "Exportar sorteos (CSV)...": a save dialog, then every draw of the archive.
    void exportDraws(QWidget* parent);

    /// "Exportar peñas (CSV)...": a save dialog, then every peña with its bets.
    void exportPenas(QWidget* parent);

    /// "Exportar resumen (CSV)...": a save dialog, then one line per peña with its counters and
    /// its money (as kalibet --summary-csv writes it).
    void exportSummary(QWidget* parent);

    /// "Exportar socios (CSV)...": a save dialog, then one line per member per peña with his
    /// shares, payments, parts and balance (as kalibet --members-csv writes it).
    void exportMembers(QWidget* parent);

    /// "Importar socios (CSV)...": a file dialog, the import of an organiser's list, its summary.
    /// True when members were added (the manager shows them).
    bool importMembers(QWidget* parent);

private:
    results::CommandOutcome imported(QWidget* parent, const std::filesystem::path& file,
                                     bool quietWhenDone);

    session::Session& m_session;
    Dialogs& m_dialogs;
};

} // namespace kalibet::ui
