#include "principal.h"

#include "dialogs.h"
#include "estadisticastab.h"
#include "generaltab.h"
#include "infor.h"
#include "qtext.h"
#include "results/officialreport.h"
#include "results/onlineupdate.h"
#include "transferpanel.h"
#include "ultimosorteotab.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFutureWatcher>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kalibet::ui {

namespace {

// The window opens 25 twips from the left and 50 from the top of the screen
// (a twip is 1/1440 inch).
QPoint twipsToPixels(int x, int y, const QScreen* screen)
{
    const qreal dpiX = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    const qreal dpiY = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    return {qRound(x * dpiX / 1440.0), qRound(y * dpiY / 1440.0)};
}

struct NamedCaption
{
    const char* objectName;
    const char* caption;
};

constexpr NamedCaption kTabs[] = {
    {"tabGeneral", "General"},         {"tabUltimoSorteo", "Último sorteo"},
    {"tabGestor", "Gestor de peñas"},  {"tabEstadisticas", "Estadísticas"},
    {"tabCrear", "Crear combinación"},
};

QAction* addNamedAction(QMenu* menu, const char* name, const char* caption)
{
    QAction* action = menu->addAction(qs(caption));
    action->setObjectName(QLatin1StringView(name));
    return action;
}

} // namespace

Principal::Principal(std::filesystem::path dataPath, Services services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(std::move(services))
    , m_session(std::make_unique<session::Session>(std::move(dataPath), m_services.clock))
    , m_update(std::make_unique<results::OnlineUpdate>(m_services.http, m_services.resultsHost))
    , m_report(std::make_unique<results::OfficialReport>(m_services.files, m_services.resultsHost))
{
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(qs(kCaption));
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &Principal::updateTick);
    buildTabs();
    buildMenus();
    connectGeneralTab();
    connectDrawTabs();
    resize(1040, 760);
}

Principal::~Principal()
{
    // Work still under way off the thread uses the clients and this window's state: make the
    // clients give up at once, then wait for it.
    const bool pending = std::any_of(m_background.cbegin(), m_background.cend(),
                                     [](const QFuture<void>& f) { return !f.isFinished(); });
    if (pending) {
        m_services.http.shutDown();
        m_services.files.shutDown();
    }
    for (QFuture<void>& f : m_background) {
        f.waitForFinished();
    }
    m_session->closeAll();
}

void Principal::runInBackground(bool& running, std::function<void()> work,
                                std::function<void()> done)
{
    m_background.removeIf([](const QFuture<void>& f) { return f.isFinished(); });
    running = true;
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this,
            [this, watcher, &running, done = std::move(done)] {
                watcher->deleteLater();
                running = false;
                if (!m_exiting) {
                    done();
                }
            });
    QFuture<void> future = QtConcurrent::run(std::move(work));
    m_background.append(future);
    watcher->setFuture(future);
}

void Principal::buildTabs()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    m_transfer = new TransferPanel(central);
    connect(m_transfer->picture2, &UpdatePicture::clicked, this, &Principal::startUpdate);
    connect(m_transfer->command6, &QPushButton::clicked, this, &Principal::showNews);
    layout->addWidget(m_transfer);

    m_sstab1 = new QTabWidget(central);
    m_sstab1->setObjectName(QStringLiteral("SSTab1"));
    for (const NamedCaption& tab : kTabs) {
        QWidget* page = nullptr;
        if (m_sstab1->count() == 0) {
            m_general = new GeneralTab(m_sstab1);
            page = m_general;
        } else if (m_sstab1->count() == 1) {
            m_ultimo = new UltimoSorteoTab(m_sstab1);
            page = m_ultimo;
        } else if (m_sstab1->count() == 3) {
            m_estadisticas = new EstadisticasTab(m_sstab1);
            page = m_estadisticas;
        } else {
            page = new QWidget(m_sstab1);
            page->setObjectName(QLatin1StringView(tab.objectName));
        }
        m_sstab1->addTab(page, qs(tab.caption));
    }
    // The body of the last answer of the results service, on the peña manager tab.
    m_richTextBox1 = new QPlainTextEdit(m_sstab1->widget(2));
    m_richTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    m_richTextBox1->setReadOnly(true);
    m_richTextBox1->setVisible(false);
    connect(m_sstab1, &QTabWidget::currentChanged, this, &Principal::tabChanged);
    layout->addWidget(m_sstab1, 1);
    setCentralWidget(central);
}

