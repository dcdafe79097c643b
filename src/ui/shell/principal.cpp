#include "shell/principal.h"

#include "actualizacion/amountsdownload.h"
#include "actualizacion/transferpanel.h"
#include "addresses.h"
#include "creacion/asistente.h"
#include "creacion/creartab.h"
#include "creacion/seleccion.h"
#include "csv/csvcommands.h"
#include "estadisticas/estadisticasfiltro.h"
#include "estadisticas/estadisticasgrafico.h"
#include "estadisticas/estadisticastab.h"
#include "general/generaltab.h"
#include "gestor/gestortab.h"
#include "gestor/moneypanel.h"
#include "gestor/resumenpenas.h"
#include "impresion/reportviewer.h"
#include "results/httpclient.h"
#include "session/messages.h"
#include "shell/crosstabrefresh.h"
#include "shell/guia.h"
#include "shell/ownwindows.h"
#include "shell/startupsequence.h"
#include "ultimosorteo/ultimosorteotab.h"
#include "widgets/backgroundwork.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogs.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kalibet::ui {

namespace {

struct NamedCaption
{
    const char* objectName;
    const char* caption;
};

/// A tab page inside a scroll area of its own: what the page holds (a long list, a wide chart)
/// never makes the window larger than the screen; where the window is too small for the page,
/// the page scrolls and every control stays within reach.
QWidget* scrolled(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

QAction* addNamedAction(QMenu* menu, const char* name, const char* caption)
{
    QAction* action = menu->addAction(qs(caption));
    action->setObjectName(QLatin1StringView(name));
    return action;
}

} // namespace

Principal::Principal(std::filesystem::path dataPath, Services services, QWidget* parent)
    : Principal(session::DataFolders{dataPath, dataPath}, std::move(services), parent)
{}

Principal::Principal(session::DataFolders folders, Services services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(std::move(services))
    , m_session(std::make_unique<session::Session>(std::move(folders), m_services.clock))
{
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(qs(kCaption));
    m_work = new BackgroundWork(this);
    m_csv = std::make_unique<CsvCommands>(*m_session, m_services.dialogs);
    buildTabs();
    m_refresh =
        new CrossTabRefresh(*m_session, m_services.dialogs,
                            MainTabs{*m_sstab1, *m_general, *m_ultimo, *m_gestor, *m_estadisticas,
                                     *m_crear, *m_transfer, *m_grafico, *m_asistente, *m_seleccion},
                            *this);
    m_own = new OwnWindows(*m_session, m_services.dialogs, *m_csv, *m_refresh, *this);
    buildMenus();
    connectTabs();
    resize(1260, 840);
}

Principal::~Principal()
{
    // Work still under way off the thread uses the clients and the panels' state: make the
    // clients give up at once, then wait for it.
    if (m_work->pending()) {
        m_services.http.shutDown();
        m_services.files.shutDown();
    }
    m_work->waitAll();
    // The windows still open and the tabs go with QWidget's destructor, when this object is no
    // longer a Principal: nothing they signal may reach it, nor the refreshes and the windows'
    // keeper that act on them.
    delete m_own;
    delete m_refresh;
    for (QObject* child : children()) {
        disconnect(child, nullptr, this, nullptr);
    }
    m_session->closeAll();
}

void Principal::buildTabs()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    session::Session& s = *m_session;
    m_transfer = new TransferPanel(m_services, s, *m_work, central);
    m_amountsDownload = new AmountsDownload(m_services, s, *m_work, *m_transfer, this);
    layout->addWidget(m_transfer);

    m_sstab1 = new QTabWidget(central);
    m_sstab1->setObjectName(QStringLiteral("SSTab1"));
    // One line a tab, in the order of their indexes.
    m_sstab1->addTab(
        scrolled(m_general = new GeneralTab(m_services, s, *m_transfer->label59, m_sstab1)),
        QStringLiteral("General"));
    m_sstab1->addTab(scrolled(m_ultimo = new UltimoSorteoTab(m_services, s, *m_work, m_sstab1)),
                     QStringLiteral("Último sorteo"));
    m_sstab1->addTab(scrolled(m_gestor = new GestorTab(s, m_services.dialogs, m_sstab1)),
                     QStringLiteral("Gestor de peñas"));
    m_sstab1->addTab(scrolled(m_estadisticas = new EstadisticasTab(m_services, s, m_sstab1)),
                     QStringLiteral("Estadísticas"));
    m_sstab1->addTab(scrolled(m_crear = new CrearTab(m_sstab1)),
                     QStringLiteral("Crear combinación"));
    m_general->watchTabBar(m_sstab1->tabBar());

    // The statistics: the selection controls and the chart on tab 3, the wizard on tab 4, and
    // the selection that keeps both sets of controls in step.
    m_filtro = new EstadisticasFiltro(m_estadisticas);
    m_grafico = new EstadisticasGrafico(m_estadisticas);
    m_estadisticas->hostSelection(m_filtro, m_grafico);
    m_asistente = new Asistente(s, m_services.dialogs, m_crear);
    m_crear->hostWizard(m_asistente);
    m_seleccion = new Seleccion(s, *m_filtro, *m_grafico, *m_asistente, this);

    // Outside the tabs: the summary of all peñas and the mail link.
    auto* side = new QWidget(central);
    side->setObjectName(QStringLiteral("sidePanel"));
    side->setFixedWidth(260);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    m_resumen = new ResumenPenas(side);
    sideLayout->addWidget(m_resumen, 1);
    m_moneySummary = new MoneySummary(s, m_services.dialogs, side);
    sideLayout->addWidget(m_moneySummary);
    auto* mail = new QHBoxLayout;
    picture1 = new ClickLabel(QString(), side);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture1->setCursor(Qt::PointingHandCursor);
    picture1->setToolTip(QString::fromLatin1(addresses::kSupportEmail));
    label5 = new ClickLabel(QStringLiteral("Aprieta y envíame un email"), side);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setCursor(Qt::PointingHandCursor);
    label5->setToolTip(picture1->toolTip());
    mail->addWidget(picture1);
    mail->addWidget(label5, 1);
    sideLayout->addLayout(mail);

    auto* row = new QHBoxLayout;
    row->addWidget(m_sstab1, 1);
    row->addWidget(side);
    layout->addLayout(row, 1);
    setCentralWidget(central);
}

void Principal::connectTabs()
{
    CrossTabRefresh* r = m_refresh;
    connect(m_sstab1, &QTabWidget::currentChanged, r, &CrossTabRefresh::tabChanged);

    // Counting: whatever counted the prizes (start-up, the slider, an update), the summary and
    // the manager show the new counters.
    GeneralTab* g = m_general;
    connect(g, &GeneralTab::viewsRefreshNeeded, r, &CrossTabRefresh::viewsRefresh);
    connect(g, &GeneralTab::countersChanged, r, &CrossTabRefresh::countersChanged);
    connect(g, &GeneralTab::sliderChanged, r, &CrossTabRefresh::sliderMoved);

    // Commands on the archive.
    connect(m_estadisticas, &EstadisticasTab::archiveChanged, r,
            &CrossTabRefresh::applyCommandRefreshes);
    connect(m_estadisticas, &EstadisticasTab::archiveEmptied, r, &CrossTabRefresh::archiveEmptied);

    // The update: its start, and at its end each view it asks for, in its order.
    TransferPanel* t = m_transfer;
    connect(t, &TransferPanel::updateClicked, this, &Principal::startUpdate);
    connect(t, &TransferPanel::updateStarting, this, [this] {
        m_ultimo->resetDownloaded();
        m_general->prepareForUpdate();
    });
    connect(t, &TransferPanel::firstTabNeeded, this, [this] { m_sstab1->setCurrentIndex(0); });
    connect(t, &TransferPanel::noticeChanged, g, &GeneralTab::noticeChanged);
    connect(t, &TransferPanel::scrutinyNeeded, g, &GeneralTab::showUpdateScrutiny);
    connect(t, &TransferPanel::drawStatusRefreshNeeded, r, &CrossTabRefresh::drawStatusRefresh);
    connect(t, &TransferPanel::drawListRefreshNeeded, m_seleccion, &Seleccion::selectShownPeriod);
    connect(t, &TransferPanel::officialReportNeeded, this, [this] { m_ultimo->officialReport(0); });
    connect(t, &TransferPanel::selectionDescriptionNeeded, m_seleccion,
            &Seleccion::describeSelection);
    connect(t, &TransferPanel::text1Changed, m_ultimo, &UltimoSorteoTab::showUpdateText);
    connect(m_ultimo, &UltimoSorteoTab::documentFinished, this, [this] {
        if (std::exchange(m_updateAfterDocument, false)) {
            startUpdate();
        }
    });
    connect(m_amountsDownload, &AmountsDownload::amountsChanged, r,
            &CrossTabRefresh::amountsChanged);

    // The peñas: the manager and the program's windows that change them. The summary must be
    // connected before the first refresh.
    connect(m_crear, &CrearTab::manualRequested, m_own, &OwnWindows::openChooser);
    connect(m_gestor, &GestorTab::summaryChanged, m_resumen, &ResumenPenas::showSummary);
    connect(m_gestor, &GestorTab::summaryChanged, m_moneySummary, &MoneySummary::refresh);
    connect(m_gestor, &GestorTab::penaDeleted, r, &CrossTabRefresh::penaChanged);
    connect(m_gestor, &GestorTab::editRequested, m_own, &OwnWindows::openEditorForEdit);
    connect(m_gestor, &GestorTab::printRequested, m_own, &OwnWindows::showPrinting);
    connect(m_gestor, &GestorTab::exportPenasRequested, this, [this] { m_csv->exportPenas(this); });
    connect(m_own, &OwnWindows::statsMonthsChanged, m_seleccion, &Seleccion::setMonthsMaximum);
    connect(m_own, &OwnWindows::pricePerBetChanged, r, &CrossTabRefresh::priceChanged);

    // The statistics and the wizard.
    connect(m_seleccion, &Seleccion::drawsSelected, r, &CrossTabRefresh::drawsSelected);
    connect(m_seleccion, &Seleccion::sorteosChanged, r, &CrossTabRefresh::sorteosChanged);
    connect(m_asistente, &Asistente::numerosChanged, r, &CrossTabRefresh::numerosChanged);
    connect(m_asistente, &Asistente::reportRequested, this, &Principal::showStatisticsReport);
    connect(m_asistente, &Asistente::editorRequested, m_own, &OwnWindows::openEditorFromWizard);

    // The mail link outside the tabs.
    const QString mail = QStringLiteral("mailto:") + QString::fromLatin1(addresses::kSupportEmail);
    connect(picture1, &ClickLabel::clicked, this, [this, mail] { openLink(mail); });
    connect(label5, &ClickLabel::clicked, this, [this, mail] { openLink(mail); });
}

void Principal::buildMenus()
{
    QMenu* general = menuBar()->addMenu(QStringLiteral("General"));
    general->setObjectName(QStringLiteral("General"));
    connect(addNamedAction(general, "Baja", "Bajar Sorteos nuevos"), &QAction::triggered, this,
            &Principal::startUpdate);
    connect(addNamedAction(general, "Crearp", "Crear peña nueva"), &QAction::triggered, m_own,
            &OwnWindows::openChooser);
    connect(addNamedAction(general, "borrpe", "Borrar sorteos almacenados/Reset aciertos peñas"),
            &QAction::triggered, m_estadisticas, &EstadisticasTab::deleteAllDrawsCommand);
    connect(addNamedAction(general, "importarCsv", CsvCommands::kImportCaption),
            &QAction::triggered, this,
            [this] { m_refresh->applyCommandRefreshes(m_csv->importDraws(this)); });
    connect(addNamedAction(general, "exportarCsv", CsvCommands::kExportCaption),
            &QAction::triggered, this, [this] { m_csv->exportDraws(this); });
    connect(addNamedAction(general, "bajarImportes", AmountsDownload::kCaption),
            &QAction::triggered, m_amountsDownload, &AmountsDownload::run);

    QMenu* sen = general->addMenu(QStringLiteral("Sencillas"));
    sen->setObjectName(QStringLiteral("sen"));
    QMenu* mult = general->addMenu(QStringLiteral("Múltiples"));
    mult->setObjectName(QStringLiteral("Mult"));
    // View, "Ver sólo si hay premio", "Histórico": -1 leaves a box as it is.
    struct ViewItem
    {
        const char* name;
        const char* caption;
        int premio;
        int historico;
    };
    const ViewItem simpleItems[] = {
        {"sencillas", "Todos los resultados", -1, -1},
        {"verpremio", "Sólo si hay premio", 1, 0},
        {"verhisto",
         "Histórico (resultados sorteos anteriores a la fecha de creación de las peñas)", 0, 1},
        {"verprehi", "Sólo si hay premios + histórico", 1, 1},
    };
    const ViewItem multipleItems[] = {
        {"Multiples", "Todos los resultados", -1, -1},
        {"verpremiom", "Sólo si hay premio", 1, 0},
        {"verhistom",
         "Histórico (resultados sorteos anteriores a la fecha de creacón de las peñas)", 0, 1},
        {"verpreim", "Sólo si hay premios + histórico", 1, 1},
    };
    for (const ViewItem& item : simpleItems) {
        connect(addNamedAction(sen, item.name, item.caption), &QAction::triggered, this,
                [this, item] { menuView(0, item.premio, item.historico); });
    }
    for (const ViewItem& item : multipleItems) {
        connect(addNamedAction(mult, item.name, item.caption), &QAction::triggered, this,
                [this, item] { menuView(1, item.premio, item.historico); });
    }
    general->addSeparator();
    connect(addNamedAction(general, "salir", "Salir"), &QAction::triggered, this,
            &Principal::exitPath);

    QMenu* ver = menuBar()->addMenu(QStringLiteral("Ver"));
    ver->setObjectName(QStringLiteral("Ver"));
    const NamedCaption items[] = {{"gene", "Pestaña General"},
                                  {"ultimo", "Pestaña Último sorteo"},
                                  {"Gestor", "Pestaña Gestor de peñas"},
                                  {"esta", "Pestaña Estadísticas"},
                                  {"comb", "Pestaña Crear Combinación"}};
    int index = 0;
    for (const NamedCaption& item : items) {
        connect(addNamedAction(ver, item.objectName, item.caption), &QAction::triggered, this,
                [this, index] { m_sstab1->setCurrentIndex(index); });
        ++index;
    }

    QMenu* opciones = menuBar()->addMenu(QStringLiteral("Opciones"));
    opciones->setObjectName(QStringLiteral("Opciones"));
    connect(addNamedAction(opciones, "confi", "Configuración"), &QAction::triggered, m_own,
            &OwnWindows::showSettings);

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("Ayuda"));
    ayuda->setObjectName(QStringLiteral("Ayuda"));
    connect(addNamedAction(ayuda, "instrucciones", "Instrucciones"), &QAction::triggered, this,
            &Principal::openGuide);
    connect(addNamedAction(ayuda, "Leer", "Leer mensaje del Jefe"), &QAction::triggered, m_transfer,
            &TransferPanel::showNews);
    connect(addNamedAction(ayuda, "web", "Web del programa"), &QAction::triggered, this, [this] {
        openLink(QStringLiteral("http://") + qs(m_session->settings.webAddress).trimmed());
    });
    connect(addNamedAction(ayuda, "acerca", "Acerca de..."), &QAction::triggered, m_own,
            &OwnWindows::showAbout);
}

