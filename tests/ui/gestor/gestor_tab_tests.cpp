/*
 * Drives the peña manager tab with real mouse clicks and key presses and checks what it shows,
 * what it writes to disk and which messages it raises. Each case fills a temporary folder with
 * draws and peñas, builds a Manager over it, acts on the list or the buttons, and then compares
 * labels, charts, session state, kaliapu.dat and the Kalibet.db tables. The data files must be
 * written before the Manager is built, because its constructor loads them and does the first
 * refresh. Session and tab share the one-based selected peña number, where 0 means none, and the
 * report reads whatever peña was last copied into Kalibet.db. Failures that depend on file
 * permissions run in a child process, which hands its verdict back as an exit code.
 */
#include "childprocess.h"
#include "domain/rules.h"
#include "gestor/gestortab.h"
#include "gestor/prizechart.h"
#include "gestor/resumenpenas.h"
#include "impresion/reportviewer.h"
#include "pdfreading.h"
#include "reports/reportdatabase.h"
#include "reports/reportdocument.h"
#include "results/drawstatus.h"
#include "session/session.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "widgets/dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace kalibet;
using testing::makeDraw;
using testing::makeMultiplePena;
using testing::makeSimplePena;
using testing::UiFixture;

namespace {

// The day the fixture's clock gives. It is kDia1 + 13, the day of the last draw in fortnight(),
// and it also ends the file names offered for saved reports.
const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 13);
const domain::DayCount kDia1 = domain::dayCountFromCivil(2026, 11, 30); // a Monday

/// 14 daily draws, 30 November to 13 December.
std::vector<storage::DrawRecord> fortnight()
{
    // Five numbers stay fixed and the sixth runs from 42 to 48 twice, so each line is in ascending
    // order and 49 is never drawn. For i = 13 the draw is 1-12-23-34-41-48, then 7 and 3. The
    // casts are needed because a brace list does not accept a narrowing from int to int16_t.
    std::vector<storage::DrawRecord> draws;
    for (int i = 0; i < 14; ++i) {
        draws.push_back(
            makeDraw(kDia1 + i, {1, 12, 23, 34, 41, static_cast<std::int16_t>(42 + i % 7), 7,
                                 static_cast<std::int16_t>(i % 10)}));
    }
    return draws;
}

// A peña of eight simple bets that plays on Tuesdays only. In the fortnight that gives two draws,
// 1 and 8 December, and the two prizes set here make its hit rate 100 %. The prize counts are
// written by hand, not worked out from the draws.
storage::PenaRecord sencilla()
{
    std::vector<std::array<std::int16_t, 6>> bets;
    for (int b = 0; b < 8; ++b) {
        bets.push_back({static_cast<std::int16_t>(b + 1), 12, 23, 34, 41, 49});
    }
    storage::PenaRecord p = makeSimplePena("Los del bar", bets, "Martes", kDia1);
    p.Premios[3] = 2;
    return p;
}

// A reduced peña with 14 stored bets, whose third number runs from 9 to 22. The quote and the
// percent sign in its name pass through the database, the report and the offered file name, so
// they check that each of these keeps them as text.
storage::PenaRecord reducida()
{
    std::vector<std::array<std::int16_t, 6>> bets;
    for (int b = 0; b < 14; ++b) {
        bets.push_back({2, 5, static_cast<std::int16_t>(9 + b), 27, 38, 49});
    }
    storage::PenaRecord p = makeSimplePena("Reducida 'x' %", bets, "Todos", kDia1);
    // These fields, not the bets, produce the text "Reducida de 10 nºs al 4". The ten chosen
    // numbers are shown on their own label and are not tied to the bets: the second bet holds 10,
    // which is not among them.
    p.RedNumeros = 10;
    p.RedGarantia = 4;
    const std::int16_t chosen[] = {2, 5, 9, 14, 21, 27, 33, 38, 42, 49};
    std::copy(std::begin(chosen), std::end(chosen), p.RedElegidos.begin());
    // Three prizes and one more make 4 in 14 draws, which the tab shows as 28,6 %.
    p.Premios[3] = 3;
    p.Premios[4] = 1;
    return p;
}

// One multiple bet of 9 numbers, stored as a single line but counting as 84 simple bets, the ways
// to pick 6 out of 9. The type code rises with the count of numbers: 504 goes with 9 here, 505
// with 10 and 506 with 11 in the cases below.
storage::PenaRecord multiple9()
{
    storage::PenaRecord p =
        makeMultiplePena("Múltiple", 504, {3, 8, 13, 18, 23, 28, 33, 38, 43}, "Todos", kDia1);
    p.Premios[3] = 1;
    return p;
}

// Puts the source tree's own report templates into the fixture's folder, so the reports are
// rendered from the files in data/reports. A case that leaves this call out gets the missing
// template error. Overwriting lets it run on a folder that already has them.
void copyTemplates(const UiFixture& f)
{
    std::filesystem::create_directories(f.dir / "reports");
    for (const char* name : {"pena.html", "estadisticas.html"}) {
        std::filesystem::copy_file(
            std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "reports" / name,
            f.dir / "reports" / name, std::filesystem::copy_options::overwrite_existing);
    }
}

/// The tab over a Session on the fixture's folder, wired as the main window wires it: a
/// deletion runs the draw status refresh, which ends with the tab's refresh.
struct Manager
{
    // Without a dialogs argument the tab talks to the fixture's scripted dialogs, which record
    // messages and give prepared answers. A caller that passes its own must keep it alive longer
    // than the Manager, since the tab uses it on later clicks.
    explicit Manager(UiFixture& f, ui::Dialogs* dialogs = nullptr)
        : session(f.dir.path(), f.clock)
        , tab(session, dialogs != nullptr ? *dialogs : f.dialogs)
    {
        session.openDataFiles();
        session.loadSettings();
        // All signals are connected before the first refresh at the end of the constructor.
        // Connected later, the summary would miss the figures of that refresh and stay as it was
        // built.
        QObject::connect(&tab, &ui::GestorTab::summaryChanged, &resumen,
                         &ui::ResumenPenas::showSummary);
        QObject::connect(&tab, &ui::GestorTab::penaDeleted, &tab, [this] {
            ++deleted;
            drawStatusRefresh();
        });
        QObject::connect(&tab, &ui::GestorTab::editRequested, &tab,
                         [this](int pena) { edits << pena; });
        QObject::connect(&tab, &ui::GestorTab::printRequested, &tab,
                         [this](int pena) { prints << pena; });
        // The tab needs a size and must be visible before any click, because click() aims at the
        // rectangle the row takes up on screen.
        tab.resize(1000, 700);
        tab.show();
        drawStatusRefresh();
    }