void Principal::buildMenus()
{
    QMenu* general = menuBar()->addMenu(QStringLiteral("General"));
    general->setObjectName(QStringLiteral("General"));
    connect(addNamedAction(general, "Baja", "Bajar Sorteos nuevos"), &QAction::triggered, this,
            &Principal::startUpdate);
    connect(addNamedAction(general, "borrpe", "Borrar sorteos almacenados/Reset aciertos peñas"),
            &QAction::triggered, this, &Principal::deleteAllDrawsCommand);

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

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("Ayuda"));
    ayuda->setObjectName(QStringLiteral("Ayuda"));
    connect(addNamedAction(ayuda, "Leer", "Leer mensaje del Jefe"), &QAction::triggered, this,
            &Principal::showNews);
}

bool Principal::startup()
{
    // 1. Top-left corner of the screen.
    move(twipsToPixels(25, 50, screen()));
    // 3. The program folder is the current folder.
    QDir::setCurrent(QString::fromStdString(m_session->dataPath().string()));
    // 4-5. Leftover temporary file, then the data files (missing ones are created empty).
    m_session->deleteLeftoverTemp();
    m_session->openDataFiles();
    // 6. The reduced-system tables must be there.
    if (const auto missing = m_session->checkTablesFile()) {
        m_services.dialogs.message(this, *missing);
        m_session->closeAll();
        return false;
    }
    // 7. Settings.
    m_session->loadSettings();
    // 8. A peña file of an older version is converted in place.
    if (m_session->penaFileIsLegacy()) {
        m_services.dialogs.message(this, session::legacyConversionMessage());
        (void)m_session->convertLegacyPenas();
    }
    m_started = true;
    // 9. Draw status (and the peña list).
    drawStatusRefresh();
    // 10. Scrutiny of the newest draws and the draw listing.
    viewsRefresh();
    // 11. The official report from the data held.
    officialReport(1);
    // 12. The simple list.
    viewButton(0);
    // 13. The maker's news.
    newsFetch();
    return true;
}

void Principal::showAndActivate()
{
    show();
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
    if (!m_started || m_exiting) {
        return;
    }
    if (const auto welcome = m_session->activate()) {
        m_services.dialogs.message(this, *welcome);
    }
    if (m_session->editingPena == 1) {
        m_session->penasChanged = 1;
    }
    m_session->editingPena = 0;
    if (m_session->penasChanged == 1) {
        m_general->combo2->setCurrentIndex(-1);
        scrutinyStart();
        drawStatusRefresh();
        m_session->penasChanged = 0;
    }
    m_session->editorPrefilled = 0;
    scrutinyStart();
}

void Principal::exitPath()
{
    if (m_exiting) {
        return;
    }
    m_exiting = true;
    m_timer1->stop();
    m_session->closeAll();
    close();
    QCoreApplication::quit();
}

bool Principal::event(QEvent* e)
{
    const bool handled = QMainWindow::event(e);
    // The window becomes active again after one of the program's own windows, not after a
    // message box or another program: only those returns refresh (and reset the slider).
    if (e->type() == QEvent::WindowActivate &&
        (m_session->activationCount == 0 || m_returnFromOwnWindow)) {
        m_returnFromOwnWindow = false;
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

void Principal::showStorageFailure(const storage::IoResult& result, const std::string& what)
{
    if (result.ok()) {
        return;
    }
    m_services.dialogs.message(this, session::storageFailureMessage(result, what));
}

} // namespace kalibet::ui
