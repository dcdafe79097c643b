#include "shell/crosstabrefresh.h"

#include "actualizacion/transferpanel.h"
#include "creacion/asistente.h"
#include "creacion/creartab.h"
#include "creacion/seleccion.h"
#include "estadisticas/estadisticasgrafico.h"
#include "estadisticas/estadisticastab.h"
#include "general/generaltab.h"
#include "gestor/gestortab.h"
#include "reports/reportdatabase.h"
#include "results/drawcommands.h"
#include "results/drawstatus.h"
#include "session/session.h"
#include "stats/selectdraws.h"
#include "stats/selection.h"
#include "ultimosorteo/ultimosorteotab.h"

#include <QScrollBar>
#include <QTabWidget>

#include <utility>

namespace kalibet::ui {

namespace {

/// The tab of the wizard, where the mode choice and the wizard start again on every visit.
constexpr int kCrearTab = 4;
/// The tab of the official report, which may not be shown while an update runs.
constexpr int kUltimoTab = 1;

} // namespace

CrossTabRefresh::CrossTabRefresh(session::Session& session, Dialogs& dialogs, MainTabs tabs,
                                 QWidget& window)
    : QObject(&window)
    , m_session(session)
    , m_dialogs(dialogs)
    , m_tabs(tabs)
    , m_window(window)
{}

void CrossTabRefresh::drawStatusRefresh()
{
    session::Session& s = m_session;
    s.archive().countRefresh();
    const std::vector<storage::PenaRecord> penas = s.penas().readAll();
    const results::DrawStatus status = results::drawStatus(s.archive().draws(), penas, s.today());
    s.drawsPlayed = status.drawsPlayed;
    m_tabs.general.showDrawStatus(status);
    penaListRefresh();
}

void CrossTabRefresh::penaListRefresh()
{
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    m_tabs.general.showPenas(penas);
    m_session.nextPenaRecord = static_cast<int>(penas.size()) + 1;
    m_tabs.gestor.refresh();
}

void CrossTabRefresh::viewsRefresh()
{
    if (!m_started) {
        return;
    }
    m_tabs.general.runEscruta(m_tabs.general.sliderValue());
    // The period the boxes show, not the whole archive: the texts, the tallies and the chart
    // keep saying the same thing.
    m_tabs.seleccion.refresh();
}

void CrossTabRefresh::scrutinyStart()
{
    if (m_tabs.general.sliderValue() == 1) {
        m_tabs.general.runEscruta(1);
    } else {
        m_tabs.general.setSliderValue(1); // its change runs the views refresh
        m_tabs.grafico.hScroll2->setValue(1);
    }
}

void CrossTabRefresh::applyCommandRefreshes(const results::CommandOutcome& outcome)
{
    if (outcome.slider) {
        m_tabs.general.setSliderValue(*outcome.slider);
    }
    if (outcome.clearMultipleList) {
        m_tabs.general.clearMultipleList();
    }
    if (outcome.drawStatus) {
        drawStatusRefresh();
    }
    if (outcome.viewsRefresh) {
        viewsRefresh();
    }
}

void CrossTabRefresh::countersChanged()
{
    m_tabs.gestor.showNewCounters();
}

void CrossTabRefresh::sliderMoved()
{
    if (!m_tabs.transfer.atScrutinyStage()) {
        viewsRefresh();
    }
}

void CrossTabRefresh::penaChanged()
{
    drawStatusRefresh();
    scrutinyStart();
}

void CrossTabRefresh::penasChangedWhileAway()
{
    m_tabs.general.clearPenaFilter();
    scrutinyStart();
    drawStatusRefresh();
}

void CrossTabRefresh::archiveEmptied()
{
    drawStatusRefresh();
    viewsRefresh();
}

void CrossTabRefresh::amountsChanged()
{
    drawStatusRefresh();
}

void CrossTabRefresh::priceChanged()
{
    m_tabs.gestor.showNewCounters();
}

void CrossTabRefresh::editorInFront()
{
    if (m_tabs.general.sliderValue() > 20) {
        m_tabs.general.setSliderValue(1); // its change runs the views refresh
    }
}

void CrossTabRefresh::tabChanged(int index)
{
    const int previous = std::exchange(m_previousTab, index);
    m_tabs.general.stopAlert();
    if (previous == kCrearTab || index == kCrearTab) {
        // Back to the mode choice with the wizard at its start.
        m_tabs.crear.showModeChoice();
        m_tabs.asistente.resetWizard();
    }
    if (index == kCrearTab) {
        m_tabs.asistente.buildReducedCatalogue(0);
    }
    if (index != kUltimoTab) {
        return;
    }
    if (m_tabs.transfer.updateRunning()) {
        m_tabs.sstab1.setCurrentIndex(previous);
        return;
    }
    m_tabs.ultimo.refreshOnShow();
}

void CrossTabRefresh::drawsSelected(const stats::DrawSelection& selection)
{
    m_tabs.estadisticas.showSelection(selection);
    if (!selection.invalidArchive) {
        m_reportNotices.tell(
            &m_window, m_dialogs,
            reports::ReportDatabase(m_session.dataPath()).writeInforme(selection.frase));
    }
}

void CrossTabRefresh::sorteosChanged(const stats::SorteosRow& row)
{
    const reports::SorteosRow stored{row.Dia1, row.Dia2, row.Total, row.Diasajugar};
    m_reportNotices.tell(&m_window, m_dialogs,
                         reports::ReportDatabase(m_session.dataPath()).writeSorteos(stored));
}

void CrossTabRefresh::numerosChanged(const std::vector<stats::NumerosRow>& rows)
{
    std::vector<reports::NumerosRow> stored;
    stored.reserve(rows.size());
    for (const stats::NumerosRow& r : rows) {
        stored.push_back({r.Numero, r.Veces});
    }
    m_reportNotices.tell(&m_window, m_dialogs,
                         reports::ReportDatabase(m_session.dataPath()).writeNumeros(stored));
}

} // namespace kalibet::ui