Creamenu* Principal::creamenu() const
{
    return m_own->creamenu();
}

Crea* Principal::crea() const
{
    return m_own->crea();
}

Guia* Principal::guia() const
{
    return m_guia;
}

Acercade* Principal::acercade() const
{
    return m_own->acercade();
}

Imprimir* Principal::imprimir() const
{
    return m_own->imprimir();
}

Configurar* Principal::configurar() const
{
    return m_own->configurar();
}

void Principal::openChooser()
{
    m_own->openChooser();
}

void Principal::openEditorForEdit()
{
    m_own->openEditorForEdit();
}

void Principal::showPrinting()
{
    m_own->showPrinting();
}

void Principal::showSettings()
{
    m_own->showSettings();
}

void Principal::showAbout()
{
    m_own->showAbout();
}

void Principal::ownWindowClosed()
{
    m_own->markReturn();
}

void Principal::openLink(const QString& url)
{
    m_services.dialogs.openLink(this, QUrl(url));
}

void Principal::openGuide()
{
    // Named in the message with the system's separators.
    const std::filesystem::path guide =
        m_session->shippedPath(session::Session::kGuideName).make_preferred();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(guide, ec)) {
        m_services.dialogs.message(
            this, session::missingFileMessage(session::kFileNotFoundError, guide.string()));
        return;
    }
    if (m_guia == nullptr) {
        m_guia = new Guia(guide, m_services.dialogs, this);
    }
    m_guia->show();
    m_guia->raise();
    m_guia->activateWindow();
}