    // Recounts the draws, reads the peñas again and stores the number of draws played before the
    // tab is refreshed. The tab comes last so that it draws its summary from the new count and not
    // from the previous one. It also clears the selection and shows the first peña.
    void drawStatusRefresh()
    {
        session.archive().countRefresh();
        const auto penas = session.penas().readAll();
        session.drawsPlayed =
            results::drawStatus(session.archive().draws(), penas, session.today()).drawsPlayed;
        tab.refresh();
    }

    /// A click on row `row` of the peña list, as the user makes it.
    void click(int row)
    {
        // Rows count from 0 while the session counts peñas from 1, so click(1) selects peña 2. A
        // row that does not exist fails here instead of being used as a null item.
        QTreeWidgetItem* item = tab.listView1->topLevelItem(row);
        QVERIFY(item != nullptr);
        const QRect rect = tab.listView1->visualItemRect(item);
        QTest::mouseClick(tab.listView1->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The names come from a fixed-width field padded with spaces, so they are trimmed to compare
    // with plain text. An empty file gives one entry, "VACÍO", and not an empty list.
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < tab.listView1->topLevelItemCount(); ++i) {
            out << tab.listView1->topLevelItem(i)->text(0).trimmed();
        }
        return out;
    }

    // The detail's bet lines exactly as shown, with their padding: one-figure numbers keep a
    // leading space, as in " 1-12-23-34-41-49".
    QStringList bets() const
    {
        QStringList out;
        for (int i = 0; i < tab.listView5->topLevelItemCount(); ++i) {
            out << tab.listView5->topLevelItem(i)->text(0);
        }
        return out;
    }

    // The session is declared before the tab because the tab is built on a reference to it.
    // Members are destroyed in reverse order, so the session also outlives the tab.
    session::Session session;
    ui::GestorTab tab;
    ui::ResumenPenas resumen;
    // Counts deletions the tab has announced, not deletions asked for. It stays 0 when the
    // question is answered with No or the file cannot be written.
    int deleted = 0;
    QList<int> edits;
    QList<int> prints;
};

// Reads the names from the peña file itself and not from the widget, so a list that looks right
// over a file that was not changed is still caught.
QStringList fileNames(const UiFixture& f)
{
    QStringList out;
    for (const auto& p : f.readPenas()) {
        out << QString::fromStdString(p.Nombre).trimmed();
    }
    return out;
}

// Report text for comparing with literals typed with ordinary spaces.
QString pdfText(const QString& file)
{
    // The report keeps the spaces of its number lines as non-breaking ones.
    return testing::pdfText(file).replace(QChar(0xA0), QLatin1Char(' '));
}

/// For looking at the window: KALIBET_SCREENSHOTS=<folder> saves what it shows now.
void screenshot(QWidget& w, const char* name)
{
    // With the variable unset or empty nothing happens, so ordinary runs write no pictures. When
    // it is set, the folder must exist: a picture that cannot be saved fails the test.
    if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
        QVERIFY(w.grab().save(folder + QLatin1Char('/') + QLatin1StringView(name)));
    }
}

/// The same for the first page of a report, as the preview shows it.
void screenshotPdf([[maybe_unused]] const QString& pdf, [[maybe_unused]] const char* name)
{
#if KALIBET_PDF_VIEW
    // The page size comes in points and is scaled by 1.5 to pixels, so a page of 600 by 800 points
    // gives a picture of 900 by 1200. Without PDF support in the build the body is empty, which is
    // why both parameters are marked as possibly unused.
    if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
        QPdfDocument doc;
        QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
        const QSizeF points = doc.pagePointSize(0);
        const QImage page = doc.render(0, (points * 1.5).toSize());
        QVERIFY(page.save(folder + QLatin1Char('/') + QLatin1StringView(name)));
    }
#endif
}

// The bet lines of the peña last copied into the report tables. This tells whether a click reached
// Kalibet.db, apart from what the tab displays. A database that cannot be read gives an empty
// list, the same as one with no bets.
std::vector<std::string> storedBets(const UiFixture& f)
{
    reports::PenaData data;
    if (!reports::ReportDatabase(f.dir.path()).readPena(data).ok()) {
        return {};
    }
    return data.numeros;
}

} // namespace

