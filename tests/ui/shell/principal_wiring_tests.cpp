/*
 * Drives a whole main window through menu entries, clicks, typed keys and window activation, and
 * checks that its tabs, its other windows, the session and the files stay in step. started()
 * writes four draws and three peñas before building the window, because start-up reads them from
 * the folder; tests that need other data do those steps themselves. menuCases() and
 * ownWindowCases() feed data-driven tests by row number. Coming back from one of the program's
 * windows to the main one runs a refresh that closes it, and its deletion may come later, hence
 * the QPointer and QTRY_VERIFY pairs.
 */
#include "actualizacion/infor.h"
#include "actualizacion/transferpanel.h"
#include "configuracion/configurar.h"
#include "creacion/asistente.h"
#include "creacion/crea.h"
#include "creacion/creamenu.h"
#include "creacion/creartab.h"
#include "estadisticas/estadisticasfiltro.h"
#include "estadisticas/estadisticastab.h"
#include "general/generaltab.h"
#include "gestor/gestortab.h"
#include "gestor/resumenpenas.h"
#include "impresion/imprimir.h"
#include "menuclicks.h"
#include "shell/acercade.h"
#include "shell/guia.h"
#include "shell/principal.h"
#include "stats/selection.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "widgets/clicklabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>
#include <functional>

using namespace kalibet;
using testing::clickMenuEntry;
using testing::UiFixture;

namespace {

// A Sunday, the day after the last draw of fourDraws(). The fixture's clock is set to it, so
// results do not depend on the day the tests run.
const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 13);

domain::DayCount december(int day)
{
    return domain::dayCountFromCivil(2026, 12, day);
}

/// Monday 7, Tuesday 8, Wednesday 9 and Saturday 12 December.
std::vector<storage::DrawRecord> fourDraws()
{
    // Each draw uses its own block of ten numbers (1 to 7, 11 to 17 and so on), so no number
    // appears among the first seven of two draws.
    return {testing::makeDraw(december(7), {1, 2, 3, 4, 5, 6, 7, 1}),
            testing::makeDraw(december(8), {11, 12, 13, 14, 15, 16, 17, 2}),
            testing::makeDraw(december(9), {21, 22, 23, 24, 25, 26, 27, 3}),
            testing::makeDraw(december(12), {31, 32, 33, 34, 35, 36, 37, 4})};
}

// The order matters: tests address these by list row, counted from 0, while the session counts
// records from 1. "Dos" is row 1 and record 2, and it alone has two bets.
std::vector<storage::PenaRecord> threePenas()
{
    return {testing::makeSimplePena("Uno", {{1, 2, 3, 4, 5, 6}}, "Todos", december(1)),
            testing::makeSimplePena("Dos", {{11, 12, 13, 14, 15, 16}, {1, 2, 3, 4, 5, 7}}, "Todos",
                                    december(1)),
            testing::makeSimplePena("Tres", {{21, 22, 23, 24, 25, 26}}, "Todos", december(1))};
}

/// A started main window over the four draws and the three peñas.
ui::Principal& started(UiFixture& f)
{
    // Both files must be on disk before f.window() and startup(), which open and read them.
    f.writeDraws(fourDraws());
    f.writePenas(threePenas());
    ui::Principal& w = f.window();
    if (!w.startup()) {
        // QVERIFY contains a plain return and cannot be used in a function that returns a
        // reference, so a failed start-up aborts the whole run here instead.
        qFatal("start-up failed");
    }
    return w;
}

// Gives the first visible window with this name, or nullptr. Visibility is part of the test
// because a closed window can stay in the application's list until its deletion is carried out.
QWidget* topLevel(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1StringView(objectName) && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Making the item current is what tells the manager tab about the selection, as a click on the row
// would; row 1 leaves 2 in session().selectedPena. The row must exist, since topLevelItem() gives
// nullptr for one out of range.
void selectPena(ui::Principal& w, int row)
{
    QTreeWidget* list = w.gestor()->listView1;
    list->setCurrentItem(list->topLevelItem(row));
}

/// The user brings a window to the front (nullptr: another program); the window system tells
/// the program through its activation events.
void activate(QWidget* window)
{
    // The activation events are handled by processEvents() before this returns, so a caller can
    // check the refresh on its next line. Deferred deletions are not promised by then, which is
    // why callers wait for those with QTRY_VERIFY.
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

/// The program's windows of a kind that are still open.
int openWindows(const char* objectName)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The conditional takes the whole && expression as its test, so n grows by 1 for a visible
        // window with this name and by 0 otherwise.
        n += w->objectName() == QLatin1StringView(objectName) && w->isVisible() ? 1 : 0;
    }
    return n;
}

/// Draws on the `count` days before 13 December 2026, oldest first.
std::vector<storage::DrawRecord> drawsUpToYesterday(int count)
{
    std::vector<storage::DrawRecord> draws;
    // Counts down so that the dates go up. With count 25 the first draw is 25 days back, 18
    // November, and the last, for i = 1, is 12 December.
    for (int i = count; i >= 1; --i) {
        // Keeps the first number between 1 and 40, so the seventh, n + 6, is at most 46. For i =
        // 25 the numbers are 26 to 32, and for i = 1 they are 2 to 8. The sums below are int after
        // promotion, hence the casts back.
        const auto n = static_cast<std::int16_t>(i % 40 + 1);
        draws.push_back(testing::makeDraw(
            kToday - i, {n, static_cast<std::int16_t>(n + 1), static_cast<std::int16_t>(n + 2),
                         static_cast<std::int16_t>(n + 3), static_cast<std::int16_t>(n + 4),
                         static_cast<std::int16_t>(n + 5), static_cast<std::int16_t>(n + 6), 1}));
    }
    return draws;
}

