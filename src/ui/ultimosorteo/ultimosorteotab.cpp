#include "ultimosorteo/ultimosorteotab.h"

#include "results/officialreport.h"
#include "session/session.h"
#include "widgets/backgroundwork.h"
#include "widgets/dialogs.h"
#include "widgets/qtext.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#if KALIBET_PDF_VIEW
#include <QPdfDocument>
#include <QPdfView>
#else
#include <QFile>
#include <QPushButton>
#endif
#include <QUrl>
#include <QVBoxLayout>

namespace kalibet::ui {

UltimoSorteoTab::UltimoSorteoTab(const Services& services, session::Session& session,
                                 BackgroundWork& work, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_session(session)
    , m_work(work)
    , m_report(std::make_unique<results::OfficialReport>(m_services.files, m_services.resultsHost))
{
    setObjectName(QStringLiteral("tabUltimoSorteo"));
    label8 = new QLabel(QStringLiteral("Un momento. Actualizando información..."), this);
    label8->setObjectName(QStringLiteral("Label8"));
    label8->setAutoFillBackground(true);
    QFont titleFont = label8->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    label8->setFont(titleFont);
    label8->setMargin(4);
    setTitleBackground(QColor(224, 224, 224));

    auto* prizes = new QGroupBox(QStringLiteral("Premios en Euros €:"), this);
    auto* grid = new QGridLayout(prizes);
    const char* captions[] = {"- 1ª Categoría (6 Aciertos): ", "- 2ª Categoría (5 Aciertos+C): ",
                              "- 3ª Categoría (5 Aciertos): ", "- 4ª Categoría (4 Aciertos): ",
                              "- 5ª Categoría (3 Aciertos): "};
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(captions[i]), prizes);
        caption->setObjectName(QStringLiteral("Label11_%1").arg(i + 1));
        auto* prize = new QLabel(prizes);
        prize->setObjectName(QStringLiteral("Label10_%1").arg(i));
        prize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = prize->font();
        bold.setBold(true);
        prize->setFont(bold);
        label11[static_cast<std::size_t>(i)] = caption;
        label10[static_cast<std::size_t>(i)] = prize;
        grid->addWidget(caption, i, 0);
        grid->addWidget(prize, i, 1);
    }
    heldSource = new QLabel(prizes);
    heldSource->setObjectName(QStringLiteral("heldSource"));
    heldSource->setWordWrap(true);
    heldSource->setVisible(false);
    grid->addWidget(heldSource, 5, 0, 1, 2);

    text1 = new ClickableText(this);
    text1->setObjectName(QStringLiteral("Text1"));
#if KALIBET_PDF_VIEW
    document = new QPdfDocument(this);
    auto* view = new QPdfView(this);
    view->setDocument(document);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    webBrowser1 = view;
#else
    webBrowser1 = new QWidget(this);
    auto* aside = new QVBoxLayout(webBrowser1);
    auto* said = new QLabel(QStringLiteral("El documento oficial del sorteo se ha descargado; este "
                                           "botón lo abre con el visor de PDF del equipo."),
                            webBrowser1);
    said->setWordWrap(true);
    openDocument = new QPushButton(QStringLiteral("Abrir el documento oficial"), webBrowser1);
    openDocument->setObjectName(QStringLiteral("openDocument"));
    aside->addWidget(said);
    aside->addWidget(openDocument, 0, Qt::AlignLeft);
    aside->addStretch(1);
    connect(openDocument, &QPushButton::clicked, this, [this] {
        m_services.dialogs.openLink(
            window(), QUrl::fromLocalFile(QString::fromStdU16String(m_documentFile.u16string())));
    });
#endif
    webBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    webBrowser1->setVisible(false);

    auto* top = new QVBoxLayout;
    top->addWidget(label8);
    top->addWidget(prizes);
    top->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(text1, 3);
    layout->addWidget(webBrowser1, 3);

    connect(text1, &ClickableText::clicked, this, [this] {
        if (const auto page = m_report->text1Clicked()) {
            m_services.dialogs.openLink(window(), QUrl(qs(*page)));
        }
    });
}

UltimoSorteoTab::~UltimoSorteoTab() = default;

void UltimoSorteoTab::officialReport(int mode)
{
    if (mode == 0) {
        // The document downloads off the window's thread; the report is shown when it is here.
        if (const auto download = m_report->documentDownload(m_session)) {
            label8->setText(QStringLiteral("Un momento. Actualizando información..."));
            results::HttpClient* files = &m_services.files;
            m_work.run(
                m_reportRunning,
                [files, d = *download] { results::OfficialReport::download(*files, d); },
                [this] {
                    m_report->markDownloaded();
                    officialReport(1);
                    Q_EMIT documentFinished();
                });
            return;
        }
    }
    m_holdText1 = false;
    // Documents are shown inside the window, so a viewer is always there.
    const results::ReportView view = m_report->run(mode, m_session, true);
    label8->setText(qs(view.label8));
    if (view.prizes) {
        for (std::size_t i = 0; i < view.prizes->size(); ++i) {
            label10[i]->setText(qs((*view.prizes)[i]));
        }
        heldSource->setVisible(false);
    } else if (view.held) {
        // The service gives no prizes now (no connection, or not yet published): the amounts an
        // earlier answer brought, said as such.
        for (std::size_t i = 0; i < view.held->prizes.size(); ++i) {
            label10[i]->setText(qs(view.held->prizes[i]));
        }
        heldSource->setText(qs(view.held->source));
        heldSource->setVisible(true);
    }
    if (!view.showDocument) {
        showMessage(qs(view.text1));
        return;
    }
    const auto file = m_session.pathOf(results::OfficialReport::kDocumentName);
    if (!showDocument(file)) {
        showMessage(qs(results::navigationErrorText()));
    }
}

void UltimoSorteoTab::refreshOnShow()
{
    if (m_holdText1) {
        return; // the update's text stays in sight
    }
    if (text1->isVisible() || text1->isVisibleTo(this)) {
        label8->setText(QStringLiteral("Un momento. Actualizando información..."));
        setTitleBackground(QColor(255, 128, 0));
        label8->repaint();
        officialReport(1);
        setTitleBackground(QColor(224, 224, 224));
    }
}

void UltimoSorteoTab::resetDownloaded()
{
    m_report->resetDownloaded();
}

void UltimoSorteoTab::showUpdateText(const QString& text)
{
    showMessage(text);
    m_holdText1 = true;
}

void UltimoSorteoTab::showMessage(const QString& text)
{
    text1->setPlainText(text);
    webBrowser1->setVisible(false);
    text1->setVisible(true);
}

bool UltimoSorteoTab::showDocument(const std::filesystem::path& file)
{
#if KALIBET_PDF_VIEW
    document->close();
    if (document->load(QString::fromStdString(file.string())) != QPdfDocument::Error::None) {
        return false;
    }
#else
    // The system's viewer says itself what it cannot read; here only a file that is there and
    // begins as a PDF is offered.
    QFile pdf(QString::fromStdU16String(file.u16string()));
    if (!pdf.open(QIODevice::ReadOnly) || pdf.read(5) != "%PDF-") {
        return false;
    }
    m_documentFile = file;
#endif
    text1->setVisible(false);
    webBrowser1->setVisible(true);
    return true;
}

void UltimoSorteoTab::setTitleBackground(const QColor& colour)
{
    QPalette p = label8->palette();
    p.setColor(QPalette::Window, colour);
    label8->setPalette(p);
}

} // namespace kalibet::ui
