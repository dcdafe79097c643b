#include "shell/ownwindows.h"

#include "configuracion/configurar.h"
#include "creacion/crea.h"
#include "creacion/creamenu.h"
#include "csv/csvcommands.h"
#include "impresion/imprimir.h"
#include "manager/penacommands.h"
#include "session/session.h"
#include "shell/acercade.h"
#include "shell/crosstabrefresh.h"
#include "widgets/dialogs.h"

#include <QEvent>
#include <QWidget>

#include <type_traits>

namespace kalibet::ui {

OwnWindows::OwnWindows(session::Session& session, Dialogs& dialogs, CsvCommands& csv,
                       CrossTabRefresh& refresh, QWidget& mainWindow)
    : QObject(&mainWindow)
    , m_session(session)
    , m_dialogs(dialogs)
    , m_csv(csv)
    , m_refresh(refresh)
    , m_mainWindow(mainWindow)
{}

template <class W> void OwnWindows::forget(QPointer<W>& pointer)
{
    W* window = pointer;
    pointer = nullptr;
    if (window == nullptr) {
        return;
    }
    // Every connection of these windows ends here: cutting them cuts the window off.
    QObject::disconnect(window, nullptr, this, nullptr);
    window->removeEventFilter(this);
    if constexpr (std::is_same_v<W, Crea>) {
        window->forceClose();
    } else {
        window->close();
    }
    window->hide();
    window->deleteLater();
}

Creamenu* OwnWindows::creamenu() const
{
    return m_creamenu;
}

Crea* OwnWindows::crea() const
{
    return m_crea;
}

Acercade* OwnWindows::acercade() const
{
    return m_acercade;
}

Imprimir* OwnWindows::imprimir() const
{
    return m_imprimir;
}

Configurar* OwnWindows::configurar() const
{
    return m_configurar;
}

void OwnWindows::activationRefresh()
{
    if (const auto welcome = m_session.activate()) {
        m_dialogs.message(&m_mainWindow, *welcome);
    }
    if (m_session.activationCount == 1) {
        m_refresh.applyCommandRefreshes(m_csv.firstRunQuestion(&m_mainWindow));
    }
    // The editor closes; what an editing window wrote is counted below.
    if (m_session.editingPena == 1) {
        m_session.penasChanged = 1;
    }
    closeEditor();
    m_session.editingPena = 0;
    if (m_session.penasChanged == 1) {
        m_refresh.penasChangedWhileAway();
        m_session.penasChanged = 0;
    }
    m_session.editorPrefilled = 0;
    // The other windows close for good; closing them does not ask for one more refresh.
    closeChooser();
    forget(m_imprimir);
    forget(m_acercade);
    forget(m_configurar);
    m_refresh.scrutinyStart();
}

void OwnWindows::openChooser()
{
    closeChooser();
    m_creamenu = Creamenu::open(m_session, m_dialogs, &m_mainWindow);
    if (m_creamenu == nullptr) {
        return;
    }
    watch(m_creamenu);
    // Direct: the older editor is gone before the chooser opens the new one.
    connect(m_creamenu, &Creamenu::editorOpening, this, &OwnWindows::closeEditor);
    connect(m_creamenu, &Creamenu::editorOpened, this, &OwnWindows::editorOpened);
}

void OwnWindows::openEditorForEdit()
{
    closeChooser();
    closeEditor();
    // The manager has set the editing state; a fresh editor starts with no bets entered.
    m_session.betsEntered = 0;
    editorOpened(Crea::openWindow(m_session, m_dialogs, &m_mainWindow));
}

void OwnWindows::openEditorFromWizard()
{
    closeChooser();
    closeEditor();
    editorOpened(Crea::openWindow(m_session, m_dialogs, &m_mainWindow));
}

void OwnWindows::showPrinting()
{
    if (m_session.selectedPena == 0) {
        m_dialogs.message(&m_mainWindow, manager::noSelectionMessage());
        return;
    }
    forget(m_imprimir);
    m_imprimir = new Imprimir(m_session, m_session.selectedPena, m_dialogs, &m_mainWindow);
    watch(m_imprimir);
    showOverMainWindow(m_imprimir);
}

void OwnWindows::showSettings()
{
    forget(m_configurar);
    m_configurar = new Configurar(m_session, m_dialogs, &m_mainWindow);
    connect(m_configurar, &Configurar::statsMonthsChanged, this, &OwnWindows::statsMonthsChanged);
    connect(m_configurar, &Configurar::pricePerBetChanged, this, &OwnWindows::pricePerBetChanged);
    watch(m_configurar);
    showOverMainWindow(m_configurar);
}

void OwnWindows::showAbout()
{
    forget(m_acercade);
    m_acercade = new Acercade(m_session.settings.webAddress, m_dialogs, &m_mainWindow);
    watch(m_acercade);
    m_acercade->show();
}

void OwnWindows::showOverMainWindow(QWidget* window)
{
    window->adjustSize();
    window->move(m_mainWindow.frameGeometry().center() - window->rect().center());
    window->show();
}

void OwnWindows::editorOpened(Crea* crea)
{
    if (crea == nullptr) {
        return;
    }
    m_crea = crea;
    watch(crea);
    connect(crea, &Crea::penaSaved, this, [this] { m_refresh.penaChanged(); });
    connect(crea, &Crea::activated, this, &OwnWindows::editorActivated);
}

void OwnWindows::editorActivated()
{
    closeChooser();
    m_refresh.editorInFront();
}

void OwnWindows::watch(QWidget* window)
{
    // Opening it takes the user there (the window manager may not say so in time).
    m_returnFromOwnWindow = true;
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &OwnWindows::markReturn);
}

bool OwnWindows::eventFilter(QObject* watched, QEvent* e)
{
    // Only the program's own windows are watched: one of them in front means the next
    // activation of the main window is a return from it.
    if (e->type() == QEvent::WindowActivate) {
        m_returnFromOwnWindow = true;
    }
    return QObject::eventFilter(watched, e);
}

void OwnWindows::closeEditor()
{
    if (m_crea == nullptr) {
        return;
    }
    // What an editing window wrote still has to be counted by the next refresh.
    if (m_crea->editor().editing()) {
        m_session.penasChanged = 1;
    }
    forget(m_crea);
}

void OwnWindows::closeChooser()
{
    forget(m_creamenu);
}

} // namespace kalibet::ui
