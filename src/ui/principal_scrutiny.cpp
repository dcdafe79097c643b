// The General tab: the scrutiny lists, the controls around them, the prize alert and the print run.

#include "dialogs.h"
#include "generaltab.h"
#include "principal.h"
#include "printjobpainter.h"
#include "qtext.h"
#include "transferpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVariantAnimation>

namespace kalibet::ui {

void Principal::connectGeneralTab()
{
    GeneralTab* g = m_general;
    connect(g->command1[0], &QPushButton::clicked, this, [this] { viewButton(0); });
    connect(g->command1[1], &QPushButton::clicked, this, [this] { viewButton(1); });
    connect(g->hScroll1, &QScrollBar::valueChanged, this, &Principal::sliderChanged);
    connect(g->hScroll1, &QScrollBar::sliderMoved, this,
            [g](int value) { g->text3->setText(QString::number(value)); });
    connect(g->check1, &QCheckBox::clicked, this, [this] {
        m_transfer->label59->clear();
        m_screen.noticeShown = false;
        viewsRefresh();
    });
    connect(g->check2, &QCheckBox::clicked, this, &Principal::viewsRefresh);
    connect(g->combo2, &QComboBox::activated, this, [this](int) {
        m_selectorUsed = true;
        runEscruta(m_general->hScroll1->value());
    });
    connect(g->timer3, &QTimer::timeout, this, &Principal::alertTick);
    connect(g->image5, &QToolButton::clicked, this, &Principal::printListing);
    connect(g->previewAction, &QAction::triggered, this, &Principal::previewListing);
    connect(g->timer2, &QTimer::timeout, this,
            [g] { g->label9[6]->setVisible(g->label9[6]->isHidden()); });
}

void Principal::sliderChanged(int value)
{
    m_general->text3->setText(QString::number(value));
    // At the update's third stage the update runs the scrutiny itself and sets the slider.
    if (m_transfer->progressBar1->value() == 3) {
        return;
    }
    viewsRefresh();
}

void Principal::viewsRefresh()
{
    if (!m_started) {
        return;
    }
    runEscruta(m_general->hScroll1->value());
    selectDraws(0);
}

void Principal::scrutinyStart()
{
    if (m_general->hScroll1->value() == 1) {
        runEscruta(1);
    } else {
        m_general->hScroll1->setValue(1); // its change runs the views refresh
    }
}

void Principal::runEscruta(int count)
{
    scrutiny::ScrutinyOptions options;
    options.count = count;
    options.selectorIndex = m_general->combo2->currentIndex();
    options.selectorText = utf8(m_general->combo2->currentText());
    options.historico = m_general->check1->isChecked();
    options.soloPremio = m_general->check2->isChecked();
    options.selectorUsed = m_selectorUsed;
    m_screen.noticeShown = !m_transfer->label59->text().isEmpty();
    m_screen.alertRunning = m_general->timer3->isActive();
    options.screen = m_screen;
    QProgressBar* bar = m_general->progressBar2;
    options.progress = [bar](int done, int total) {
        bar->setMaximum(std::max(total, 1));
        bar->setValue(done);
        bar->repaint();
    };
    applyScrutiny(scrutiny::escruta(m_session->archive(), m_session->penas(), options));
}

void Principal::applyScrutiny(scrutiny::ScrutinyResult result)
{
    if (result.simpleRan) {
        m_general->simpleModel->setList(std::move(result.simple));
    }
    m_general->multipleModel->setList(std::move(result.multiple));
    const scrutiny::ListKind before = m_screen.visibleList;
    m_screen = result.screen;
    if (m_screen.visibleList != before) {
        showList(m_screen.visibleList);
    }
    if (m_screen.alertRunning && !m_general->timer3->isActive()) {
        m_general->timer3->start();
    }
    m_general->progressBar2->setValue(0);
    m_selectorUsed = false;
    for (const session::Message& message : result.messages) {
        m_services.dialogs.message(this, message);
    }
}

void Principal::showList(scrutiny::ListKind kind)
{
    QTreeView* shown = m_general->listView(kind);
    QTreeView* hidden =
        m_general->listView(kind == scrutiny::ListKind::Simple ? scrutiny::ListKind::Multiple
                                                               : scrutiny::ListKind::Simple);
    hidden->setVisible(false);
    shown->setVisible(true);
    // The list opens by widening from nothing to its full width.
    auto* animation = new QVariantAnimation(shown);
    animation->setStartValue(1);
    animation->setEndValue(std::max(m_general->width(), 2));
    animation->setDuration(250);
    connect(animation, &QVariantAnimation::valueChanged, shown,
            [shown](const QVariant& v) { shown->setMaximumWidth(v.toInt()); });
    connect(animation, &QVariantAnimation::finished, shown,
            [shown] { shown->setMaximumWidth(QWIDGETSIZE_MAX); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Principal::viewButton(int index)
{
    stopAlert();
    const auto kind = index == 0 ? scrutiny::ListKind::Simple : scrutiny::ListKind::Multiple;
    scrutiny::viewButton(m_screen, kind);
    if (m_general->listView(kind)->isHidden()) {
        showList(kind);
    }
}

void Principal::stopAlert()
{
    if (!m_general->timer3->isActive()) {
        return;
    }
    m_screen.alertRunning = true;
    scrutiny::paraaviso(m_screen);
    m_general->timer3->stop();
    m_transfer->label59->clear();
    m_general->setButtonAlert(0, false);
    m_general->setButtonAlert(1, false);
}

void Principal::alertTick()
{
    if (m_screen.alertMode == 3) {
        const bool red = !m_general->buttonIsRed(0);
        m_general->setButtonAlert(0, red);
        m_general->setButtonAlert(1, red);
        return;
    }
    if (m_screen.alertMode == 1 || m_screen.alertMode == 2) {
        const int button = m_screen.alertMode - 1;
        m_general->setButtonAlert(button, !m_general->buttonIsRed(button));
    }
}

void Principal::setCheckWithAction(int box, bool ticked)
{
    QCheckBox* check = box == 1 ? m_general->check1 : m_general->check2;
    if (check->isChecked() == ticked) {
        return;
    }
    check->setChecked(ticked);
    if (box == 1) {
        m_transfer->label59->clear();
        m_screen.noticeShown = false;
    }
    viewsRefresh();
}

void Principal::menuView(int list, int premio, int historico)
{
    m_sstab1->setCurrentIndex(0);
    viewButton(list);
    if (premio >= 0) {
        setCheckWithAction(2, premio == 1);
    }
    if (historico >= 0) {
        setCheckWithAction(1, historico == 1);
    }
}

std::optional<printing::PrintJob> Principal::buildListing(const QPrinter& printer)
{
    scrutiny::ScrutinyOptions options;
    options.count = m_general->hScroll1->value();
    options.selectorIndex = m_general->combo2->currentIndex();
    options.selectorText = utf8(m_general->combo2->currentText());
    options.historico = m_general->check1->isChecked();
    options.soloPremio = m_general->check2->isChecked();
    options.printMode = true;
    options.page.heightMm = printer.pageLayout().paintRect(QPageLayout::Millimeter).height();
    options.screen = m_screen;
    scrutiny::ScrutinyResult result =
        scrutiny::escruta(m_session->archive(), m_session->penas(), options);
    std::optional<printing::PrintJob> job = std::move(result.printJob);
    applyScrutiny(std::move(result));
    return job;
}

void Principal::printListing()
{
    m_general->image5->setDown(true);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const bool accepted = m_services.dialogs.printDialog(this, printer);
    m_general->image5->setDown(false);
    if (!accepted) {
        return; // nothing printed
    }
    if (const auto job = buildListing(printer)) {
        printJob(*job, printer);
    }
}

void Principal::previewListing()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const std::optional<printing::PrintJob> job = buildListing(printer);
    if (!job) {
        return; // the run said why
    }
    m_services.dialogs.printPreview(this, printer,
                                    [&job](QPrinter* target) { printJob(*job, *target); });
}

} // namespace kalibet::ui