/// One of the program's windows and how the user opens it from the main window.
struct OwnWindowCase
{
    // Serves both as the name of the test row and as the object name that openWindows() counts
    // after the window has been closed.
    const char* objectName;
    std::function<void(ui::Principal&)> open;
    // Reads the main window's own pointer to that window. It is called again after the return to
    // the main window, when it has to give nullptr.
    std::function<QWidget*(ui::Principal&)> window;
};

const std::vector<OwnWindowCase>& ownWindowCases()
{
    // The order is part of the contract: otherWindowsInBetweenDoNotRefresh() opens the editor as
    // entry 1, so a new case belongs after that one. The editor and printing cases go to the
    // manager tab and select a peña first, because their buttons act on the selected one.
    static const std::vector<OwnWindowCase> cases = {
        {"Creamenu",
         [](ui::Principal& w) { w.findChild<QAction*>(QStringLiteral("Crearp"))->trigger(); },
         [](ui::Principal& w) -> QWidget* { return w.creamenu(); }},
        {"Crea",
         [](ui::Principal& w) {
             w.tabs()->setCurrentIndex(2);
             selectPena(w, 1);
             QTest::mouseClick(w.gestor()->command7, Qt::LeftButton);
         },
         [](ui::Principal& w) -> QWidget* { return w.crea(); }},
        {"Imprimir",
         [](ui::Principal& w) {
             w.tabs()->setCurrentIndex(2);
             selectPena(w, 0);
             QTest::mouseClick(w.gestor()->command2, Qt::LeftButton);
         },
         [](ui::Principal& w) -> QWidget* { return w.imprimir(); }},
        {"Configurar",
         [](ui::Principal& w) { w.findChild<QAction*>(QStringLiteral("confi"))->trigger(); },
         [](ui::Principal& w) -> QWidget* { return w.configurar(); }},
        {"Acercade",
         [](ui::Principal& w) { w.findChild<QAction*>(QStringLiteral("acerca"))->trigger(); },
         [](ui::Principal& w) -> QWidget* { return w.acercade(); }},
    };
    return cases;
}

/// A menu entry and how to tell that its action ran.
struct MenuCase
{
    const char* entry;
    // Runs after start-up and before the entry is triggered, to put files in the folder or queue
    // the answers of file dialogs. An empty function means that there is nothing to prepare, and
    // the test checks for that before calling it.
    std::function<void(UiFixture&)> before;
    // Called straight after trigger(), with no waiting, so it has to look at something the action
    // changes at once. It gets the fixture as well because some effects show only in the recorded
    // dialogs or in the folder.
    std::function<bool(ui::Principal&, UiFixture&)> reached;
};

// The link that the "web" entry must hand to the dialogs service. The whole list is compared, so a
// second link would fail the case too.
const QString kSite = QStringLiteral("http://www.kalibet.example");

bool onTab(const ui::Principal& w, int index)
{
    return w.tabs()->currentIndex() == index;
}

