#pragma once

#include "impresion/reportviewer.h"

#include <QObject>

#include <vector>

class QTabWidget;
class QWidget;

namespace kalibet::results {
struct CommandOutcome;
}

namespace kalibet::session {
class Session;
}

namespace kalibet::stats {
struct DrawSelection;
struct NumerosRow;
struct SorteosRow;
} // namespace kalibet::stats

namespace kalibet::ui {

class Asistente;
class CrearTab;
class Dialogs;
class EstadisticasGrafico;
class EstadisticasTab;
class GeneralTab;
class GestorTab;
class Seleccion;
class TransferPanel;
class UltimoSorteoTab;

/// The tabs and panels of the main window, as the refreshes that cross them see them.
struct MainTabs
{
    QTabWidget& sstab1;
    GeneralTab& general;
    UltimoSorteoTab& ultimo;
    GestorTab& gestor;
    EstadisticasTab& estadisticas;
    CrearTab& crear;
    TransferPanel& transfer;
    EstadisticasGrafico& grafico;
    Asistente& asistente;
    Seleccion& seleccion;
};

/// What one part of the main window changes for others, in one place. The refreshes are the
/// building blocks; the triggers below them are named by what set them off and say which
/// refreshes follow. The main window connects its tabs' signals to the triggers.
class CrossTabRefresh final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CrossTabRefresh)

public:
    /// `window` parents the messages of the report database's copies.
    CrossTabRefresh(session::Session& session, Dialogs& dialogs, MainTabs tabs, QWidget& window);

    /// The start-up has opened the files: from now on the views may count and walk.
    void markStarted() { m_started = true; }
    bool started() const { return m_started; }
    const MainTabs& tabs() const { return m_tabs; }

    // The refreshes.

    /// Recounts the archive and fills the status panel, then the peña list.
    void drawStatusRefresh();
    /// Refills what shows the peñas (the selector, the count, the manager).
    void penaListRefresh();
    /// The scrutiny with the slider's value, then the draw listing.
    void viewsRefresh();
    /// The scrutiny of the newest draw; the sliders back to one draw.
    void scrutinyStart();
    /// What a command on the archive (an import, a deletion) asks to be shown again.
    void applyCommandRefreshes(const results::CommandOutcome& outcome);

    // The triggers.

    /// A scrutiny changed the prize counters: the manager and the summaries show them.
    void countersChanged();
    /// The draw-count slider moved: the views follow it, except at the update's counting stage,
    /// where the update counts and sets the slider itself.
    void sliderMoved();
    /// A peña was saved or deleted: the draw status, the peña lists and the newest draw counted.
    void penaChanged();
    /// The peñas changed while another window was in front (an editor wrote them): the lists'
    /// peña filter is cleared, the newest draw counted, the status and the peña lists refilled.
    void penasChangedWhileAway();
    /// The archive was emptied: the status and the views.
    void archiveEmptied();
    /// The prize amounts of some draws arrived: the status, the peña lists and their money.
    void amountsChanged();
    /// The price of a bet changed: the money of the peña shown and of all peñas follows.
    void priceChanged();
    /// The peña editor came to the front: a long draw count goes back to one, so that entering
    /// peñas stays quick.
    void editorInFront();
    /// Another tab is shown.
    void tabChanged(int index);
    /// The statistics selection was walked: the statistics tab shows it, the report database
    /// keeps its description.
    void drawsSelected(const stats::DrawSelection& selection);
    /// The statistics' period changed: the report database keeps it.
    void sorteosChanged(const stats::SorteosRow& row);
    /// The wizard ranked the numbers: the report database keeps the ranking.
    void numerosChanged(const std::vector<stats::NumerosRow>& rows);

private:
    session::Session& m_session;
    Dialogs& m_dialogs;
    MainTabs m_tabs;
    QWidget& m_window;
    ReportDatabaseNotices m_reportNotices;
    int m_previousTab = 0;
    bool m_started = false;
};

} // namespace kalibet::ui
