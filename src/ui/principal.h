#pragma once

#include "services.h"
#include "session/session.h"

#include <QMainWindow>

#include <filesystem>
#include <memory>

class QTabWidget;

namespace kalibet::ui {

/// The main window. It owns the run's shared state (the Session: open files, settings,
/// counters) for the whole run and hands it to the windows that need it.
class Principal final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Principal)

public:
    static constexpr const char* kCaption =
        "Kalibet v.2.1.60 - Comprueba tus números por internet.";

    Principal(std::filesystem::path dataPath, Services services, QWidget* parent = nullptr);
    ~Principal() override;

    /// Runs the start-up sequence. False when the program cannot run (the user has been told)
    /// and must end through the exit path.
    bool startup();

    /// Shows the window and runs the first activation refresh, also where no window manager
    /// hands out activation (a bare X server).
    void showAndActivate();

    /// What runs each time the window becomes active.
    void activationRefresh();

    /// Closes every open file and ends the program.
    void exitPath();

    session::Session& session() { return *m_session; }
    QTabWidget* tabs() const { return m_sstab1; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildTabs();

    Services m_services;
    std::unique_ptr<session::Session> m_session;
    QTabWidget* m_sstab1 = nullptr;
    bool m_started = false;
    bool m_exiting = false;
};

} // namespace kalibet::ui
