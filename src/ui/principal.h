#pragma once

#include "results/drawcommands.h"
#include "scrutiny/escruta.h"
#include "services.h"
#include "session/session.h"

#include <QFuture>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QPrinter;
class QTabWidget;
class QTimer;

namespace kalibet::results {
class OfficialReport;
class OnlineUpdate;
struct UpdateStep;
} // namespace kalibet::results

namespace kalibet::ui {

class EstadisticasTab;
class GeneralTab;
class Infor;
class TransferPanel;
class UltimoSorteoTab;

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

    /// What runs each time the window becomes active again after another window of the program.
    void activationRefresh();
    /// A window of the program (creation, settings, printing...) closed: the next activation of
    /// this window runs the activation refresh.
    void ownWindowClosed() { m_returnFromOwnWindow = true; }

    /// Closes every open file and ends the program.
    void exitPath();

    // Refreshes other parts of the program call.

    /// Recounts the archive and fills the status panel, then the peña list.
    void drawStatusRefresh();
    /// Refills what shows the peñas (the selector, the count).
    void penaListRefresh();
    /// The scrutiny with the slider's value, then the draw listing.
    void viewsRefresh();
    /// The scrutiny of the newest draw after a peña changed.
    void scrutinyStart();

    // Actions of the General tab and the update, also run by tests.

    /// Scrutiny of the `count` newest draws (escruta, then escruta2).
    void runEscruta(int count);
    /// A view button: 0 simple list, 1 multiple list.
    void viewButton(int index);
    /// Stops the prize alert (paraaviso).
    void stopAlert();
    /// One tick of the prize alert.
    void alertTick();
    /// The print button: printer dialog, then the listing.
    void printListing();
    /// The listing in a print preview, from where it can be printed too.
    void previewListing();
    /// Starts an online update of the draws.
    void startUpdate();
    /// One tick of the update timer.
    void updateTick();
    /// True while the update's request is on its way.
    bool requestRunning() const { return m_requestRunning; }

    // The draw list, the commands on the archive, the official report and the news.

    /// The walk over the archive from a date: the draw list and its total.
    void selectDraws(double cutOff);
    /// "Añadir todos los sorteos".
    void importDraws();
    /// "Borrar todos los sorteos".
    void deleteAllDrawsCommand();
    /// A click on row `row` of the draw list.
    void drawRowClicked(int row);
    /// The official prize report: mode 1 from the data held, mode 0 also downloads the document
    /// (off the window's thread; the report is shown when the document is here).
    void officialReport(int mode);
    /// True while the official document is on its way.
    bool reportRunning() const { return m_reportRunning; }
    /// The news message fetch of start-up; the page downloads off the window's thread and the
    /// information window opens when it has come.
    void newsFetch();
    /// True while the news page is on its way.
    bool newsRunning() const { return m_newsRunning; }
    /// "Ver mensaje": the information window, unless an update is running.
    void showNews();
    /// The information window, when open.
    Infor* infor() const;
    UltimoSorteoTab* ultimo() const { return m_ultimo; }
    EstadisticasTab* estadisticas() const { return m_estadisticas; }
    const results::OfficialReport& report() const { return *m_report; }

    session::Session& session() { return *m_session; }
    QTabWidget* tabs() const { return m_sstab1; }
    GeneralTab* general() const { return m_general; }
    TransferPanel* transfer() const { return m_transfer; }
    QTimer* timer1() const { return m_timer1; }
    const scrutiny::ScreenState& screenState() const { return m_screen; }

Q_SIGNALS:
    /// The update's request came back (the step is shown, Timer1 runs).
    void requestFinished();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildTabs();
    void connectGeneralTab();
    void connectDrawTabs();
    void applyScrutiny(scrutiny::ScrutinyResult result);
    /// Runs the scrutiny in print mode for a printer's page; nothing when there is nothing to
    /// print.
    std::optional<printing::PrintJob> buildListing(const QPrinter& printer);
    void showList(scrutiny::ListKind kind);
    void applyUpdateStep(const results::UpdateStep& step);
    /// Makes the update's request (the first, or the next of a series) off the window's thread.
    void requestInBackground();
    void sliderChanged(int value);
    void setCheckWithAction(int box, bool ticked);
    void menuView(int list, int premio, int historico);
    void showStorageFailure(const storage::IoResult& result, const std::string& what);
    void applyCommand(const results::CommandOutcome& outcome);
    void tabChanged(int index);
    bool updateRunning() const;
    /// Runs `work` on the thread pool with `running` set, then `done` on the window's thread
    /// unless the program is ending. The window waits for `work` before it goes.
    void runInBackground(bool& running, std::function<void()> work, std::function<void()> done);

    Services m_services;
    std::unique_ptr<session::Session> m_session;
    std::unique_ptr<results::OnlineUpdate> m_update;
    std::unique_ptr<results::OfficialReport> m_report;
    results::DrawCommands m_drawCommands;
    QTabWidget* m_sstab1 = nullptr;
    GeneralTab* m_general = nullptr;
    UltimoSorteoTab* m_ultimo = nullptr;
    EstadisticasTab* m_estadisticas = nullptr;
    QPointer<Infor> m_infor;
    int m_previousTab = 0;
    TransferPanel* m_transfer = nullptr;
    QPlainTextEdit* m_richTextBox1 = nullptr;
    QTimer* m_timer1 = nullptr;
    scrutiny::ScreenState m_screen;
    bool m_selectorUsed = false;
    bool m_returnFromOwnWindow = false;
    bool m_requestRunning = false;
    bool m_newsRunning = false;
    bool m_reportRunning = false;
    /// Work under way off the window's thread, waited for when the window goes.
    QList<QFuture<void>> m_background;
    bool m_started = false;
    bool m_exiting = false;
};

} // namespace kalibet::ui