void Principal::showStatisticsReport()
{
    ui::showReport(this, m_services.dialogs, m_session->folders(), reports::ReportKind::Statistics,
                   m_session->today());
}

void Principal::selectDraws(double cutOff)
{
    m_seleccion->selectDraws(cutOff);
}

void Principal::menuView(int list, int premio, int historico)
{
    m_sstab1->setCurrentIndex(0);
    m_general->menuView(list, premio, historico);
}

bool Principal::startup()
{
    return StartupSequence(*this, *m_session, m_services.dialogs, *m_refresh, m_refresh->tabs())
        .run();
}

void Principal::keepOnScreen()
{
    const QScreen* here = screen();
    if (here == nullptr) {
        return;
    }
    const QRect free = here->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize border = frame.size() - size();
    const QSize fit = size().boundedTo(free.size() - border).expandedTo(minimumSize());
    if (fit != size()) {
        resize(fit);
    }
    const QSize outer = fit + border;
    const QPoint at(
        std::clamp(frame.x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width())),
        std::clamp(frame.y(), free.top(),
                   std::max(free.top(), free.bottom() + 1 - outer.height())));
    if (at != frame.topLeft()) {
        move(at);
    }
}

void Principal::showAndActivate()
{
    show();
    keepOnScreen();
    // A window manager may add its frame only after the window is mapped.
    QTimer::singleShot(0, this, &Principal::keepOnScreen);
    raise();
    activateWindow();
    QTimer::singleShot(0, this, [this] {
        if (m_session->activationCount == 0) {
            activationRefresh();
        }
    });
}

