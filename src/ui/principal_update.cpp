// The draw status panel, the peña selector and the online update of the draws.

#include "dialogs.h"
#include "generaltab.h"
#include "infor.h"
#include "principal.h"
#include "qtext.h"
#include "results/drawstatus.h"
#include "results/officialreport.h"
#include "results/onlineupdate.h"
#include "transferpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace kalibet::ui {

void Principal::drawStatusRefresh()
{
    session::Session& s = *m_session;
    s.archive().countRefresh();
    const std::vector<storage::PenaRecord> penas = s.penas().readAll();
    const results::DrawStatus status = results::drawStatus(s.archive().draws(), penas, s.today());
    s.drawsPlayed = status.drawsPlayed;

    GeneralTab* g = m_general;
    for (const int i : {3, 5, 6, 7}) {
        g->label9[static_cast<std::size_t>(i)]->setText(
            qs(status.label9[static_cast<std::size_t>(i)]));
    }
    g->check1->setEnabled(status.checksEnabled);
    g->check2->setEnabled(status.checksEnabled);
    g->hScroll1->setEnabled(status.sliderEnabled);
    if (status.sliderEnabled) {
        // The slider's own change action must not run here: only its range changes.
        const QSignalBlocker block(g->hScroll1);
        g->hScroll1->setMaximum(status.sliderMaximum);
        g->text3->setText(QString::number(g->hScroll1->value()));
    }
    if (status.timer2Enabled) {
        if (!g->timer2->isActive()) {
            g->timer2->start();
        }
    } else {
        g->timer2->stop();
    }
    g->label9[6]->setVisible(status.reminderVisible);
    penaListRefresh();
}

void Principal::penaListRefresh()
{
    const std::vector<storage::PenaRecord> penas = m_session->penas().readAll();
    QComboBox* combo = m_general->combo2;
    combo->clear();
    combo->setPlaceholderText(QStringLiteral("TODAS LAS PEÑAS"));
    if (penas.empty()) {
        combo->addItem(QStringLiteral("No hay Peñas creadas"));
    } else {
        combo->addItem(QStringLiteral("TODAS LAS PEÑAS"));
        for (const storage::PenaRecord& p : penas) {
            combo->addItem(qs(p.Nombre)); // the whole 20-character field, as the selector compares
        }
    }
    combo->setCurrentIndex(-1);
    m_general->label9[2]->setText(QString::number(penas.size()));
    m_session->nextPenaRecord = static_cast<int>(penas.size()) + 1;
}

void Principal::startUpdate()
{
    if (m_requestRunning || m_reportRunning) {
        return; // the request or the document on its way finishes first
    }
    if (m_infor != nullptr && m_infor->isVisible()) {
        return; // the news are being read
    }
    m_report->resetDownloaded();
    m_transfer->label59->clear();
    m_screen.noticeShown = false;
    stopAlert();
    m_screen.alertMode = 0;
    m_timer1->stop();
    results::OnlineUpdate::Start start = m_update->start(m_session->archive(), m_session->today());
    applyUpdateStep(start.step);
    if (!start.started) {
        return;
    }
    requestInBackground();
}

void Principal::requestInBackground()
{
    m_transfer->label58->setText(QStringLiteral("0"));
    m_transfer->picture2->setEnabled(false);
    // The request runs off the window's thread, so the window keeps drawing while it waits
    // (the client gives up after its time-outs). Nothing else touches the update meanwhile.
    auto step = std::make_shared<results::UpdateStep>();
    results::OnlineUpdate* update = m_update.get();
    runInBackground(
        m_requestRunning, [update, step] { *step = update->request(); },
        [this, step] {
            m_transfer->picture2->setEnabled(true);
            m_richTextBox1->setPlainText(qs(m_update->body()));
            applyUpdateStep(*step);
            Q_EMIT requestFinished();
        });
}

void Principal::updateTick()
{
    const results::UpdateStep step = m_update->tick(*m_session);
    applyUpdateStep(step);
    if (step.requestNext) {
        requestInBackground(); // the next span of days of an archive far behind
    }
}

void Principal::applyUpdateStep(const results::UpdateStep& step)
{
    const results::TransferPanel& panel = step.panel;
    m_transfer->label6->setText(qs(panel.label6));
    if (!panel.label58.empty()) {
        m_transfer->label58->setText(qs(panel.label58));
    }
    if (step.firstTab) {
        m_sstab1->setCurrentIndex(0);
    }
    for (const session::Message& message : step.messages) {
        m_services.dialogs.message(this, message);
    }
    for (const std::string& text : step.label59Texts) {
        m_transfer->label59->setText(qs(text));
    }
    m_screen.noticeShown = !m_transfer->label59->text().isEmpty();

    const results::UpdateRefreshes& r = step.refreshes;
    const bool finishing = r.escruta.has_value();
    if (finishing) {
        m_transfer->progressBar1->setValue(3);
        if (r.clearPenaFilter) {
            m_general->combo2->setCurrentIndex(-1);
        }
        runEscruta(*r.escruta);
        if (r.slider) {
            m_general->hScroll1->setValue(*r.slider); // only Text3 follows at this stage
            m_general->text3->setText(QString::number(m_general->hScroll1->value()));
        }
        m_transfer->progressBar1->setValue(4);
    }
    if (r.drawStatus) {
        drawStatusRefresh();
    }
    if (r.selectDraws) {
        selectDraws(0);
    }
    if (r.officialReport) {
        officialReport(0);
    }
    if (r.idlePicture) {
        m_transfer->picture2->showImage(2);
    }
    m_transfer->progressBar1->setValue(panel.progress);
    if (panel.timerEnabled) {
        if (!m_timer1->isActive()) {
            m_timer1->start();
        }
    } else {
        m_timer1->stop();
    }
}

} // namespace kalibet::ui