// Each case gives an entry's object name and the effect that proves its action ran. The test
// starts with both view boxes clear, so the cases for the view entries can tell which boxes their
// action ticked: "verpremio" must tick check2 and leave check1 clear, "verhisto" the reverse, and
// "verprehi" both.
const std::vector<MenuCase>& menuCases()
{
    static const std::vector<MenuCase> cases = {
        {"Baja", {}, [](ui::Principal& w, UiFixture&) { return w.transfer()->updateRunning(); }},
        {"Crearp", {}, [](ui::Principal& w, UiFixture&) { return w.creamenu() != nullptr; }},
        {"borrpe",
         {},
         [](ui::Principal& w, UiFixture& f) {
             // The first question of "Borrar todos los sorteos", answered No: nothing deleted.
             return !f.dialogs.shown.empty() && w.session().archive().drawCount() == 4;
         }},
        {"importarCsv",
         [](UiFixture& f) {
             // Both dates are missing from fourDraws(), so the import adds two records to the four
             // already there. The case then expects 6 in the archive and 6 in the label of the
             // statistics tab, which shows that the tab was refreshed as well.
             f.dir.write("nuevos.csv", std::string_view("01/12/2026;1;2;3;4;5;6;7;8\n"
                                                        "02/12/2026;9;10;11;12;13;14;15;6\n"));
             f.dialogs.files.push_back(
                 QString::fromStdString((f.dir.path() / "nuevos.csv").string()));
         },
         [](ui::Principal& w, UiFixture&) {
             return w.session().archive().drawCount() == 6 &&
                    w.estadisticas()->label7->text() == QStringLiteral("TOTAL: 6 sorteos.");
         }},
        {"exportarCsv",
         [](UiFixture& f) {
             f.dialogs.saveFiles.push_back(
                 QString::fromStdString((f.dir.path() / "fuera.csv").string()));
         },
         [](ui::Principal&, UiFixture& f) {
             return f.dir.exists("fuera.csv") && !f.dir.read("fuera.csv").empty();
         }},
        {"sencillas", {}, [](ui::Principal& w, UiFixture&) { return onTab(w, 0); }},
        {"verpremio",
         {},
         [](ui::Principal& w, UiFixture&) {
             return onTab(w, 0) && w.general()->check2->isChecked() &&
                    !w.general()->check1->isChecked();
         }},
        {"verhisto",
         {},
         [](ui::Principal& w, UiFixture&) {
             return onTab(w, 0) && !w.general()->check2->isChecked() &&
                    w.general()->check1->isChecked();
         }},
        {"verprehi",
         {},
         [](ui::Principal& w, UiFixture&) {
             return onTab(w, 0) && w.general()->check2->isChecked() &&
                    w.general()->check1->isChecked();
         }},
        {"Multiples", {}, [](ui::Principal& w, UiFixture&) { return onTab(w, 0); }},
        {"verpremiom",
         {},
         [](ui::Principal& w, UiFixture&) {
             return onTab(w, 0) && w.general()->check2->isChecked();
         }},
        {"verhistom",
         {},
         [](ui::Principal& w, UiFixture&) {
             return onTab(w, 0) && w.general()->check1->isChecked();
         }},
        {"verpreim",
         {},
         [](ui::Principal& w, UiFixture&) {
             return onTab(w, 0) && w.general()->check1->isChecked() &&
                    w.general()->check2->isChecked();
         }},
        {"salir",
         {},
         [](ui::Principal& w, UiFixture&) {
             // The window object survives its own exit: it is hidden with its archive closed, but
             // the test goes on to use its transfer panel.
             return !w.isVisible() && !w.session().archive().isOpen();
         }},
        {"gene", {}, [](ui::Principal& w, UiFixture&) { return onTab(w, 0); }},
        {"ultimo", {}, [](ui::Principal& w, UiFixture&) { return onTab(w, 1); }},
        {"Gestor", {}, [](ui::Principal& w, UiFixture&) { return onTab(w, 2); }},
        {"esta", {}, [](ui::Principal& w, UiFixture&) { return onTab(w, 3); }},
        {"comb", {}, [](ui::Principal& w, UiFixture&) { return onTab(w, 4); }},
        {"confi",
         {},
         [](ui::Principal& w, UiFixture&) {
             return topLevel("Configurar") != nullptr && w.configurar() != nullptr;
         }},
        {"instrucciones",
         [](UiFixture& f) {
             // With a guide present in the folder, the entry opens it in the program's own window
             // and hands no link to the system.
             std::filesystem::create_directory(f.dir / "guia");
             f.dir.write("guia/index.html", std::string_view("<html></html>"));
         },
         [](ui::Principal& w, UiFixture& f) {
             return w.guia() != nullptr && w.guia()->isVisible() && f.dialogs.links.isEmpty();
         }},
        {"Leer", {}, [](ui::Principal& w, UiFixture&) { return w.transfer()->infor() != nullptr; }},
        {"web",
         {},
         [](ui::Principal&, UiFixture& f) { return f.dialogs.links == QStringList{kSite}; }},
        {"acerca", {}, [](ui::Principal& w, UiFixture&) { return w.acercade() != nullptr; }},
    };
    return cases;
}

} // namespace

class PrincipalWiringTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyMenuEntryReachesItsAction_data()
    {
        // The rows carry an index because QFETCH needs a type known to Qt's meta-type system,
        // which the struct with its std::function members is not. The entry's name becomes the row
        // name, so a failure says which entry broke.
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(menuCases().size()); ++i) {
            QTest::addRow("%s", menuCases()[static_cast<std::size_t>(i)].entry) << i;
        }
    }

    void everyMenuEntryReachesItsAction()
    {
        QFETCH(int, row);
        const MenuCase& c = menuCases()[static_cast<std::size_t>(row)];
        // A new fixture for each row keeps the cases apart: deleting, importing or leaving the
        // program in one row cannot change the data of the next.
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        // Start from a tab no entry shows by itself, with the view boxes clear.
        w.tabs()->setCurrentIndex(2);
        w.general()->check1->setChecked(false);
        w.general()->check2->setChecked(false);
        if (c.before) {
            c.before(f);
        }
        auto* action = w.findChild<QAction*>(QString::fromLatin1(c.entry));
        QVERIFY2(action != nullptr, c.entry);
        QVERIFY(action->isEnabled());
        action->trigger();
        QVERIFY2(c.reached(w, f), c.entry);
        // Nothing is left running after the entry.
        w.transfer()->stopTimer();
        // The "Baja" entry starts an update, so a request may still be pending when its check has
        // passed. Waiting up to ten seconds lets it finish before the window and the fixture go
        // away.
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
    }

    void instruccionesOpensTheGuideShippedBesideTheProgram()
    {
        // An installed program: the guide is in the program's folder, the user's files elsewhere.
        UiFixture f(kToday);
        // Declared before the window, so it is destroyed after it, and the folder outlives the
        // window that reads from it.
        testing::TempDir program;
        // startup() refuses to go on when the tables file is not found, so the separate program
        // folder gets its own copy.
        program.write("tablas.bin", f.dir.read("tablas.bin"));
        std::filesystem::create_directory(program / "guia");
        program.write("guia/index.html", std::string_view("<html><body>Guía</body></html>"));
        // Built by hand because this test needs two different folders, the program's first and the
        // user's second. The clock, the dialogs and the offline services are still the fixture's,
        // so f.dialogs records what this window shows.
        ui::Principal w(
            session::DataFolders{program.path(), f.dir.path()},
            ui::Services{f.clock, f.dialogs, *f.offline, *f.offline, "http://127.0.0.1:9"});
        QVERIFY(w.startup());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        f.dialogs.shown.clear(); // the first run's welcome
        clickMenuEntry(w, "Ayuda", "instrucciones");
        // In a window of the program: the guide's page and its pictures, nothing handed out.
        QVERIFY(f.dialogs.links.isEmpty());
        ui::Guia* guia = w.guia();
        QVERIFY(guia != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(guia));
        QCOMPARE(guia->windowTitle(), QStringLiteral("Instrucciones"));
        QVERIFY(guia->browser->source().isLocalFile());
        // A file URL's path, written with '/' on Windows too.
        const QString index = QDir::fromNativeSeparators(
            QString::fromStdU16String((program / "guia" / "index.html").u16string()));
        QCOMPARE(guia->browser->source().toLocalFile(), index);
        QVERIFY(guia->browser->toPlainText().contains(QStringLiteral("Guía")));
        // Asked again, the same window.
        clickMenuEntry(w, "Ayuda", "instrucciones");
        QCOMPARE(w.guia(), guia);
        // The system's browser, when the user chooses it.
        QTest::mouseClick(guia->abrirNavegador, Qt::LeftButton);
        QCOMPARE(f.dialogs.links.size(), 1);
        const QUrl opened(f.dialogs.links[0]);
        QVERIFY2(opened.isLocalFile(), qPrintable(f.dialogs.links[0]));
        QCOMPARE(opened.toLocalFile(), index);
        QVERIFY(QFileInfo::exists(opened.toLocalFile()));
        QVERIFY(f.dialogs.shown.empty());
        QTest::mouseClick(guia->cerrar, Qt::LeftButton);
        // The main window must forget the guide once it is closed; a pointer left behind would
        // make the next request use a window that is gone.
        QTRY_VERIFY(w.guia() == nullptr);

        // Without the guide: the missing-file message naming where it looked, and no link.
        std::filesystem::remove_all(program / "guia");
        clickMenuEntry(w, "Ayuda", "instrucciones");
        // Still the one link from the button pressed earlier: the failed request has added none.
        // The dialog list was checked as empty before, so the single title below belongs to this
        // request.
        QCOMPARE(f.dialogs.links.size(), 1);
        QVERIFY(w.guia() == nullptr);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("¡Vaya hombre!")});
        QVERIFY(QString::fromStdString(f.dialogs.shown[0].text)
                    .endsWith(QString::fromStdString((program / "guia" / "index.html").string())));
        w.exitPath();
    }

    void theShippedGuideShowsOnlyPicturesItShips()
    {
        // What "Instrucciones" opens in the build folder and in a package: data/guia.
        const std::filesystem::path guide =
            std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "guia" / "index.html";
        QFile file(QString::fromStdString(guide.string()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("<html lang=\"es\"")));
        // Captures the src value of each img tag. It expects double quotes around the value; [^>]*
        // also crosses line breaks, so a tag spread over several lines is still found.
        static const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
        int pictures = 0;
        for (auto it = img.globalMatch(html); it.hasNext();) {
            const QString src = it.next().captured(1);
            QVERIFY2(!src.contains(QStringLiteral("://")),
                     qPrintable(src + QStringLiteral(" is not local")));
            QVERIFY2(std::filesystem::is_regular_file(guide.parent_path() / src.toStdString()),
                     qPrintable(src));
            ++pictures;
        }
        // Without this check the loop would pass on a page where the pattern matches nothing.
        QVERIFY(pictures > 0);
        QVERIFY2(!html.contains(QStringLiteral("http://")) &&
                     !html.contains(QStringLiteral("https://")),
                 "the guide reads offline");

        // In the program's window its pictures (the main window's is 1240 px wide) fit the page:
        // it never scrolls sideways, at its usual size or narrower.
        testing::FakeDialogs dialogs;
        // The guide window needs only a path and a dialogs service, so no main window or data
        // folder is set up here.
        ui::Guia guia(guide, dialogs);
        guia.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guia));
        for (const int width : {960, 640}) {
            guia.resize(width, 700);
            QCoreApplication::processEvents();
            // A maximum of 0 means that there is nothing to scroll to. The comparison is retried
            // because the page may be laid out again after the resize events have been handled.
            QTRY_COMPARE(guia.browser->horizontalScrollBar()->maximum(), 0);
        }
    }

    void theMailPictureAndItsLabelOpenAMail()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        QTest::mouseClick(w.picture1, Qt::LeftButton);
        QTest::mouseClick(w.label5, Qt::LeftButton);
        const QString mail = QStringLiteral("mailto:soporte@kalibet.example");
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma in the list would otherwise split the macro's arguments.
        QCOMPARE(f.dialogs.links, (QStringList{mail, mail}));
    }

    // Covers two separate resets, one on leaving the creation tab and one on entering it. Each
    // must bring back the mode choice, set the number count to 0 and disable image2_0, which had
    // become enabled once a count was chosen.
    void leavingAndEnteringTheCreationTabResetTheWizard()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        w.tabs()->setCurrentIndex(4);
        ui::CrearTab* tab = w.crear();
        ui::Asistente* wizard = w.asistente();
        QVERIFY(tab->modeChoiceShown());
        QVERIFY(!wizard->image2_0->isEnabled());

        tab->command9->click(); // "Automática"
        QVERIFY(!tab->modeChoiceShown());
        QVERIFY(wizard->isVisible());
        wizard->numberCountChanged(8);
        QCOMPARE(wizard->state().numberCount, 8);
        QVERIFY(wizard->image2_0->isEnabled());

        w.tabs()->setCurrentIndex(0); // leaving tab 4
        QVERIFY(tab->modeChoiceShown());
        // isVisible() would be false here in any case, because the tab's page is no longer in
        // front. isVisibleTo(tab) asks whether the wizard itself was hidden within the page.
        QVERIFY(!wizard->isVisibleTo(tab));
        QCOMPARE(wizard->state().numberCount, 0);
        QVERIFY(!wizard->image2_0->isEnabled());

        // The wizard is filled again while tab 0 is in front. The moves from 0 to 3 and from 3 to
        // 4 do not leave tab 4, so the reset checked below can come only from entering it.
        tab->command9->click();
        wizard->numberCountChanged(8);
        w.tabs()->setCurrentIndex(3);
        w.tabs()->setCurrentIndex(4); // entering tab 4
        QVERIFY(tab->modeChoiceShown());
        QVERIFY(!wizard->image2_0->isEnabled());
        QCOMPARE(wizard->state().numberCount, 0);
        QVERIFY(wizard->state().catalogue.entries.empty());
    }

    void theDrawsTabCannotBeEnteredDuringAnUpdate()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        w.tabs()->setCurrentIndex(3);
        // The running timer is what marks an update as in progress. A minute is far longer than
        // the test takes, so no step is carried out and no request goes out.
        w.transfer()->timer1()->start(60000); // the update is stepping
        w.tabs()->setCurrentIndex(1);
        // The change is refused and the tab that was in front stays there. Once the timer has
        // stopped, the same call goes through.
        QCOMPARE(w.tabs()->currentIndex(), 3);
        w.transfer()->timer1()->stop();
        w.tabs()->setCurrentIndex(1);
        QCOMPARE(w.tabs()->currentIndex(), 1);
    }

    void firstRunOffersTheShippedHistory_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("draws");
        // The number of draws that an accepted import of the shipped historico.csv leaves in the
        // archive; it has to change whenever that file gains or loses draws.
        QTest::newRow("Sí") << true << 8979;
        QTest::newRow("No") << false << 0;
    }

    void firstRunOffersTheShippedHistory()
    {
        QFETCH(bool, yes);
        QFETCH(int, draws);
        UiFixture f(kToday);
        // Copied before the window exists, so that the first refresh finds the file and offers to
        // import it. No draws or peñas are written: the archive has to be empty for the offer to
        // appear.
        std::filesystem::copy_file(std::filesystem::path(KALIBET_SOURCE_DIR) / "data" /
                                       "historico.csv",
                                   f.dir.path() / "historico.csv");
        f.dialogs.answers = {yes};
        {
            ui::Principal& w = f.window();
            QVERIFY(w.startup());
            w.activationRefresh();
            QCOMPARE(f.dialogs.titles(), (QStringList{QStringLiteral("Fichero de peñas vacío"),
                                                      QStringLiteral("Kalibet")}));
            QCOMPARE(static_cast<int>(w.session().archive().drawCount()), draws);
            QCOMPARE(w.estadisticas()->label7->text(),
                     QStringLiteral("TOTAL: %1 sorteos.").arg(draws));
            // Asked once a run.
            w.activationRefresh();
            QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
        }
        // The next start-up asks again only while the archive is still empty.
        f.principal.reset();
        f.dialogs.shown.clear();
        f.dialogs.answers = {false};
        ui::Principal& again = f.window();
        QVERIFY(again.startup());
        again.activationRefresh();
        // The welcome comes back in both rows, since there are still no peñas. The question comes
        // back only after No: after Sí the archive holds 8979 draws, and after No it holds 0.
        const QStringList expected =
            yes ? QStringList{QStringLiteral("Fichero de peñas vacío")}
                : QStringList{QStringLiteral("Fichero de peñas vacío"), QStringLiteral("Kalibet")};
        QCOMPARE(f.dialogs.titles(), expected);
    }

    // One deletion has to reach the file, the count label and the name box of the general tab, and
    // the manager's own list. Removing the middle peña also shows that the order is kept: "Tres"
    // moves up to take the place of "Dos".
    void deletingAPenaInTheManagerRefreshesTheGeneralTab()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        QCOMPARE(w.general()->combo2->count(), 4); // "TODAS LAS PEÑAS" and three names
        QCOMPARE(w.general()->label9[2]->text(), QStringLiteral("3"));
        QCOMPARE(w.resumen()->text4->text().isEmpty(), false);

        w.tabs()->setCurrentIndex(2);
        selectPena(w, 1);
        // Row 1 of the list is record 2, since selectedPena counts from 1.
        QCOMPARE(w.session().selectedPena, 2);
        f.dialogs.answers = {true};
        w.gestor()->eliminar();
        QCOMPARE(f.readPenas().size(), std::size_t{2});
        QCOMPARE(w.general()->label9[2]->text(), QStringLiteral("2"));
        QCOMPARE(w.general()->combo2->count(), 3);
        QCOMPARE(w.general()->combo2->itemText(1).trimmed(), QStringLiteral("Uno"));
        QCOMPARE(w.general()->combo2->itemText(2).trimmed(), QStringLiteral("Tres"));
        QCOMPARE(w.gestor()->listView1->topLevelItemCount(), 2);
    }

    void editarPenaOpensTheEditorInEditingMode()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        w.tabs()->setCurrentIndex(2);
        selectPena(w, 1);
        w.gestor()->command7->click();
        QVERIFY(w.crea() != nullptr);
        QVERIFY(w.crea()->isVisible());
        // A flag and not a record number: it is 1 while the editor works on an existing peña. The
        // record is in nextPenaRecord, which is 2 for the second row.
        QCOMPARE(w.session().editingPena, 1);
        QCOMPARE(w.session().nextPenaRecord, 2);
        QCOMPARE(w.crea()->text1->text(), QStringLiteral("Dos"));
    }

    // With no selection the button must explain itself in a message and create no window; with row
    // 2 selected, the window has to name "Tres".
    void imprimirBoletosOpensThePrintingWindowForTheSelectedPena()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        w.tabs()->setCurrentIndex(2);
        w.gestor()->command2->click(); // nothing selected
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("¡Nooooo!")});
        QVERIFY(w.imprimir() == nullptr);

        selectPena(w, 2);
        w.gestor()->command2->click();
        QVERIFY(w.imprimir() != nullptr);
        QVERIFY(topLevel("Imprimir") != nullptr);
        QVERIFY(w.imprimir()->label10->text().contains(QStringLiteral("Tres")));

        // The activation refresh closes it.
        w.activationRefresh();
        QTRY_VERIFY(w.imprimir() == nullptr);
    }

    void theDrawListFollowsAWeekdayBox()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        w.tabs()->setCurrentIndex(3);
        QCOMPARE(w.estadisticas()->label7->text(), QStringLiteral("TOTAL: 4 sorteos."));
        // The table gives the position in check3 of the first weekday box. Unticking it removes
        // the draw of Monday 7, so 4 draws become 3, and ticking it again brings the total back to
        // 4.
        auto* monday = w.filtro()->check3[stats::kStatsWeekdayBoxes[0]];
        QVERIFY(monday->isChecked());
        monday->click();
        QCOMPARE(w.estadisticas()->label7->text(), QStringLiteral("TOTAL: 3 sorteos."));
        QCOMPARE(w.estadisticas()->drawModel->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!testing::cellText(*w.estadisticas()->drawModel, row, 0)
                         .contains(QStringLiteral("Lunes")));
        }
        monday->click();
        QCOMPARE(w.estadisticas()->label7->text(), QStringLiteral("TOTAL: 4 sorteos."));
    }

    // The picture shortcuts must obey the same conditions as the buttons they stand for, so the
    // first one is clicked with its button disabled and then enabled. The archive still holds its
    // 4 draws after the question.
    void theDrawsTabShortcutsRunTheirCommands()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        w.tabs()->setCurrentIndex(3);
        ui::EstadisticasTab* tab = w.estadisticas();
        // Image1 2 asks what "Borrar todos los sorteos" asks, only while that button is enabled.
        tab->command5->setEnabled(false);
        tab->image1_2->click();
        QVERIFY(f.dialogs.shown.empty());
        tab->command5->setEnabled(true);
        tab->image1_2->click();
        QVERIFY(!f.dialogs.shown.empty());
        QCOMPARE(w.session().archive().drawCount(), std::size_t{4});
        // Image1 4 is "Añadir todos los sorteos": its file chooser, here cancelled, then the
        // question about the shop.
        f.dialogs.shown.clear();
        tab->image1_4->click();
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
    }

    void theWizardHandsOffToTheEditor()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        w.tabs()->setCurrentIndex(4);
        w.crear()->command9->click();
        // Six is the size of a simple bet, so the wizard can hand over one bet without any further
        // choice. editorPrefilled then records that the editor was opened with numbers already in
        // it.
        w.asistente()->numberCountChanged(6);
        w.asistente()->createFromWizard(1); // simple peña with the six numbers
        QVERIFY(w.crea() != nullptr);
        QVERIFY(w.crea()->isVisible());
        QCOMPARE(w.session().editorPrefilled, 1);
    }

    // Chooser, then main window, "Editar Peña" on peña 3, "Sencilla" in the chooser if it is
    // still open, delete peña 1, then a name typed in the editing window if it is still open:
    // no window may rewrite a record that now holds another peña.
    void theLostDataPathLeavesNoEditorAndThePenasIntact()
    {
        UiFixture f(kToday);
        std::vector<storage::PenaRecord> penas = threePenas();
        // The fourth peña is the one at risk. Deleting record 1 moves "Dos", "Tres" and "Cuatro"
        // to records 1, 2 and 3, so an editor still tied to record 3, opened on "Tres", would
        // write its text over "Cuatro".
        penas.push_back(
            testing::makeSimplePena("Cuatro", {{41, 42, 43, 44, 45, 46}}, "Todos", december(1)));
        f.writeDraws(fourDraws());
        f.writePenas(penas);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.show();
        activate(&w);
        QCOMPARE(w.session().activationCount, 1);
        const std::vector<storage::PenaRecord> before = f.readPenas();
        QCOMPARE(before.size(), std::size_t{4});

        w.tabs()->setCurrentIndex(4);
        QTest::mouseClick(w.crear()->command4, Qt::LeftButton); // "Manual"
        // A QPointer becomes null when its window is deleted, so the later steps can ask safely
        // whether the chooser still exists.
        QPointer<ui::Creamenu> chooser = w.creamenu();
        QVERIFY(chooser != nullptr);
        activate(chooser);
        activate(&w); // the user clicks the main window

        w.tabs()->setCurrentIndex(2);
        selectPena(w, 2);
        QTest::mouseClick(w.gestor()->command7, Qt::LeftButton); // "Editar Peña"
        QPointer<ui::Crea> editing = w.crea();
        QVERIFY(editing != nullptr);
        QCOMPARE(editing->text1->text(), QStringLiteral("Tres"));
        activate(editing);
        // The click is made only if the chooser is still there. The scenario therefore runs to its
        // end either way, and the verdict rests on the records compared at the end.
        if (chooser != nullptr && chooser->isVisible()) {
            chooser->option1[1]->click(); // "Sencilla"
        }

        // The return from the editor runs the refresh, which has to close the editor before the
        // deletion moves the records.
        activate(&w);
        selectPena(w, 0);
        f.dialogs.answers = {true};
        QTest::mouseClick(w.gestor()->command3, Qt::LeftButton); // "Eliminar peña"
        QCOMPARE(f.readPenas().size(), std::size_t{3});
        if (editing != nullptr && editing->isVisible()) {
            activate(editing);
            QTest::keyClicks(editing->text1, QStringLiteral("X"));
        }

        // Record 3 now holds "Cuatro": it must still be "Cuatro".
        const std::vector<storage::PenaRecord> after = f.readPenas();
        QCOMPARE(after.size(), std::size_t{3});
        // Whole records are compared, not just names: old records 2, 3 and 4 must be unchanged in
        // positions 1, 2 and 3.
        QVERIFY(after[0] == before[1]);
        QVERIFY(after[1] == before[2]);
        QVERIFY(after[2] == before[3]);
        QTRY_COMPARE(openWindows("Crea"), 0);
        QTRY_VERIFY(editing == nullptr && chooser == nullptr);
        QVERIFY(w.crea() == nullptr);
        QVERIFY(w.creamenu() == nullptr);
    }

    // Without the main window ever becoming active, a new editor still closes the chooser and
    // the editor that was open: one editor at a time.
    void openingAnEditorClosesTheOtherEditorAndTheChooser()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        activate(&w);
        // The exact bytes before any editor is opened. They are compared again at the end, after
        // typing in the new editor, which must not write to the file before the peña is created.
        const std::vector<std::uint8_t> file = f.dir.read("kaliapu.dat");

        w.findChild<QAction*>(QStringLiteral("Crearp"))->trigger();
        QPointer<ui::Creamenu> first = w.creamenu();
        QVERIFY(first != nullptr);
        w.tabs()->setCurrentIndex(2);
        selectPena(w, 2);
        QTest::mouseClick(w.gestor()->command7, Qt::LeftButton); // "Editar Peña" on peña 3
        QPointer<ui::Crea> editing = w.crea();
        QVERIFY(editing != nullptr);
        // The main window was activated once at the start and not again, so it is the opening of
        // the editor that closes the chooser here, and not an activation refresh.
        QTRY_VERIFY(first == nullptr);

        w.findChild<QAction*>(QStringLiteral("Crearp"))->trigger();
        QPointer<ui::Creamenu> second = w.creamenu();
        QVERIFY(second != nullptr);
        second->option1[1]->click(); // "Sencilla"
        QTRY_VERIFY(editing == nullptr);
        QTRY_VERIFY(second == nullptr);
        QVERIFY(w.crea() != nullptr);
        // The new editor is creating a peña, so it must not inherit the editing state of the one
        // it replaced; otherwise the name typed below would go into record 3.
        QVERIFY(!w.crea()->editor().editing());
        QCOMPARE(openWindows("Crea"), 1);
        // The edits already written are counted at the next refresh.
        QCOMPARE(w.session().penasChanged, 1);
        QCOMPARE(w.session().editingPena, 0);
        QTest::keyClicks(w.crea()->text1, QStringLiteral("NUEVA"));
        QCOMPARE(f.dir.read("kaliapu.dat"), file);
    }

    // Clicking the main window while one of the program's windows is open closes it for good and
    // runs the refresh (which sets the draw count back to 1).
    void clickingTheMainWindowClosesTheProgramsWindows_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(ownWindowCases().size()); ++i) {
            QTest::addRow("%s", ownWindowCases()[static_cast<std::size_t>(i)].objectName) << i;
        }
    }

    void clickingTheMainWindowClosesTheProgramsWindows()
    {
        QFETCH(int, row);
        const OwnWindowCase& c = ownWindowCases()[static_cast<std::size_t>(row)];
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        activate(&w);
        // Showing and activating the main window for the first time counts as activation 1. The
        // return from the program's window must make it 2, one refresh for one return.
        QCOMPARE(w.session().activationCount, 1);
        // Any value other than 1 serves as a marker here: the refresh puts the bar back to 1,
        // which the last check looks for.
        w.general()->hScroll1->setValue(3);

        c.open(w);
        QPointer<QWidget> window = c.window(w);
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        activate(window);
        activate(&w);
        QCOMPARE(w.session().activationCount, 2);
        // The main window drops its pointer at once, while the window object itself may be deleted
        // a little later, so only the next check is retried.
        QVERIFY(c.window(w) == nullptr);
        QTRY_VERIFY(window == nullptr);
        QCOMPARE(openWindows(c.objectName), 0);
        QCOMPARE(w.general()->hScroll1->value(), 1);
    }

    // A message box, a file dialog or another program in front of the main window: coming back
    // runs no refresh.
    void otherWindowsInBetweenDoNotRefresh_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("message box") << 0;
        QTest::newRow("file dialog") << 1;
        QTest::newRow("another program") << 2;
        QTest::newRow("message box after a return from the editor") << 3;
    }

    void otherWindowsInBetweenDoNotRefresh()
    {
        QFETCH(int, kind);
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        activate(&w);
        if (kind == 3) {
            // Back from the editor first: that refresh closes it.
            ownWindowCases()[1].open(w);
            activate(w.crea());
            activate(&w);
            QCOMPARE(w.session().activationCount, 2);
        }
        // Taken after the optional trip to the editor, so it is 2 for that row and 1 for the
        // others.
        const int count = w.session().activationCount;
        w.general()->hScroll1->setValue(3);

        if (kind == 2) {
            activate(nullptr);
        } else {
            // Allocated with new because WA_DeleteOnClose makes the box delete itself when closed;
            // the pointer is not used after close(). The cast gives both branches of the
            // conditional a common type.
            QWidget* box =
                kind == 1 ? static_cast<QWidget*>(new QFileDialog(&w))
                          : new QMessageBox(QMessageBox::Information, QStringLiteral("Kalibet"),
                                            QStringLiteral("Aviso"), QMessageBox::Ok, &w);
            if (auto* dialog = qobject_cast<QFileDialog*>(box)) {
                // Qt then draws the dialog as an ordinary widget, which activate() can bring to
                // the front like any other window of the program.
                dialog->setOption(QFileDialog::DontUseNativeDialog);
            }
            box->setAttribute(Qt::WA_DeleteOnClose);
            // show() returns at once, while exec() would block the test until somebody answered
            // the box.
            box->show();
            activate(box);
            box->close();
        }
        activate(&w);
        QCOMPARE(w.session().activationCount, count);
        QCOMPARE(w.general()->hScroll1->value(), 3);
    }

    // The editor becoming active sets a draw count above 20 back to 1 and closes the chooser.
    void theEditorBecomingActiveShortensALongDrawCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("after");
        // The limit lies between the last two rows: 21 is above 20 and goes back to 1, while 20 is
        // kept.
        QTest::newRow("25") << 25 << 1;
        QTest::newRow("21") << 21 << 1;
        QTest::newRow("20") << 20 << 20;
    }

    void theEditorBecomingActiveShortensALongDrawCount()
    {
        QFETCH(int, count);
        QFETCH(int, after);
        UiFixture f(kToday);
        // Twenty-five draws are needed so that the bar can reach 25; the check after setValue()
        // would fail if its range ended earlier.
        f.writeDraws(drawsUpToYesterday(25));
        f.writePenas(threePenas());
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.show();
        activate(&w);
        w.general()->hScroll1->setValue(count);
        QCOMPARE(w.general()->hScroll1->value(), count);

        w.findChild<QAction*>(QStringLiteral("Crearp"))->trigger();
        QPointer<ui::Creamenu> chooser = w.creamenu();
        QVERIFY(chooser != nullptr);
        activate(chooser);
        chooser->option1[0]->click(); // "Múltiple": the chooser stays until the editor is active
        // QComboBox sends activated() for a choice made by the user and not when the index is set
        // from code, so the test emits it to stand for the pick that opens the editor.
        Q_EMIT chooser->combo1->activated(0);
        QPointer<ui::Crea> editor = w.crea();
        QVERIFY(editor != nullptr);
        activate(editor);
        QCOMPARE(w.general()->hScroll1->value(), after);
        QTRY_VERIFY(chooser == nullptr);
        QVERIFY(editor != nullptr && editor->isVisible());
    }

    // One setting limits two sliders in different tabs, and both must follow the text as it is
    // typed, with no confirmation. Start-up begins with 24, typing 36 raises both maxima to 36,
    // and typing 1 gives 2, the lowest maximum accepted.
    void theSettingsMonthsSetTheSlidersMaxima()
    {
        UiFixture f(kToday);
        ui::Principal& w = started(f);
        w.show();
        QCOMPARE(w.filtro()->slider1_0->maximum(), 24);
        QCOMPARE(w.asistente()->slider1_1->maximum(), 24);
        w.findChild<QAction*>(QStringLiteral("confi"))->trigger();
        ui::Configurar* settings = w.configurar();
        QVERIFY(settings != nullptr);
        // Selecting the old text first makes the typed keys replace it; otherwise they would be
        // added to the number already there.
        settings->text2->selectAll();
        QTest::keyClicks(settings->text2, QStringLiteral("36"));
        QCOMPARE(w.filtro()->slider1_0->maximum(), 36);
        QCOMPARE(w.asistente()->slider1_1->maximum(), 36);
        settings->text2->selectAll();
        QTest::keyClicks(settings->text2, QStringLiteral("1"));
        QCOMPARE(w.filtro()->slider1_0->maximum(), 2);
        QCOMPARE(w.asistente()->slider1_1->maximum(), 2);

        // The activation refresh closes the window; the next start-up reads the stored months.
        w.activationRefresh();
        QTRY_VERIFY(w.configurar() == nullptr);
        // The old window has to be destroyed before f.window() can build a new one. The second
        // start-up then shows that the limit of 2 comes from the stored settings and not from the
        // memory of the first window.
        f.principal.reset();
        ui::Principal& again = f.window();
        QVERIFY(again.startup());
        QCOMPARE(again.filtro()->slider1_0->maximum(), 2);
    }
};

// As the class is defined in a .cpp file, its moc output is included below, where the whole
// definition is already known.
KALIBET_UI_TEST_MAIN(PrincipalWiringTests)
#include "principal_wiring_tests.moc"