void Principal::activationRefresh()
{
    if (!m_refresh->started() || m_exiting) {
        return;
    }
    m_own->activationRefresh();
}

void Principal::exitPath()
{
    if (m_exiting) {
        return;
    }
    m_exiting = true;
    m_work->stop();
    m_transfer->stopTimer();
    m_session->closeAll();
    close();
    QCoreApplication::quit();
}

bool Principal::event(QEvent* e)
{
    const bool handled = QMainWindow::event(e);
    // The window becomes active again after one of the program's own windows (the user clicked
    // it while one is open, or one closed), not after a message box, a dialog or another
    // program: only those returns refresh (and reset the slider).
    if (e->type() == QEvent::WindowActivate &&
        (m_session->activationCount == 0 || m_own->takeReturn())) {
        activationRefresh();
    }
    return handled;
}

void Principal::closeEvent(QCloseEvent* e)
{
    // The close request is never refused.
    e->accept();
    if (!m_exiting) {
        exitPath();
    }
}

void Principal::drawStatusRefresh()
{
    m_refresh->drawStatusRefresh();
}

void Principal::penaListRefresh()
{
    m_refresh->penaListRefresh();
}

void Principal::viewsRefresh()
{
    m_refresh->viewsRefresh();
}

void Principal::scrutinyStart()
{
    m_refresh->scrutinyStart();
}

void Principal::startUpdate()
{
    if (m_ultimo->reportRunning()) {
        // The document on its way finishes first; the update follows it.
        m_updateAfterDocument = true;
        m_transfer->label6->setText(QStringLiteral("ESPERANDO AL INFORME DEL SORTEO"));
        return;
    }
    m_transfer->startUpdate();
}

} // namespace kalibet::ui
