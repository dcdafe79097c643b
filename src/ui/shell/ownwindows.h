#pragma once

#include <QObject>
#include <QPointer>

#include <utility>

class QWidget;

namespace kalibet::session {
class Session;
}

namespace kalibet::ui {

class Acercade;
class Configurar;
class Crea;
class Creamenu;
class CrossTabRefresh;
class CsvCommands;
class Dialogs;
class Imprimir;

/// The program's own windows over the main window (the system chooser, the peña editor, the
/// printing, settings and about windows) and the activation refresh that closes them. It owns
/// them while they are open, and says in one place which one closes when and what is shown
/// again after: see activationRefresh().
class OwnWindows final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OwnWindows)

public:
    OwnWindows(session::Session& session, Dialogs& dialogs, CsvCommands& csv,
               CrossTabRefresh& refresh, QWidget& mainWindow);

    // Opening. Each window goes over the main window; opening one that is open already closes
    // the old one first, and one editor at a time is open (an older one would keep acting on a
    // record number of its own), with no chooser beside it.

    /// "Manual" and "Crear peña nueva": the system chooser, which opens the peña editor.
    void openChooser();
    /// "Editar Peña": the peña editor in editing mode (the manager has set the editing state).
    void openEditorForEdit();
    /// The wizard's last step: the peña editor with the wizard's numbers.
    void openEditorFromWizard();
    /// "Imprimir boletos": the printing window for the selected peña.
    void showPrinting();
    /// "Configuración": the settings window.
    void showSettings();
    /// "Acerca de...".
    void showAbout();

    /// The open windows, or null.
    Creamenu* creamenu() const;
    Crea* crea() const;
    Acercade* acercade() const;
    Imprimir* imprimir() const;
    Configurar* configurar() const;

    /// One of these windows has been opened or active, or has closed, since the main window was
    /// last active; asking forgets it. A message box, a file or printer dialog or another
    /// program in between leaves it as it is.
    bool takeReturn() { return std::exchange(m_returnFromOwnWindow, false); }
    /// As if one of the windows had just closed.
    void markReturn() { m_returnFromOwnWindow = true; }

    /// What runs each time the main window becomes active again after one of these windows: the
    /// welcome and, on the first activation, the offer of the shipped history; the editor closes
    /// (what it wrote is counted); the chooser, the printing, settings and about windows close for
    /// good; then the newest draw is counted again.
    void activationRefresh();

Q_SIGNALS:
    /// The settings window changed the statistics months.
    void statsMonthsChanged(int statsMonths);
    /// The settings window changed the price of a bet.
    void pricePerBetChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    /// Shows one of the small windows centred over the main window, where the user is looking.
    void showOverMainWindow(QWidget* window);
    /// Follows a peña editor the chooser, the wizard or the manager opened.
    void editorOpened(Crea* crea);
    /// The editor became active: the chooser closes and a long draw count goes back to 1.
    void editorActivated();
    /// A window was opened: its activation, and the main window's next one, are followed.
    void watch(QWidget* window);
    /// Closes the open editor for good (a bet in progress is lost, edits are already written).
    void closeEditor();
    /// Closes the open chooser for good.
    void closeChooser();
    /// Closes a window for good and forgets it: nothing it does afterwards reaches the main
    /// window, and it is deleted even if it would rather stay.
    template <class W> void forget(QPointer<W>& pointer);

    session::Session& m_session;
    Dialogs& m_dialogs;
    CsvCommands& m_csv;
    CrossTabRefresh& m_refresh;
    QWidget& m_mainWindow;
    QPointer<Creamenu> m_creamenu;
    QPointer<Crea> m_crea;
    QPointer<Acercade> m_acercade;
    QPointer<Imprimir> m_imprimir;
    QPointer<Configurar> m_configurar;
    bool m_returnFromOwnWindow = false;
};

} // namespace kalibet::ui
