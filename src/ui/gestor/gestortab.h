#pragma once

#include "impresion/reportviewer.h"
#include "manager/penaviews.h"
#include "reports/reportdatabase.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;

namespace kalibet::session {
class Session;
}

namespace kalibet::ui {

class Dialogs;
class MembersPanel;
class MoneyPanel;
class PrizeChart;

/// Tab 2, "Gestor de peñas": the peña list, the detail of the selected peña and the commands
/// on it. The tab reads the peña file and the archive through the Session, writes the report
/// tables of the peña shown, and keeps Session::selectedPena equal to the row the user sees
/// selected (0 while no row is). What the main window runs after a command comes out as signals.
class GestorTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GestorTab)

public:
    static constexpr const char* kChartTitle = "Aciertos desde la creación de la peña.";

    GestorTab(session::Session& session, Dialogs& dialogs, QWidget* parent = nullptr);

    /// The peña list refresh: rebuilds the list from the peña file, shows peña 1 in the detail
    /// with no row selected (selectedPena 0), and gives the summary of all peñas
    /// (summaryChanged). Reads Session::drawsPlayed, which the draw status refresh sets first.
    void refresh();

    /// The peña detail of record k (1-based), also written to the report tables.
    void showDetail(int k);
    /// A scrutiny run changed the counters in the peña file, or the price of a bet changed: the
    /// summary and the detail shown read them again; the list and its selection stay as they
    /// are.
    void showNewCounters();

    // The commands; each checks the selection first.

    /// "Eliminar peña": asks, deletes the selected peña, then penaDeleted().
    void eliminar();
    /// "Editar Peña": sets the editing state and asks for the editor (editRequested).
    void editar();
    /// "Imprimir boletos": asks for the printing window (printRequested).
    void imprimir();
    /// The report button (Image2 index 1): the peña report in a print preview; a refusal that
    /// says why when the copy of the peña shown cannot be written.
    void showReport();
    /// "Guardar en PDF...": the peña report written to a PDF the user names (the peña's name and
    /// today's date offered), and the saving confirmed.
    void saveReportPdf();

    /// The summary of the last refresh.
    const manager::PenaSummary& summary() const { return m_summary; }
    /// The detail shown.
    const manager::PenaDetail& detail() const { return m_detail; }
    /// The peña shown in the detail (nothing while the list is empty).
    const std::optional<storage::PenaRecord>& shownPena() const { return m_shown; }

    QTreeWidget* listView1 = nullptr;
    QTreeWidget* listView5 = nullptr;
    QScrollArea* detailScroll = nullptr;
    std::array<QLabel*, 5> label3{};
    QLabel* label16 = nullptr;
    QLabel* label17 = nullptr;
    QLabel* label28 = nullptr;
    QLabel* label29 = nullptr;
    QLabel* label37 = nullptr;
    PrizeChart* msChart3 = nullptr;
    /// The money of the peña shown; its balance chart shares a tab box with msChart3.
    MoneyPanel* money = nullptr;
    /// "Socios": the members of the peña shown, under the charts.
    MembersPanel* socios = nullptr;
    QPushButton* command3 = nullptr;         ///< "Eliminar peña"
    QPushButton* command7 = nullptr;         ///< "Editar Peña"
    QPushButton* command2 = nullptr;         ///< "Imprimir boletos"
    QPushButton* exportarPenasCsv = nullptr; ///< "Exportar peñas (CSV)..."
    /// Small picture buttons: 0 delete, 1 edit, 3 print (index 2 lives on the statistics tab).
    std::array<QToolButton*, 4> image1{};
    QToolButton* image2 = nullptr;            ///< Image2 index 1: the peña report
    QPushButton* guardarInformePdf = nullptr; ///< "Guardar en PDF...", the report as a PDF

Q_SIGNALS:
    /// A peña was deleted: run the draw status refresh (which ends with refresh()) and the
    /// scrutiny of the newest draw.
    void penaDeleted();
    /// "Editar Peña" on peña `pena`: open the creation window in editing mode (the shared
    /// editing state is already set).
    void editRequested(int pena);
    /// "Imprimir boletos" on peña `pena`: open the printing window.
    void printRequested(int pena);
    /// "Exportar peñas (CSV)...": the main window runs the export.
    void exportPenasRequested();
    /// The summary of all peñas changed (for the widget outside the tabs), with the draws the
    /// peñas played, which its chart needs to tell "nothing played yet".
    void summaryChanged(const kalibet::manager::PenaSummary& summary, int drawsPlayed);

private:
    QWidget* buildList();
    QWidget* buildDetail();
    QWidget* buildReportCommands();
    /// Kalibet.db holds the peña shown (written again when it did not); false after the
    /// refusal's message.
    bool reportCopyReady();
    /// "Informe de la peña <name> <dd-mm-yyyy>", the report's title and file name.
    QString reportName() const;
    void fitDetailWidth();
    void selectionChanged();
    void setCommandsEnabled(bool enabled);
    /// The selected peña, reread from the file; nothing (after the message) when there is none.
    std::optional<storage::PenaRecord> selectedForCommand();
    /// Writes the copy of the peña shown for its report (and shows its weekly cost); the failure
    /// is told once.
    void writeReportTables();
    reports::DbResult writeReportCopy();
    void reportDatabaseResult(const reports::DbResult& result);

    session::Session& m_session;
    Dialogs& m_dialogs;
    manager::PenaSummary m_summary;
    manager::PenaDetail m_detail;
    std::optional<storage::PenaRecord> m_shown;
    int m_shownRecord = 0; ///< the record number of m_shown
    ReportDatabaseNotices m_notices;
    /// How the last write of the copy of the peña shown ended: the report shows nothing while it
    /// failed, since Kalibet.db then holds another peña.
    reports::DbResult m_reportCopy;
    bool m_refreshing = false;
};

} // namespace kalibet::ui
