// The draw list and the commands on the archive, the official report and the maker's news.

#include "dialogs.h"
#include "estadisticastab.h"
#include "generaltab.h"
#include "infor.h"
#include "principal.h"
#include "qtext.h"
#include "results/newsmessage.h"
#include "results/officialreport.h"
#include "stats/selectdraws.h"
#include "transferpanel.h"
#include "ultimosorteotab.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace kalibet::ui {

void Principal::connectDrawTabs()
{
    connect(m_estadisticas->command8, &QPushButton::clicked, this, &Principal::importDraws);
    connect(m_estadisticas->command5, &QPushButton::clicked, this,
            &Principal::deleteAllDrawsCommand);
    connect(m_estadisticas->listView3, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { drawRowClicked(index.row()); });
    connect(m_ultimo->text1, &ClickableText::clicked, this, [this] {
        if (const auto page = m_report->text1Clicked()) {
            m_services.dialogs.openLink(this, QUrl(qs(*page)));
        }
    });
}

void Principal::selectDraws(double cutOff)
{
    stats::DrawSelection selection = stats::selectDraws(m_session->archive().draws(), cutOff);
    if (selection.invalidArchive) {
        m_services.dialogs.message(this, session::invalidArchiveMessage());
        showStorageFailure(m_session->archive().emptyInvalidArchive(),
                           "vaciar el archivo de sorteos");
        drawStatusRefresh();
        viewsRefresh(); // an empty archive cannot be damaged: this ends here
        return;
    }
    m_estadisticas->drawModel->setRows(std::move(selection.rows));
    m_estadisticas->label7->setText(qs(selection.label7));
    // The report table's "Informe" row (selection.frase) is written here once the report
    // database exists.
}

void Principal::importDraws()
{
    const results::ImportDialog dialog;
    const QString chosen = m_services.dialogs.openFileName(
        this, qs(dialog.title),
        qs(dialog.filterName) + QStringLiteral(" (") + qs(dialog.fileName) + QStringLiteral(")"));
    if (chosen.isEmpty()) {
        if (m_services.dialogs.question(this, results::noFileChosenQuestion())) {
            m_services.dialogs.openLink(
                this, QUrl(qs(results::shopAddress(m_session->settings.webAddress))));
        }
        return;
    }
    applyCommand(results::importDrawFile(m_session->archive(), chosen.toStdString()));
}

void Principal::deleteAllDrawsCommand()
{
    const session::Message first = m_drawCommands.startDeleteAll();
    if (m_services.dialogs.question(this, first)) {
        const results::CommandOutcome outcome = results::deleteAllDraws(m_session->archive());
        applyCommand(outcome);
        if (!outcome.carryOn) {
            return;
        }
    }
    if (m_services.dialogs.question(this, results::resetPenasQuestion())) {
        applyCommand(results::resetPenas(m_session->penas(), m_session->today()));
    }
}

void Principal::drawRowClicked(int row)
{
    const auto question = m_drawCommands.rowClicked();
    if (!question || row < 0 ||
        static_cast<std::size_t>(row) >= m_estadisticas->drawModel->rows().size()) {
        return;
    }
    if (!m_services.dialogs.question(this, *question)) {
        return;
    }
    const results::CommandOutcome outcome = results::deleteOneDraw(
        m_session->archive(), m_estadisticas->drawModel->rows(), static_cast<std::size_t>(row));
    m_estadisticas->drawModel->rowsChanged();
    applyCommand(outcome);
}

void Principal::applyCommand(const results::CommandOutcome& outcome)
{
    for (const session::Message& message : outcome.messages) {
        m_services.dialogs.message(this, message);
    }
    if (outcome.slider) {
        m_general->hScroll1->setValue(*outcome.slider);
    }
    if (outcome.clearMultipleList) {
        m_general->multipleModel->setList(
            scrutiny::ScrutinyList(scrutiny::ListKind::Multiple, nullptr, false));
    }
    if (outcome.drawStatus) {
        drawStatusRefresh();
    }
    if (outcome.viewsRefresh) {
        viewsRefresh();
    }
}

void Principal::officialReport(int mode)
{
    if (mode == 0) {
        // The document downloads off the window's thread; the report is shown when it is here.
        if (const auto download = m_report->documentDownload(*m_session)) {
            m_ultimo->label8->setText(QStringLiteral("Un momento. Actualizando información..."));
            results::HttpClient* files = &m_services.files;
            runInBackground(
                m_reportRunning,
                [files, d = *download] { results::OfficialReport::download(*files, d); },
                [this] {
                    m_report->markDownloaded();
                    officialReport(1);
                });
            return;
        }
    }
    // Documents are shown inside the window, so a viewer is always there.
    const results::ReportView view = m_report->run(mode, *m_session, true);
    m_ultimo->label8->setText(qs(view.label8));
    if (view.prizes) {
        for (std::size_t i = 0; i < view.prizes->size(); ++i) {
            m_ultimo->label10[i]->setText(qs((*view.prizes)[i]));
        }
    }
    if (!view.showDocument) {
        m_ultimo->showMessage(qs(view.text1));
        return;
    }
    const auto document = m_session->pathOf(results::OfficialReport::kDocumentName);
    if (!m_ultimo->showDocument(document)) {
        m_ultimo->showMessage(qs(results::navigationErrorText()));
    }
}

void Principal::newsFetch()
{
    const std::optional<results::NewsRequest> request = results::prepareNews(*m_session);
    if (!request) {
        return;
    }
    results::HttpClient* files = &m_services.files;
    runInBackground(
        m_newsRunning, [files, request] { results::downloadNews(*files, *request); },
        [this, request] {
            const results::NewsOutcome news = results::finishNews(*m_session, *request);
            for (const session::Message& message : news.messages) {
                m_services.dialogs.message(this, message);
            }
            if (news.showInformationWindow) {
                showNews();
            }
        });
}

void Principal::showNews()
{
    if (updateRunning()) {
        return;
    }
    if (m_infor != nullptr) {
        m_infor->close();
    }
    m_infor = new Infor(m_session->pathOf(results::kNewsFileName), m_services.dialogs, this);
    m_infor->show();
}

Infor* Principal::infor() const
{
    return m_infor;
}

bool Principal::updateRunning() const
{
    return m_timer1->isActive() || m_requestRunning;
}

void Principal::tabChanged(int index)
{
    const int previous = m_previousTab;
    m_previousTab = index;
    stopAlert();
    if (index != 1) {
        return;
    }
    if (updateRunning()) {
        m_sstab1->setCurrentIndex(previous);
        return;
    }
    if (m_ultimo->text1->isVisible() || m_ultimo->text1->isVisibleTo(m_ultimo)) {
        m_ultimo->label8->setText(QStringLiteral("Un momento. Actualizando información..."));
        m_ultimo->setTitleBackground(QColor(255, 128, 0));
        m_ultimo->label8->repaint();
        officialReport(1);
        m_ultimo->setTitleBackground(QColor(224, 224, 224));
    }
}

} // namespace kalibet::ui
