#include "principal.h"

#include "dialogs.h"
#include "qtext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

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

struct TabCaption
{
    const char* objectName;
    const char* caption;
};

constexpr TabCaption kTabs[] = {
    {"tabGeneral", "General"},         {"tabUltimoSorteo", "Último sorteo"},
    {"tabGestor", "Gestor de peñas"},  {"tabEstadisticas", "Estadísticas"},
    {"tabCrear", "Crear combinación"},
};

} // namespace

Principal::Principal(std::filesystem::path dataPath, Services services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_session(std::make_unique<session::Session>(std::move(dataPath), services.clock))
{
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(qs(kCaption));
    buildTabs();
    buildMenus();
    resize(1000, 700);
}

Principal::~Principal()
{
    m_session->closeAll();
}

void Principal::buildTabs()
{
    m_sstab1 = new QTabWidget(this);
    m_sstab1->setObjectName(QStringLiteral("SSTab1"));
    for (const TabCaption& tab : kTabs) {
        auto* page = new QWidget(m_sstab1);
        page->setObjectName(QLatin1StringView(tab.objectName));
        m_sstab1->addTab(page, qs(tab.caption));
    }
    setCentralWidget(m_sstab1);
}

void Principal::buildMenus()
{
    QMenu* general = menuBar()->addMenu(QStringLiteral("General"));
    general->setObjectName(QStringLiteral("General"));
    QAction* salir = general->addAction(QStringLiteral("Salir"));
    salir->setObjectName(QStringLiteral("salir"));
    connect(salir, &QAction::triggered, this, &Principal::exitPath);

    QMenu* ver = menuBar()->addMenu(QStringLiteral("Ver"));
    ver->setObjectName(QStringLiteral("Ver"));
    const TabCaption items[] = {{"gene", "Pestaña General"},
                                {"ultimo", "Pestaña Último sorteo"},
                                {"Gestor", "Pestaña Gestor de peñas"},
                                {"esta", "Pestaña Estadísticas"},
                                {"comb", "Pestaña Crear Combinación"}};
    int index = 0;
    for (const TabCaption& item : items) {
        QAction* a = ver->addAction(qs(item.caption));
        a->setObjectName(QLatin1StringView(item.objectName));
        connect(a, &QAction::triggered, this, [this, index] { m_sstab1->setCurrentIndex(index); });
        ++index;
    }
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
    m_session->penasChanged = 0;
    m_session->editorPrefilled = 0;
}

void Principal::exitPath()
{
    if (m_exiting) {
        return;
    }
    m_exiting = true;
    m_session->closeAll();
    close();
    QCoreApplication::quit();
}

bool Principal::event(QEvent* e)
{
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) {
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

} // namespace kalibet::ui