// Each private slot is one case with its own temporary folder, so the cases do not depend on their
// order. A slot ending in _data supplies the rows for the slot of the same name, which runs once
// per row and picks its values up with QFETCH.
class GestorTabTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With draws but no peñas the list holds a placeholder row, the commands are disabled and the
    // figures fall back to "0" or "-". The placeholder is a real item that can be clicked, so the
    // case also checks that clicking it is not taken for peña 1.
    void emptyFileShowsVacioAndDisablesTheCommands()
    {
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        Manager m(f);
        QCOMPARE(m.names(), QStringList{QStringLiteral("VACÍO")});
        QVERIFY(!m.tab.command3->isEnabled());
        QVERIFY(!m.tab.command7->isEnabled());
        QVERIFY(!m.tab.command2->isEnabled());
        QVERIFY(!m.tab.image2->isEnabled());
        QCOMPARE(m.tab.listView5->topLevelItemCount(), 0);
        for (QLabel* l : m.tab.label3) {
            QCOMPARE(l->text(), QStringLiteral("0"));
        }
        QCOMPARE(m.tab.label17->text(), QStringLiteral("-"));
        QCOMPARE(m.tab.label16->text(), QStringLiteral("-"));
        QCOMPARE(m.tab.label28->text(), QStringLiteral("-Apuestas sencillas."));
        QCOMPARE(m.resumen.text4->text(), QStringLiteral("¡Nunca has acertado nada!"));
        QCOMPARE(m.resumen.label13->text(), QStringLiteral("0"));
        QCOMPARE(m.resumen.text5->text(), QString());
        // The data pair is draws without a prize, then prizes. Here it is {1, 0}, so the figures
        // alone cannot tell "nobody has played" from "one draw lost"; played() and the note make
        // that difference.
        QCOMPARE(m.resumen.msChart2->data(), (manager::ChartData{1, 0}));
        // That reads one draw without a prize, which nobody played: the chart says so instead.
        QVERIFY(!m.resumen.msChart2->played());
        QCOMPARE(m.resumen.msChart2->look().note.text,
                 QStringLiteral("Ninguna peña ha jugado todavía."));
        QVERIFY(m.resumen.msChart2->look().valueLabels.empty());
        QCOMPARE(m.tab.msChart3->look().note.text, QStringLiteral("Sin sorteos jugados todavía."));
        QCOMPARE(m.session.selectedPena, 0);
        // Clicking the "VACÍO" item selects nothing.
        m.click(0);
        QCOMPARE(m.session.selectedPena, 0);
        QVERIFY(f.dialogs.shown.empty());
    }

    // Walks through a simple, a reduced and a multiple peña and checks that the list, the summary,
    // the detail and the report tables agree on each one.
    void listSummaryAndDetailOfEachKind()
    {
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        f.writePenas({sencilla(), reducida(), multiple9()});
        Manager m(f);

        // The list's second column counts simple bets and not stored lines, so the multiple peña
        // reads 84 although its detail has one line.
        QCOMPARE(m.tab.listView1->topLevelItemCount(), 3);
        const QTreeWidgetItem* multi = m.tab.listView1->topLevelItem(2);
        QCOMPARE(multi->text(0), QStringLiteral("Múltiple            ")); // the whole field
        QCOMPARE(multi->text(1), QStringLiteral("84"));                   // cuantos(504 + 6)
        QCOMPARE(multi->text(2), QStringLiteral("30/11/2026"));
        QCOMPARE(m.tab.listView1->topLevelItem(1)->text(1), QStringLiteral("14"));
        QCOMPARE(m.tab.listView1->topLevelItem(0)->text(3).trimmed(), QStringLiteral("Martes"));

        // Summary: 7 prizes in 14 draws played.
        QCOMPARE(m.resumen.label13->text(), QStringLiteral("7"));
        QCOMPARE(m.resumen.text4->text(), QStringLiteral("50% de efectividad en premios"));
        QCOMPARE(m.resumen.text5->text(), QStringLiteral("en 14 sorteos"));
        QCOMPARE(m.resumen.msChart2->data(), (manager::ChartData{7, 7}));

        // After the refresh peña 1 is shown, but no row is selected.
        QVERIFY(m.tab.listView1->selectedItems().isEmpty());
        // Showing a peña and selecting it are separate: the detail and the report tables already
        // hold peña 1 while the session's selection is still 0. The commands go by the selection.
        QCOMPARE(m.session.selectedPena, 0);
        QCOMPARE(m.bets().size(), 8);
        QCOMPARE(m.bets().front(), QStringLiteral(" 1-12-23-34-41-49"));
        QCOMPARE(m.tab.label28->text(), QStringLiteral("-Apuestas sencillas."));
        QCOMPARE(m.tab.label17->text(), QStringLiteral("2")); // the two Tuesdays
        QCOMPARE(m.tab.label16->text(), QStringLiteral("100 %"));
        // The amounts in this case all fit 0.25 euros per simple bet and draw: 8 bets in 2 draws
        // make 4 euros, 14 bets in 14 draws make 49, and 84 bets in 14 draws make 294.
        QCOMPARE(m.tab.label37->text(), QStringLiteral("4 euros."));
        QCOMPARE(m.tab.msChart3->data(), (manager::ChartData{0, 2}));

        m.click(1);
        QCOMPARE(m.session.selectedPena, 2);
        QCOMPARE(m.bets().size(), 14);
        QCOMPARE(m.tab.label28->text(), QStringLiteral("-Reducida de 10 nºs al 4:"));
        QCOMPARE(m.tab.label29->text(), QStringLiteral("2-5-9-14-21-27-33-38-42-49"));
        // The first two prize labels show Premios[3] and Premios[4], so the label index runs three
        // behind the index in the record.
        QCOMPARE(m.tab.label3[0]->text(), QStringLiteral("3"));
        QCOMPARE(m.tab.label3[1]->text(), QStringLiteral("1"));
        QCOMPARE(m.tab.label17->text(), QStringLiteral("14"));
        QCOMPARE(m.tab.label16->text(), QStringLiteral("28,6 %"));
        QCOMPARE(m.tab.label37->text(), QStringLiteral("49 euros."));
        QCOMPARE(m.tab.msChart3->data(), (manager::ChartData{10, 4}));
        {
            // The main window puts the summary beside the tabs; so does this picture.
            QWidget window;
            // Adding the two widgets to this layout makes them children of the local window,
            // although they are members of the Manager. They have to be taken back before the
            // block ends.
            auto* layout = new QHBoxLayout(&window);
            layout->addWidget(&m.resumen, 1);
            layout->addWidget(&m.tab, 3);
            window.resize(1300, 720);
            window.show();
            screenshot(window, "gestor-light.png");
            // A dark desktop: the charts' texts take the palette's text colour.
            QPalette dark;
            dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
            dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
            dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
            dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
            dark.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
            dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
            // The palette is set on the window and reaches the charts through their parents.
            // Reading look() afterwards checks that the charts pick up the new colours without a
            // refresh of the data.
            window.setPalette(dark);
            QCOMPARE(m.tab.msChart3->look().text, QColor(0xee, 0xee, 0xee));
            QCOMPARE(m.tab.msChart3->look().title.text,
                     QStringLiteral("Aciertos desde la creación de la peña."));
            QCOMPARE(m.resumen.msChart2->look().text, QColor(0xee, 0xee, 0xee));
            QCOMPARE(m.resumen.msChart2->look().background, QColor(0x2b, 0x2b, 0x2b));
            // The legend names both bars, and the bars show the figures 10 and 4.
            const ui::ChartLook& detail = m.tab.msChart3->look();
            QCOMPARE(detail.legend.size(), std::size_t{2});
            QCOMPARE(detail.legend[0].label.text, QStringLiteral("Sorteos sin premio"));
            QCOMPARE(detail.legend[1].label.text, QStringLiteral("Premios"));
            QCOMPARE(detail.valueLabels.size(), std::size_t{2});
            QCOMPARE(detail.valueLabels[0].text, QStringLiteral("10"));
            QCOMPARE(detail.valueLabels[1].text, QStringLiteral("4"));
            screenshot(window, "gestor-dark.png");
            // A parent widget deletes its children, so both must be released before the window is
            // destroyed. Otherwise it would delete objects that belong to the Manager, and they
            // would be destroyed a second time with it.
            layout->removeWidget(&m.resumen);
            layout->removeWidget(&m.tab);
            m.resumen.setParent(nullptr);
            m.tab.setParent(nullptr);
            // Clearing the parent hides a widget, so the tab is shown again; the click that
            // follows needs a visible row. The empty palette drops any colours set on the tab
            // itself.
            m.tab.setPalette(QPalette());
            m.tab.show();
        }

        m.click(2);
        QCOMPARE(m.session.selectedPena, 3);
        QCOMPARE(m.bets(), QStringList{QStringLiteral(" 3- 8-13-18-23-28-33-38-43")});
        QCOMPARE(m.tab.label28->text(), QStringLiteral("-Apuesta múltiple de 9 nºs."));
        QCOMPARE(m.tab.label29->text(), QString());
        QCOMPARE(m.tab.label16->text(), QStringLiteral("7,1 %"));
        QCOMPARE(m.tab.label37->text(), QStringLiteral("294 euros."));

        // The report tables hold the peña shown.
        QCOMPARE(storedBets(f), std::vector<std::string>{" 3- 8-13-18-23-28-33-38-43"});
        reports::PenaData data;
        QVERIFY(reports::ReportDatabase(f.dir.path()).readPena(data).ok());
        QCOMPARE(data.pena.Nombre, std::string("Múltiple            "));
        QCOMPARE(data.pena.Dinero, 294.0F);
        QCOMPARE(data.pena.Sorteos, 14);
        QCOMPARE(data.pena.Aciertos, std::string("7,1 %"));
        QVERIFY(f.dialogs.shown.empty());
    }

    // The arrow and End keys change the current row without a mouse click. The session number, the
    // detail and the report tables must follow in the same way, or a command would act on another
    // peña than the one highlighted.
    void keyboardSelectionKeepsSelectedPenaInStep()
    {
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        f.writePenas({sencilla(), reducida(), multiple9()});
        Manager m(f);
        m.click(0);
        QCOMPARE(m.session.selectedPena, 1);
        QTest::keyClick(m.tab.listView1, Qt::Key_Down);
        QCOMPARE(m.session.selectedPena, 2);
        QCOMPARE(m.tab.label28->text(), QStringLiteral("-Reducida de 10 nºs al 4:"));
        QTest::keyClick(m.tab.listView1, Qt::Key_End);
        QCOMPARE(m.session.selectedPena, 3);
        QCOMPARE(storedBets(f).size(), std::size_t{1});
        // A refresh (after an edit, a new draw...) leaves nothing selected.
        m.drawStatusRefresh();
        QCOMPARE(m.session.selectedPena, 0);
        QVERIFY(m.tab.listView1->selectedItems().isEmpty());
    }

    // The list has peñas, so the buttons are enabled, but nothing has been selected since the
    // first refresh. Each command must stop with one message, raise no signal and leave the
    // session and the file as they were.
    void commandsRefuseWithoutASelection()
    {
        UiFixture f(kToday);
        f.writePenas({sencilla(), reducida()});
        Manager m(f);
        const auto before = f.dir.read("kaliapu.dat");
        QList<QAbstractButton*> buttons = {m.tab.command3,  m.tab.command7,  m.tab.command2,
                                           m.tab.image1[0], m.tab.image1[1], m.tab.image1[3]};
        for (QAbstractButton* b : buttons) {
            f.dialogs.shown.clear();
            // A Yes is kept ready for each button. If a deletion went as far as its question, it
            // would be confirmed and the checks after the loop would see the change.
            f.dialogs.answers = {true};
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QCOMPARE(f.dialogs.shown.front().text, std::string("Seleccione una peña primero..."));
            QCOMPARE(f.dialogs.shown.front().title, std::string("¡Nooooo!"));
            QCOMPARE(f.dialogs.shown.front().icon, session::Icon::Information);
        }
        QCOMPARE(m.deleted, 0);
        QVERIFY(m.edits.isEmpty());
        QVERIFY(m.prints.isEmpty());
        QCOMPARE(m.session.editingPena, 0);
        QCOMPARE(f.dir.read("kaliapu.dat"), before);
    }

    // The rows cover both ends of the file and the middle, since removing a record means keeping
    // what stands before it and what stands after it.
    void deleteFirstMiddleAndLast_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("first") << 0
                               << QStringList{QStringLiteral("Reducida 'x' %"),
                                              QStringLiteral("Múltiple")};
        QTest::newRow("middle") << 1
                                << QStringList{QStringLiteral("Los del bar"),
                                               QStringLiteral("Múltiple")};
        QTest::newRow("last") << 2
                              << QStringList{QStringLiteral("Los del bar"),
                                             QStringLiteral("Reducida 'x' %")};
    }

    // Deletes through the button with a prepared Yes, then follows the result through the
    // question's text, the signal, the file, the list, the session and the summary.
    void deleteFirstMiddleAndLast()
    {
        QFETCH(int, row);
        QFETCH(QStringList, left);
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        const std::vector<storage::PenaRecord> penas = {sencilla(), reducida(), multiple9()};
        f.writePenas(penas);
        Manager m(f);
        m.click(row);
        f.dialogs.answers = {true};
        QTest::mouseClick(m.tab.command3, Qt::LeftButton);

        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        const std::string name =
            std::string(domain::trimSpaces(penas[static_cast<std::size_t>(row)].Nombre));
        QCOMPARE(f.dialogs.shown.front().text,
                 "¿Seguro que quieres eliminar la Peña " + name + "?");
        QCOMPARE(f.dialogs.shown.front().title, std::string("Borrar..."));
        QCOMPARE(m.deleted, 1);
        QCOMPARE(fileNames(f), left);
        // The file's other records are untouched, byte for byte.
        std::vector<storage::PenaRecord> expected = penas;
        // The expected file is built by removing the same record in memory. Encoding both sides
        // before comparing covers the whole record and not just the fields this case knows about.
        expected.erase(expected.begin() + row);
        const auto stored = f.readPenas();
        QCOMPARE(stored.size(), expected.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            QCOMPARE(storage::encodePena(stored[i]), storage::encodePena(expected[i]));
        }
        // A temporary file left in the folder would mean that the rewriting of kaliapu.dat was not
        // finished.
        QVERIFY(!f.dir.exists("kaliapu.tmp"));
        QCOMPARE(m.names(), left);
        QCOMPARE(m.session.selectedPena, 0);
        // The next free record number is one past the last peña: with two left it is 3.
        QCOMPARE(m.session.nextPenaRecord, 3);
        // The detail shows the new first peña.
        QVERIFY(m.tab.shownPena().has_value());
        // The name read back from the file can be longer than the one written because of its
        // padding, so only the length of the original name is compared.
        QCOMPARE(m.tab.shownPena()->Nombre.substr(0, expected[0].Nombre.size()),
                 expected[0].Nombre);
        // The summary must lose exactly the deleted peña's prizes: 7 - 2 = 5 for the first, 7 - 4
        // = 3 for the second and 7 - 1 = 6 for the third.
        QCOMPARE(m.resumen.label13->text(), QString::number(7 - (row == 0 ? 2 : row == 1 ? 4 : 1)));
    }

    // Removing the last peña leaves a kaliapu.dat of zero bytes, not a missing file. The tab must
    // then look as it does on an empty start, and the report tables must no longer hold the bets
    // of the deleted peña.
    void deletingTheOnlyPenaEmptiesTheList()
    {
        UiFixture f(kToday);
        f.writePenas({sencilla()});
        Manager m(f);
        m.click(0);
        f.dialogs.answers = {true};
        m.tab.eliminar();
        QCOMPARE(f.dir.read("kaliapu.dat").size(), std::size_t{0});
        QCOMPARE(m.names(), QStringList{QStringLiteral("VACÍO")});
        QVERIFY(!m.tab.command3->isEnabled());
        QVERIFY(!m.tab.command7->isEnabled());
        QVERIFY(!m.tab.command2->isEnabled());
        QCOMPARE(m.resumen.text4->text(), QStringLiteral("¡Nunca has acertado nada!"));
        QVERIFY(storedBets(f).empty());
    }

    // A No must change nothing at all: same bytes in the file, no signal, and the peña still
    // selected, so that the user can go on with it.
    void answeringNoLeavesTheFileUntouched()
    {
        UiFixture f(kToday);
        f.writePenas({sencilla(), reducida()});
        Manager m(f);
        const auto before = f.dir.read("kaliapu.dat");
        m.click(1);
        f.dialogs.answers = {false};
        m.tab.eliminar();
        QCOMPARE(f.dir.read("kaliapu.dat"), before);
        QCOMPARE(m.deleted, 0);
        QCOMPARE(m.session.selectedPena, 2);
    }

    // A deletion that cannot be written must report the permission problem and must not announce
    // itself as done, since the signal would set off a refresh for a change that never reached the
    // disk.
    void deleteInAReadOnlyFolderShowsThePermissionMessage()
    {
        UiFixture f(kToday);
        f.writePenas({sencilla(), reducida()});
        Manager m(f);
        m.click(0);
        const auto before = f.dir.read("kaliapu.dat");
#ifdef _WIN32
        QSKIP(testing::kPosixOnly);
#else
        ::chmod(f.dir.path().c_str(), 0555);
        ::chmod((f.dir / "kaliapu.dat").c_str(), 0444);
        // Root ignores permissions: the command runs in a child as an unprivileged user.
        const auto result = testing::runInChild(
            [&] {
                // Two messages are expected, the question and then the error. The result leaves
                // the child as an exit code, 0 for success, because checks made in there would not
                // be counted by the test running in the parent.
                f.dialogs.shown.clear();
                f.dialogs.answers = {true};
                m.tab.eliminar();
                const bool told =
                    f.dialogs.shown.size() == 2 && f.dialogs.shown[1].title == "Error de permiso";
                return told && m.deleted == 0 ? 0 : 1;
            },
            {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
        ::chmod(f.dir.path().c_str(), 0755);
        ::chmod((f.dir / "kaliapu.dat").c_str(), 0644);
        // The permissions are restored before these checks because a failing check returns from
        // the function at once, which would leave the temporary folder write-protected.
        QVERIFY(result.exited);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(f.dir.read("kaliapu.dat"), before);
#endif
    }

    // Editing prepares the session for the editor and then raises the signal with the peña's
    // number. A reduced peña brings a warning first but is still opened; a multiple one opens
    // without a message.
    void editSetsTheStateAndWarnsForAReducedPena()
    {
        UiFixture f(kToday);
        storage::PenaRecord ten =
            makeMultiplePena("Diez", 505, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "Lunes", kDia1);
        f.writePenas({sencilla(), reducida(), ten});
        Manager m(f);
        m.click(1);
        QTest::mouseClick(m.tab.command7, Qt::LeftButton);
        QCOMPARE(m.edits, QList<int>{2});
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Atención!")});
        // While a peña is being edited, nextPenaRecord holds its own number, 2 here, and not the
        // number after the last peña. A save must go to that record instead of adding a new one.
        QCOMPARE(m.session.editingPena, 1);
        QCOMPARE(m.session.editorPrefilled, 1);
        QCOMPARE(m.session.nextPenaRecord, 2);
        QCOMPARE(m.session.newPenaType, 0);

        f.dialogs.shown.clear();
        m.click(2);
        QTest::mouseClick(m.tab.image1[1], Qt::LeftButton);
        // The picture button does the same as the command button, and its signal is added to the
        // first one. The type for code 505 is 5, while the reduced peña above gave 0.
        QCOMPARE(m.edits, (QList<int>{2, 3}));
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(m.session.newPenaType, 5);
    }

    // Both print buttons raise the same signal with the selected peña's number. The tab itself
    // opens no dialog; what follows is up to whoever listens to the signal.
    void printAsksForThePrintingWindowOfTheSelectedPena()
    {
        UiFixture f(kToday);
        f.writePenas({sencilla(), reducida()});
        Manager m(f);
        m.click(1);
        QTest::mouseClick(m.tab.command2, Qt::LeftButton);
        QTest::mouseClick(m.tab.image1[3], Qt::LeftButton);
        QCOMPARE(m.prints, (QList<int>{2, 2}));
        QVERIFY(f.dialogs.shown.empty());
    }

    // A Kalibet.db that is not a database is moved aside as Kalibet.db.bad with its size intact,
    // and a new one takes its place. This happens while the Manager is being built, when peña 1 is
    // first copied.
    void damagedReportDatabaseIsReplacedAndToldOnce()
    {
        UiFixture f(kToday);
        f.writePenas({sencilla(), reducida()});
        f.dir.write("Kalibet.db", std::string(8192, '#'));
        Manager m(f);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Informes")});
        QCOMPARE(f.dir.read("Kalibet.db.bad").size(), std::size_t{8192});
        // Two more clicks bring no second message, and the last one leaves peña 1's eight bets in
        // the new file, which shows that it can be written.
        m.click(1);
        m.click(0);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Informes")});
        QCOMPARE(storedBets(f).size(), std::size_t{8});
    }

    // When the copy for the report cannot be written, the tab goes on working from the peña file.
    // The Manager is built while the folder is still writable, so Kalibet.db already exists and
    // holds peña 1.
    void readOnlyFolderToldOnceAndTheDetailStillShows()
    {
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        f.writePenas({sencilla(), reducida(), multiple9()});
        Manager m(f);
#ifdef _WIN32
        QSKIP(testing::kPosixOnly);
#else
        ::chmod((f.dir / "Kalibet.db").c_str(), 0444);
        ::chmod(f.dir.path().c_str(), 0555);
        const auto result = testing::runInChild(
            [&] {
                // Two clicks fail to write but must give one message between them, so that
                // browsing the list does not bring up a box for each row. The detail must still
                // move on to the multiple peña.
                f.dialogs.shown.clear();
                m.click(1);
                m.click(2);
                const bool toldOnce =
                    f.dialogs.shown.size() == 1 && f.dialogs.shown[0].title == "Error de permiso";
                const bool shown = m.session.selectedPena == 3 &&
                                   m.tab.label37->text() == QStringLiteral("294 euros.") &&
                                   m.tab.listView5->topLevelItemCount() == 1;
                return toldOnce && shown ? 0 : 1;
            },
            {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
        ::chmod(f.dir.path().c_str(), 0755);
        QVERIFY(result.exited);
        QCOMPARE(result.exitCode, 0);
        // The copy for the report still holds the peña of before.
        QCOMPARE(storedBets(f).size(), std::size_t{8});
#endif
    }

    // Follows a report from the click that copies the peña to the text on the page. The scripted
    // dialogs save the preview as a PDF, so its figures can be read back.
    void penaReportRendersTheFiguresToPdf()
    {
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        f.writePenas({sencilla(), reducida(), multiple9()});
        copyTemplates(f);
        Manager m(f);
        m.click(1);
        const QString pdf = QString::fromStdString((f.dir / "pena.pdf").string());
        f.dialogs.previewToPdf = pdf;
        QTest::mouseClick(m.tab.image2, Qt::LeftButton);
        QCOMPARE(f.dialogs.previews, 1);
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(testing::looksLikePdf(pdf));
        // The checks above need no PDF text and run in every build. From here on the file has to
        // be read, so a build that cannot do so skips the rest.
        KALIBET_SKIP_UNREAD_PDF("the report's figures");
        screenshotPdf(pdf, "informe-pena.png");
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "the PDF has text");
        // The list takes in the first and the last of the 14 bets, whose third numbers are 9 and
        // 22, so a table that is cut short is noticed.
        for (const QString& part :
             {QStringLiteral("Reducida 'x' %"), QStringLiteral("49 euros"),
              QStringLiteral("28,6 %"), QStringLiteral("30/11/2026"), QStringLiteral("Todos"),
              QStringLiteral("Apuestas: 14 apuestas"), QStringLiteral("2- 5- 9-27-38-49"),
              QStringLiteral("2- 5-22-27-38-49")}) {
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        }
        QVERIFY(f.dialogs.shown.empty());
    }

    void theReportIsSavedAsAPdfNamedAfterThePenaAndTheSavingIsConfirmed()
    {
        // Takes the place of the user's documents folder for this case. It is created first
        // because the tab offers that folder when the first report is saved.
        const testing::DocumentsFolder documents;
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        f.writePenas({sencilla(), reducida(), multiple9()});
        copyTemplates(f);
        Manager m(f);
        m.click(1);

        // Offered in the documents folder with the peña's name and today's date; a name
        // without ".pdf" gets it.
        testing::TempDir out;
        // One prepared answer serves one save dialog. The first click uses it up, so the next
        // click finds none and counts as cancelled.
        f.dialogs.saveFiles = {QString::fromStdString((out / "informe").string())};
        QTest::mouseClick(m.tab.guardarInformePdf, Qt::LeftButton);
        QCOMPARE(f.dialogs.chooserStarts,
                 QStringList{QString::fromStdString(documents.folder.string()) +
                             QStringLiteral("/Informe de la peña Reducida 'x' % 13-12-2026.pdf")});
        const std::filesystem::path saved = out / "informe.pdf";
        QVERIFY(std::filesystem::is_regular_file(saved));
        // The report is written under a ".part" name on the way, and that name must be gone once
        // the saving is confirmed.
        QVERIFY(!std::filesystem::exists(out / "informe.pdf.part"));
        QVERIFY(testing::looksLikePdf(QString::fromStdString(saved.string())));
        // Written as a condition and not as a skip, so that a build which cannot read PDFs still
        // runs the cancelling and failure checks that follow.
        QVERIFY(!testing::kPdfReadable || pdfText(QString::fromStdString(saved.string()))
                                              .contains(QStringLiteral("Reducida 'x' %")));
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(f.dialogs.shown[0].title, std::string("Informe guardado"));
        QCOMPARE(f.dialogs.shown[0].text, "El informe se ha guardado en " + saved.string() + ".");

        // The next report opens where the last one went, under its own peña's name.
        m.click(0);
        QTest::mouseClick(m.tab.guardarInformePdf, Qt::LeftButton); // cancelled
        // (Written as Qt writes paths, with '/' on Windows too.)
        QCOMPARE(f.dialogs.chooserStarts.last(),
                 QDir::fromNativeSeparators(QString::fromStdString(out.path().string())) +
                     QStringLiteral("/Informe de la peña Los del bar 13-12-2026.pdf"));
        // Cancelling adds no message; the one counted here is the confirmation of the first save.
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});

        // A folder that cannot be written: told, and nothing left behind.
        const std::filesystem::path nowhere = out / "falta" / "informe.pdf";
        f.dialogs.saveFiles = {QString::fromStdString(nowhere.string())};
        QTest::mouseClick(m.tab.guardarInformePdf, Qt::LeftButton);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
        QCOMPARE(f.dialogs.shown[1].title, std::string("Informe no guardado"));
        QVERIFY(f.dialogs.shown[1].icon == session::Icon::Warning);
        QVERIFY(!std::filesystem::exists(nowhere));
        KALIBET_SKIP_UNREAD_PDF("the saved report's text");
    }

    // The peña's name becomes part of a file name, so a slash, colon, asterisk or question mark
    // turns into an underscore while dots and spaces stay. "../Bar: A/B *?" becomes ".._Bar_ A_B
    // __", which can no longer point to another folder.
    void aPenaNameThatCannotBeAFileNameIsOfferedSafely()
    {
        const testing::DocumentsFolder documents;
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        storage::PenaRecord odd = sencilla();
        odd.Nombre = "../Bar: A/B *?";
        f.writePenas({odd});
        copyTemplates(f);
        Manager m(f);
        m.click(0);
        QTest::mouseClick(m.tab.guardarInformePdf, Qt::LeftButton); // cancelled
        QCOMPARE(f.dialogs.chooserStarts,
                 QStringList{QString::fromStdString(documents.folder.string()) +
                             QStringLiteral("/Informe de la peña .._Bar_ A_B __ 13-12-2026.pdf")});
    }

    // The headers column counts the "Nº" and "Apuesta" cells together. Bets set three to a row
    // give 3 x 2 = 6, and one to a row gives 2.
    void theReportsHeadersKeepToOneLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("headers");
        QTest::newRow("simple bets, three to a row") << 0 << 6;
        QTest::newRow("9 numbers, one to a row") << 1 << 2;
        QTest::newRow("11 numbers, one to a row") << 2 << 2;
        QTest::newRow("150 bets of two-figure numbers, three to a row") << 3 << 6;
    }

    // Lays the report out with the printer's measurements and checks that no bet header breaks
    // over two lines and that no table is wider than the page. Then it prints the same HTML and
    // looks for whole headers in the result.
    void theReportsHeadersKeepToOneLine()
    {
        QFETCH(int, row);
        QFETCH(int, headers);
        // The widest lines a simple bet has, and numbers of three figures.
        std::vector<std::array<std::int16_t, 6>> bets;
        for (std::int16_t b = 0; b < 150; ++b) {
            // The first number runs from 10 to 29, so it stays below 31, keeps the line in order
            // and always has two figures. The 150 bets bring the row numbers up to three figures.
            bets.push_back({static_cast<std::int16_t>(10 + b % 20), 31, 38, 44, 47, 49});
        }
        const storage::PenaRecord wide = makeSimplePena("Anchas", bets, "Todos", kDia1);
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        f.writePenas({sencilla(), multiple9(),
                      makeMultiplePena("Once", 506, {2, 7, 11, 16, 20, 25, 29, 34, 38, 43, 47},
                                       "Todos", kDia1),
                      wide});
        copyTemplates(f);
        Manager m(f);
        m.click(row);
        // The report is built from the folder alone, without naming a peña, so the click before it
        // is what decides which one is printed.
        const reports::ReportOutcome report =
            reports::buildReport(f.dir.path(), reports::ReportKind::Pena, kToday);
        QVERIFY(!report.error);
        // Laid out as on the printed page: A4 less the margins.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString((f.dir / "cabeceras.pdf").string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QTextDocument doc;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        doc.setDefaultFont(font);
        doc.setHtml(QString::fromStdString(report.html));
        // As QTextDocument::print lays it out: the printer's metrics, its page less 2 cm on
        // each side (given at the screen's resolution, which the layout scales to the printer's).
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
        // The margin is cut down to whole pixels: at 96 dots per inch, 2 / 2.54 * 96 is 75.6 and
        // becomes 75. Rounding it would give a text width slightly different from the printed one.
        const qreal margin = static_cast<int>(2 / 2.54 * screenDpi);
        frame.setMargin(margin);
        doc.rootFrame()->setFrameFormat(frame);
        // The paint device is set before the page size so that the text is measured with the
        // printer's fonts. With screen metrics the lines could break at other places than on
        // paper.
        doc.documentLayout()->setPaintDevice(&printer);
        doc.setPageSize(QSizeF(printer.width(), printer.height()));
        int found = 0;
        // Goes through every text block of the document, those inside table cells included. A
        // header counts when the block holds that word and nothing else.
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            if (block.text() == QStringLiteral("Nº") || block.text() == QStringLiteral("Apuesta")) {
                ++found;
                QVERIFY(block.layout() != nullptr);
                QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
            }
        }
        // Without this count the loop would also pass when it found no header at all.
        QCOMPARE(found, headers);
        // Headers kept whole never push a table past the page's text width (which would widen
        // the whole document beyond the page).
        // (A pixel for the rounding of the margins.)
        QVERIFY2(doc.documentLayout()->documentSize().width() <= doc.pageSize().width() + 1,
                 qPrintable(QStringLiteral("the report is %1 px wide on a page of %2 px")
                                .arg(doc.documentLayout()->documentSize().width())
                                .arg(doc.pageSize().width())));
        // And on paper: the print itself, every header whole on its line.
        ui::printReport(QString::fromStdString(report.html), &printer);
        QVERIFY(testing::looksLikePdf(printer.outputFileName()));
        KALIBET_SKIP_UNREAD_PDF("the printed headers");
        const QString text = testing::pdfText(printer.outputFileName());
        // Each group of columns has one "Nº" and one "Apuesta", so half of the headers are "Nº": 3
        // for three bets to a row, 1 for one.
        QCOMPARE(text.count(QStringLiteral("Nº")), headers / 2);
        for (const QString& header :
             {QStringLiteral("Premios cobrados"), QStringLiteral("Premios netos"),
              QStringLiteral("Sorteos sin importe")}) {
            QVERIFY2(text.contains(header), qPrintable(header + QStringLiteral(" in:\n") + text));
        }
    }

    // The statistics report does not go through the tab: the tables are filled directly and the
    // report is shown from them. The line in writeInforme matches the last draw of fortnight().
    void statisticsReportRendersTheFiguresToPdf()
    {
        UiFixture f(kToday);
        copyTemplates(f);
        const reports::ReportDatabase db(f.dir.path());
        QVERIFY(db.writeSorteos({kDia1, kToday, 14, std::string("Todos.")}).ok());
        QVERIFY(db.writeInforme(" 1-12-23-34-41-48  C: 7  R: 3").ok());
        // With 14 draws in the range, 12 and 41 came up in all of them and give 100 %, while 48
        // came up twice and gives 2 / 14, or 14,3 %.
        QVERIFY(
            db.writeNumeros(std::vector<reports::NumerosRow>{{12, 14}, {41, 14}, {48, 2}}).ok());
        const QString pdf = QString::fromStdString((f.dir / "estadisticas.pdf").string());
        f.dialogs.previewToPdf = pdf;
        QWidget parent;
        QVERIFY(ui::showReport(&parent, f.dialogs, {f.dir.path(), f.dir.path()},
                               reports::ReportKind::Statistics, kToday));
        QVERIFY(testing::looksLikePdf(pdf));
        KALIBET_SKIP_UNREAD_PDF("the report's figures");
        screenshotPdf(pdf, "informe-estadisticas.png");
        const QString text = pdfText(pdf);
        for (const QString& part :
             {QStringLiteral("30/11/2026"), QStringLiteral("13/12/2026"), QStringLiteral("Todos."),
              QStringLiteral("12 - 41 - 48"), QStringLiteral("14,3 %"), QStringLiteral("100 %"),
              QStringLiteral("1-12-23-34-41-48"), QStringLiteral("C: 7"), QStringLiteral("R: 3")}) {
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        }
    }

    // The templates are not copied here, so the report cannot be built. The preview must stay
    // closed and the user must get one message.
    void reportWithoutItsTemplateShowsTheError()
    {
        UiFixture f(kToday);
        f.writePenas({sencilla()});
        Manager m(f);
        f.dialogs.previewToPdf = QString::fromStdString((f.dir / "nada.pdf").string());
        m.tab.showReport();
        QCOMPARE(f.dialogs.previews, 0);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(f.dialogs.shown.front().text,
                 std::string("Error 53. No es posible mostrar el informe. Si el error persiste, "
                             "reinstalar el programa puede ser la solución."));
        QCOMPARE(f.dialogs.shown.front().title, std::string("Error"));
    }

    // Kalibet.db cannot take the copy of the peña clicked: the report button refuses and says
    // why; it never shows the peña of before, which the file still holds.
    void reportOfAPenaThatCouldNotBeCopiedIsRefused_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("Kalibet.db read-only") << true;
        QTest::newRow("Kalibet.db locked by another program") << false;
    }

    void reportOfAPenaThatCouldNotBeCopiedIsRefused()
    {
        QFETCH(bool, readOnly);
        UiFixture f(kToday);
        f.writeDraws(fortnight());
        f.writePenas({sencilla(), reducida(), multiple9()});
        copyTemplates(f);
        Manager m(f);
        QCOMPARE(storedBets(f).size(), std::size_t{8}); // peña 1 is shown and copied
        const std::string refusal = "No es posible mostrar el informe de la Peña Múltiple: no se "
                                    "han podido guardar sus datos en Kalibet.db. ";
        // Looks at the last message because the click on the list may already have raised one
        // about the failed copy. No preview may have opened either.
        const auto refused = [&f, &refusal](const std::string& reason) {
            const session::Message& last = f.dialogs.shown.back();
            return f.dialogs.previews == 0 && last.title == "Error" &&
                   last.text == refusal + reason;
        };

        if (readOnly) {
#ifdef _WIN32
            QSKIP(testing::kPosixOnly);
#else
            ::chmod((f.dir / "Kalibet.db").c_str(), 0444);
            ::chmod(f.dir.path().c_str(), 0555);
            // Root ignores permissions: the clicks run in a child as an unprivileged user.
            const auto result = testing::runInChild(
                [&] {
                    m.click(2);
                    QTest::mouseClick(m.tab.image2, Qt::LeftButton);
                    return refused("No hay permiso para escribir en Kalibet.db.") ? 0 : 1;
                },
                {.fileSizeLimit = std::nullopt,
                 .ignoreFileSizeSignal = false,
                 .dropPrivileges = true});
            ::chmod(f.dir.path().c_str(), 0755);
            ::chmod((f.dir / "Kalibet.db").c_str(), 0644);
            QVERIFY(result.exited);
            QCOMPARE(result.exitCode, 0);
            // The row with the read-only file ends here; what follows is for the locked one.
            return;
#endif
        }

        // Another connection holds the write lock; readers still read the file.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open((f.dir / "Kalibet.db").string().c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without changing anything. The tab's write
        // then fails with SQLite's code 5, busy, while storedBets() can still read the file.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        m.click(2);
        // The detail comes from the peña file and moves on to the new peña, although its copy for
        // the report has failed.
        QCOMPARE(m.tab.label37->text(), QStringLiteral("294 euros."));
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Error de escritura")});
        QTest::mouseClick(m.tab.image2, Qt::LeftButton);
        QVERIFY2(refused("database is locked (5)."), f.dialogs.shown.back().text.c_str());
        // This is why the button has to refuse: a report made now would carry peña 1's figures
        // while the tab shows another.
        QCOMPARE(storedBets(f).size(), std::size_t{8}); // still peña 1's

        // Once the file is free, the report button writes the peña shown and shows it.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        const QString pdf = QString::fromStdString((f.dir / "pena.pdf").string());
        f.dialogs.previewToPdf = pdf;
        // Cleared so that the check for no messages after the click covers this attempt alone. No
        // new click on the list is made, so the button itself must repeat the copy.
        f.dialogs.shown.clear();
        QTest::mouseClick(m.tab.image2, Qt::LeftButton);
        QCOMPARE(f.dialogs.previews, 1);
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(testing::looksLikePdf(pdf));
        KALIBET_SKIP_UNREAD_PDF("the report's text");
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Múltiple")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("294 euros")), qPrintable(text));
        // The name of the peña copied earlier must be absent, which shows that its rows were
        // replaced and not added to.
        QVERIFY2(!text.contains(QStringLiteral("Los del bar")), qPrintable(text));
    }

    // Message boxes show their text as it is: a peña named like markup is named as typed.
    void theDeleteQuestionShowsTheNameAsTyped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tags") << QStringLiteral("<b>BAR</b>");
        QTest::newRow("an entity") << QStringLiteral("A&lt;B");
    }

    // Uses the real message box in place of the scripted dialogs, because the point is how Qt is
    // told to display the text.
    void theDeleteQuestionShowsTheNameAsTyped()
    {
        QFETCH(QString, name);
        UiFixture f(kToday);
        storage::PenaRecord p = sencilla();
        p.Nombre = name.toStdString();
        // The name is padded to 20 like a stored one, and the question is expected to show it
        // without the padding.
        p.Nombre.resize(20, ' ');
        f.writePenas({p, reducida()});
        ui::QtDialogs real;
        Manager m(f, &real);
        const auto before = f.dir.read("kaliapu.dat");
        m.click(0);
        QString shown;
        // Starts at a value other than the expected one, so the comparison with PlainText can
        // succeed only if the label was found and read.
        Qt::TextFormat format = Qt::AutoText;
        bool answered = false;
        // The question is modal: it is read and answered "No" from inside its own event loop.
        std::function<void()> answer = [&] {
            // The box may not be open yet when the timer fires. The function then schedules itself
            // again after 20 ms until a message box is the active modal window.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                QTimer::singleShot(20, &m.tab, answer);
                return;
            }
            // Qt gives the text label of its message box this object name. text() returns the
            // string as it was set whether or not it is drawn as markup, so the format has to be
            // read as well.
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label != nullptr) {
                shown = label->text();
                format = label->textFormat();
            }
            answered = true;
            // Pressing No ends the box's event loop, and that lets the click on the delete button
            // return.
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        };
        // The timer is started before the click because the click does not return while the
        // question is open.
        QTimer::singleShot(0, &m.tab, answer);
        QTest::mouseClick(m.tab.command3, Qt::LeftButton);
        QVERIFY(answered);
        QCOMPARE(shown, QStringLiteral("¿Seguro que quieres eliminar la Peña ") + name +
                            QStringLiteral("?"));
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(f.dir.read("kaliapu.dat"), before);
        QCOMPARE(m.deleted, 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it is included
// after the class; without it the program would not link.
KALIBET_UI_TEST_MAIN(GestorTabTests)
#include "gestor_tab_tests.moc"
