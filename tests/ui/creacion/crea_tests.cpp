/*
 * Drives the windows that create and edit a peña with real clicks, keys and signals, then compares
 * what they show and what kaliapu.dat holds with records built by hand. A Folder is the ground of
 * nearly all the tests: files go in first, open() builds the session over them, choose() or
 * openEditing() opens the editor, and penas() or bytes() reads the disk again. The session carries
 * control between windows, so its fields must be set before a window opens. Random bets are
 * predicted by a second generator with the same seed. The last test goes through the main window
 * instead, to check a new peña against stored draws.
 */
#include "creacion/crea.h"
#include "creacion/creamenu.h"
#include "creacion/creartab.h"
#include "creacion/slipgrid.h"
#include "creation/chooser.h"
#include "creation/editormessages.h"
#include "creation/randombet.h"
#include "domain/rules.h"
#include "domain/text1252.h"
#include "general/generaltab.h"
#include "realdraws.h"
#include "session/session.h"
#include "shell/principal.h"
#include "storage/penafile.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "widgets/clicklabel.h"
#include "widgets/qtext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace kalibet;
using testing::makeDraw;
using testing::makeMultiplePena;
using testing::makeSimplePena;
using testing::TempDir;
using ui::qs;
using ui::utf8;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 11);

// Four tables: 0 and 2 make peñas; 1 repeats a position in its second bet; 3 is for 21 numbers.
constexpr std::string_view kTables =
    "7\r\n5 aciertos con 3\r\n3\r\n010203040506\r\n010203040507\r\n 1 2 3 4 6 7\r\n"
    "7\r\n3 aciertos\r\n2\r\n010203040506\r\n010203040501\r\n"
    "8\r\n4 aciertos si 6 en 8\r\n4\r\n010203040506\r\n0708 1 2 3 4\r\n050607080102\r\n"
    "030405060708\r\n"
    "21\r\n5 aciertos\r\n1\r\n010203040506\r\n";

// Positions of the bets of tables 0 and 2, as the file writes them.
const std::vector<std::array<int, 6>> kTable0 = {
    {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, {1, 2, 3, 4, 6, 7}};
// Rows keep the order of the fields on the file's lines, so the second is 7, 8, 1, 2, 3, 4 and not
// its sorted form. The reduced cases rely on this to notice an editor that sorts the bets of a
// system.
const std::vector<std::array<int, 6>> kTable2 = {
    {1, 2, 3, 4, 5, 6}, {7, 8, 1, 2, 3, 4}, {5, 6, 7, 8, 1, 2}, {3, 4, 5, 6, 7, 8}};

/// A data folder with the tables, a fixed clock, scripted dialogs and the session over them.
struct Folder
{
    // Only the tables are written here. The session waits for open(), so a test can still add its
    // own files or replace tablas.bin before anything is read.
    Folder() { dir.write("tablas.bin", kTables); }

    // Must run before choose() or openEditing(), which dereference `s`. The returned reference is
    // valid as long as the Folder lives and open() is not called again, since a second call
    // replaces the session.
    session::Session& open()
    {
        s = std::make_unique<session::Session>(dir.path(), clock);
        s->openDataFiles();
        return *s;
    }
    // Reads through a PenaFile of its own and not through the session, so a change that stayed in
    // memory and did not reach the disk makes the comparison fail.
    std::vector<storage::PenaRecord> penas() const
    {
        storage::PenaFile file(dir.path());
        (void)file.open();
        return file.readAll();
    }
    // The raw bytes catch a rewrite that the decoded records might hide, which suits the tests
    // where a refused action must leave the file as it was.
    std::vector<std::uint8_t> bytes() const { return dir.read("kaliapu.dat"); }

    TempDir dir;
    domain::FixedClock clock{kToday};
    testing::FakeDialogs dialogs;
    // Declared last so that it is destroyed first: the session goes before the dialogs, the clock
    // and the folder it was built on.
    std::unique_ptr<session::Session> s;
};

// Pads to a width in characters, not bytes: "PEÑA DEL BAR" has 12 characters in 13 bytes and gets
// 8 spaces for a width of 20. The text must not be longer than the width, because the subtraction
// is unsigned and would wrap to a huge count.
std::string padTo(const std::string& text, std::size_t width)
{
    return text + std::string(width - domain::utf8Length(text), ' ');
}

/// A new peña as the file must hold it: the given bets in entries 1..n, all else zero.
storage::PenaRecord newPena(const std::string& name, const std::string& days, int numApuestas,
                            const std::vector<std::vector<std::int16_t>>& bets)
{
    storage::PenaRecord p;
    p.Nombre = padTo(name, 20);
    p.Diasajugar = padTo(days, 15);
    // Passed apart from `bets` because the two need not agree: a multiple holds a single bet but
    // carries a code here, such as 503 for list place 2.
    p.NumApuestas = static_cast<std::int16_t>(numApuestas);
    // A bet may have fewer numbers than an entry has room for; the places after its last number
    // keep the zeros of the new record. The bets must already be in the order the file should
    // have, as nothing is sorted here.
    for (std::size_t b = 0; b < bets.size(); ++b) {
        std::copy(bets[b].begin(), bets[b].end(), p.Apuestas[b].begin());
    }
    p.Dia1 = kToday;
    return p;
}

// Takes its argument by value, so the caller keeps the numbers in the order in which they were
// clicked.
std::vector<std::int16_t> sorted(std::vector<std::int16_t> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

/// Opens the chooser, picks a kind (0 "Múltiple", 1 "Sencilla", 2 "Reducida") and a list place,
/// and returns the editor it opened.
QPointer<ui::Crea> choose(Folder& f, int kind, int place = -1)
{
    // Held in a QPointer because the chooser can delete itself while this function is still using
    // it, and the pointer then turns null instead of dangling.
    QPointer<ui::Creamenu> chooser = ui::Creamenu::open(*f.s, f.dialogs, nullptr);
    QPointer<ui::Crea> editor;
    // The handler writes to a local variable, so it must not run once this function has returned.
    // That is why the chooser is closed below and not left open for the test.
    QObject::connect(chooser, &ui::Creamenu::editorOpened,
                     [&editor](ui::Crea* crea) { editor = crea; });
    // For "Sencilla" this click alone opens the editor. The other two kinds only fill the list,
    // and the editor comes when an entry is activated, which is why `place` is unused for kind 1
    // and may stay at -1.
    chooser->option1[static_cast<std::size_t>(kind)]->click();
    if (kind != 1) {
        // Emitting the signal stands for the user picking an entry, without opening the drop-down
        // list. A table that cannot be used opens no editor, and the function then returns null.
        Q_EMIT chooser->combo1->activated(place);
    }
    if (chooser != nullptr) {
        chooser->close();
    }
    return editor;
}

// Numbers run from 1 and cells from 0, so 49 is cell 48. The click toggles: a second one on the
// same number unmarks it.
void click(ui::Crea* crea, int number)
{
    QTest::mouseClick(crea->picture1, Qt::LeftButton, {},
                      crea->picture1->cellRect(number - 1).center().toPoint());
}

// The last number that completes a bet also stores it, so in a new peña one call with six numbers
// enters a whole simple bet, ready for the next call.
void clickAll(ui::Crea* crea, const std::vector<std::int16_t>& numbers)
{
    for (const std::int16_t n : numbers) {
        click(crea, n);
    }
}

/// Types text key by key (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // The key code says nothing, so the character reaches the box only as the event's text.
        // This is what lets Ñ and Ω be typed whatever the keyboard layout.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The first character typed replaces the selected text. An empty `name` types nothing and so
// leaves the old name in the box. In editing mode each character is a change of its own.
void typeName(ui::Crea* crea, const QString& name)
{
    crea->text1->selectAll();
    typeText(crea->text1, name);
}

// Reads the lines from the widget and not from the editor's model, so a bet that was stored but
// not shown is noticed.
QStringList listLines(const ui::Crea* crea)
{
    QStringList lines;
    for (int i = 0; i < crea->listView5->count(); ++i) {
        lines << crea->listView5->item(i)->text();
    }
    return lines;
}

// Turns positions into numbers. Positions count from 1, so p takes chosen[p - 1]: the row 5, 6, 7,
// 8, 1, 2 over 5, 10, ..., 40 gives 25, 30, 35, 40, 5, 10. No position may exceed the count of
// chosen numbers, and the result is left unsorted.
std::vector<std::int16_t> mapped(const std::array<int, 6>& positions,
                                 const std::vector<std::int16_t>& chosen)
{
    std::vector<std::int16_t> bet;
    for (const int p : positions) {
        bet.push_back(chosen[static_cast<std::size_t>(p - 1)]);
    }
    return bet;
}

/// A new reduced peña of kind `kind` (`numbers` chosen, guarantee `guarantee`) over `chosen`:
/// each bet the positions of a row of `table` taken from the chosen numbers.
storage::PenaRecord reducedPena(const std::string& name, const std::string& days, int kind,
                                std::int16_t numbers, std::int16_t guarantee,
                                const std::vector<std::array<int, 6>>& table,
                                const std::vector<std::int16_t>& chosen)
{
    // `kind` lands in NumApuestas, which for a reduced peña is its plain count of bets. The calls
    // pass the number of rows in the table: 4 with kTable2 and 3 with kTable0.
    storage::PenaRecord p = newPena(name, days, kind, {});
    p.RedNumeros = numbers;
    p.RedGarantia = guarantee;
    // `chosen` has to be sorted already, since the record keeps the numbers in ascending order and
    // the table's positions refer to that order, not to the order of the clicks.
    std::copy(chosen.begin(), chosen.end(), p.RedElegidos.begin());
    for (std::size_t b = 0; b < table.size(); ++b) {
        const auto bet = mapped(table[b], chosen);
        std::copy(bet.begin(), bet.end(), p.Apuestas[b].begin());
    }
    return p;
}

/// Opens the editor in editing mode on record n, as "Editar Peña" does.
QPointer<ui::Crea> openEditing(Folder& f, int n)
{
    // These fields are the editor's only instructions, so all of them are set before openWindow().
    // Record numbers start at 1, while the vectors returned by penas() start at 0.
    f.s->editingPena = 1;
    f.s->betsEntered = 0;
    f.s->editorPrefilled = 1;
    f.s->selectedPena = n;
    f.s->nextPenaRecord = n;
    const auto pena = f.s->penas().read(n);
    // A code above 499 marks a multiple, and taking 500 away gives its type: 505 becomes 5. A
    // plain count of bets, or a record that cannot be read, gives type 0, the simple editor.
    f.s->newPenaType = pena && pena->NumApuestas > 499 ? pena->NumApuestas - 500 : 0;
    return ui::Crea::openWindow(*f.s, f.dialogs, nullptr);
}

// The third bet uses numbers outside RedElegidos, and the prizes and Dia2 are not zero. An edit
// that reset one of those fields would therefore show up in a comparison of whole records.
storage::PenaRecord storedReducedPena()
{
    storage::PenaRecord p = makeSimplePena(
        "Reducida", {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, {10, 20, 30, 40, 41, 42}}, "Martes",
        kToday - 30);
    p.RedNumeros = 7;
    p.RedGarantia = 5;
    p.RedElegidos = {1, 2, 3, 4, 5, 6, 7};
    p.Premios[3] = 4;
    p.Premios[4] = 1;
    p.Dia2 = kToday - 2;
    return p;
}

// Fields of fixed width come back from the file filled with spaces, while the test records are
// built with short text. Without this step a record would differ from its own stored copy.
storage::PenaRecord padded(storage::PenaRecord p)
{
    p.Nombre = padTo(p.Nombre, 20);
    p.Diasajugar = padTo(p.Diasajugar, 15);
    return p;
}

} // namespace

// QTest runs each private slot as a test. Each one that needs data builds its own folder or
// fixture, so none depends on what another left behind.
class CreaTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void creationTabShowsTheModeChoiceAndHostsTheWizard()
    {
        ui::CrearTab tab;
        QCOMPARE(tab.label56->text(), QStringLiteral("Creación de una Peña nueva"));
        QCOMPARE(tab.label54->text(),
                 QStringLiteral("- Seleccione el modo de creación de la peña:"));
        QCOMPARE(tab.command4->text(), QStringLiteral("Manual"));
        QCOMPARE(tab.command9->text(), QStringLiteral("Automática"));
        QCOMPARE(tab.label33->text(),
                 QStringLiteral("Introduzca los números manualmente. Cree la peña Reducida, "
                                "Múltiple o Sencilla, con los números que usted desee."));
        QCOMPARE(tab.label53->text(),
                 QStringLiteral("Deje que el ordenador confeccione las apuestas de su peña, a "
                                "partir de los números que más salen de la base de datos de los "
                                "sorteos almacenados en el programa."));
        QCOMPARE(tab.label55->text(),
                 QStringLiteral("Puede crear peñas Sencillas, Múltiples y Reducidas, así como "
                                "ver o imprimir un informe estadístico."));
        QVERIFY(!tab.image6->pixmap().isNull());
        // A bare widget is enough here, since the tab only has to show and hide whatever it hosts.
        // It is handed over before show(), so the test can check that it starts hidden.
        auto* wizard = new QWidget;
        tab.hostWizard(wizard);
        tab.show();
        QVERIFY(tab.modeChoiceShown());
        QVERIFY(!wizard->isVisible());

        int manual = 0;
        int automatic = 0;
        connect(&tab, &ui::CrearTab::manualRequested, this, [&manual] { ++manual; });
        connect(&tab, &ui::CrearTab::automaticRequested, this, [&automatic] { ++automatic; });
        // The two buttons differ: "Manual" only emits its signal and leaves the choice on screen,
        // because the chooser is a separate window, while "Automática" also swaps the choice for
        // the hosted wizard.
        tab.command4->click();
        QCOMPARE(manual, 1);
        QVERIFY(tab.modeChoiceShown());
        tab.command9->click();
        QCOMPARE(automatic, 1);
        QVERIFY(!tab.modeChoiceShown());
        QVERIFY(!tab.command4->isVisible());
        QVERIFY(!tab.label33->isVisible());
        QVERIFY(wizard->isVisible());
        // The way back from the wizard: the same widgets return, and the wizard is hidden again.
        tab.showModeChoice();
        QVERIFY(tab.command9->isVisible());
        QVERIFY(!wizard->isVisible());
    }

    void chooserListsAndKinds()
    {
        Folder f;
        session::Session& s = f.open();
        // A count left over from an earlier peña. Opening the chooser has to reset it, or the next
        // peña would start with bets it does not have.
        s.betsEntered = 5;
        QPointer<ui::Creamenu> chooser = ui::Creamenu::open(s, f.dialogs, nullptr);
        QCOMPARE(s.betsEntered, 0);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Menú creación"));
        QCOMPARE(chooser->label2->text(), QStringLiteral("SELECCIONE UN MODO DE APUESTA:"));
        QVERIFY(!chooser->combo1->isVisible());
        QPointer<ui::Crea> editor;
        connect(chooser, &ui::Creamenu::editorOpened, this,
                [&editor](ui::Crea* crea) { editor = crea; });

        // The list appears only for the kinds that need a second choice, which is why it was
        // hidden until this click.
        chooser->option1[2]->click();
        QVERIFY(chooser->combo1->isVisible());
        QCOMPARE(chooser->combo1->placeholderText(), QStringLiteral("Seleccione Reducción"));
        // All four tables are listed, even the two that make no peña. They are refused when
        // picked, not left out, so a list place is also the table's ordinal.
        QCOMPARE(chooser->combo1->count(), 4);
        QCOMPARE(chooser->combo1->itemText(2), QStringLiteral("8 números al 4, 4 apuestas."));
        // Nothing is preselected. The placeholder can only show at index -1, and the user must
        // pick an entry before an editor opens.
        QCOMPARE(chooser->combo1->currentIndex(), -1);

        // Switching kinds replaces the entries.
        chooser->option1[0]->click();
        QCOMPARE(chooser->combo1->placeholderText(), QStringLiteral("Seleccione Múltiple"));
        QCOMPARE(chooser->combo1->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(utf8(chooser->combo1->itemText(i)), creation::multipleEntries()[i].text);
        }
        Q_EMIT chooser->combo1->activated(2);
        QVERIFY(editor != nullptr);
        // The type is the list place plus one, and it does not follow the count of numbers: type 3
        // takes 5 numbers, while type 2 takes 8.
        QCOMPARE(s.newPenaType, 3);
        QCOMPARE(editor->label4->text(), QStringLiteral("INTRODUZCA EL NOMBRE Y 5 NÚMEROS:"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Crear peña nueva..."));
        // The editor becoming active closes the chooser.
        Q_EMIT editor->activated();
        // The deletion may wait for the event loop, so the check is retried until the QPointer
        // turns null.
        QTRY_VERIFY(chooser == nullptr);
        // A plain close() can be refused with a message when a bet is incomplete. forceClose()
        // ends the window whatever its state, so the tests use it to clean up.
        editor->forceClose();

        // Reduced: the third table whatever the counts of numbers.
        chooser = ui::Creamenu::open(s, f.dialogs, nullptr);
        connect(chooser, &ui::Creamenu::editorOpened, this,
                [&editor](ui::Crea* crea) { editor = crea; });
        chooser->option1[2]->click();
        Q_EMIT chooser->combo1->activated(2);
        // Type 7 stands for the reduced kind as a whole. Which system it is comes from
        // selectedTableOrdinal, counted from 0, so both fields are needed to open the right
        // editor.
        QCOMPARE(s.newPenaType, 7);
        QCOMPARE(s.selectedTableOrdinal, 2);
        QCOMPARE(s.editorPrefilled, 0);
        QCOMPARE(editor->label4->text(), QStringLiteral("INTRODUZCA EL NOMBRE Y 8 NÚMEROS:"));
        editor->forceClose();

        // "Sencilla" opens the simple editor and closes the chooser at once.
        chooser->option1[1]->click();
        // The chooser is still the one that opened the reduced editor, as no editor has been
        // activated since. The type must drop from 7 back to 0, or the simple editor would ask for
        // a system.
        QCOMPARE(s.newPenaType, 0);
        QCOMPARE(editor->label4->text(), QStringLiteral("INTRODUZCA EL NOMBRE Y 6 NÚMEROS:"));
        QTRY_VERIFY(chooser == nullptr);
        editor->forceClose();

        // "X" closes it.
        chooser = ui::Creamenu::open(s, f.dialogs, nullptr);
        QTest::mouseClick(chooser->label3, Qt::LeftButton);
        QTRY_VERIFY(chooser == nullptr);
        QVERIFY(f.dialogs.shown.empty());
    }

    void chooserDecorationAndPlacement()
    {
        Folder f;
        f.open();
        QPointer<ui::Creamenu> chooser = ui::Creamenu::open(*f.s, f.dialogs, nullptr);
        QVERIFY(chooser->timer1->isActive());
        QCOMPARE(chooser->timer1->interval(), 500);
        // Ticks are called directly, because waiting for 18 of them at 500 ms would take 9
        // seconds. Each one shows one more mark, so 17 ticks light labels 0 to 16.
        for (int i = 0; i < 17; ++i) {
            chooser->timerTick();
        }
        QVERIFY(chooser->label1[16]->isVisible());
        QVERIFY(!chooser->label1[17]->isVisible());
        QVERIFY(chooser->timer1->isActive());
        chooser->timerTick();
        QVERIFY(chooser->label1[17]->isVisible());
        QVERIFY(!chooser->timer1->isActive());
        // A tick after the last label must change nothing: a counter that went on to 19 would
        // point past the labels.
        chooser->timerTick();
        QCOMPARE(chooser->marksShown(), 18);
        chooser->close();
        // 3200 twips right and 2800 down at 96 dots per inch.
        QCOMPARE(ui::Creamenu::placement(QPoint(10, 20), 96, 96), QPoint(10 + 213, 20 + 187));
        // There are 1440 twips to an inch, so 3200 * 144 / 1440 is exactly 320. At 96 dots the
        // results are 213.33 and 186.67, and the expected 213 and 187 show that they are rounded
        // to the nearest pixel, not cut.
        QCOMPARE(ui::Creamenu::placement(QPoint(0, 0), 144, 144), QPoint(320, 280));
    }

    // Each case goes through the whole path: choose a kind, enter bets, name the peña, pick a day
    // and save. The file must then hold the earlier records plus exactly one expected record,
    // compared field by field.
    void newPenasAreWrittenAsTheyWereEntered()
    {
        struct Case
        {
            const char* what;
            int kind;  // chooser option
            int place; // list place
            // Each inner list is one stored line. For the reduced kind that is the set of chosen
            // numbers, not a bet; the bets come from the table.
            std::vector<std::vector<std::int16_t>> clicks;
            int randoms;  // presses of "Aleatorio" after the clicks
            QString name; // typed
            int day;      // option index, -1 leaves "Semanal"
            // A function and not a ready record, because random bets are known only while the case
            // runs.
            std::function<storage::PenaRecord(const std::vector<std::vector<std::int16_t>>&)>
                expected; // from the stored bets
        };
        // Deliberately out of order, with 33 first. The multiples take the first numbers of the
        // list, so place 2, with 5 numbers, clicks 33, 3, 9, 14, 20 and must store 3, 9, 14, 20,
        // 33.
        const std::vector<std::int16_t> numbers = {33, 3, 9, 14, 20, 27, 38, 41, 44, 46, 49};
        std::vector<Case> cases = {
            {"simple by clicks",
             1,
             -1,
             {{5, 12, 23, 34, 41, 49}, {49, 1, 2, 3, 4, 10}},
             0,
             QStringLiteral("peña del bar"),
             0,
             [](const auto& bets) { return newPena("PEÑA DEL BAR", "Lunes", 2, bets); }},
            {"simple at random",
             1,
             -1,
             {},
             2,
             QStringLiteral("azar"),
             -1,
             [](const auto& bets) { return newPena("AZAR", "Todos", 2, bets); }},
            {"reduced over chosen numbers",
             2,
             2,
             {{40, 5, 35, 10, 30, 15, 25, 20}},
             0,
             QStringLiteral("red"),
             6,
             [](const auto& bets) {
                 // bets[0] holds the eight chosen numbers sorted, 5 to 40, although they were
                 // clicked from 40 down. Position 1 is thus 5, not the first number clicked.
                 return reducedPena("RED", "Sábado", 4, 8, 4, kTable2, bets[0]);
             }},
            {"reduced at random",
             2,
             0,
             {},
             1,
             QStringLiteral("azar red"),
             2,
             [](const auto& bets) {
                 return reducedPena("AZAR RED", "Todos", 3, 7, 5, kTable0, bets[0]);
             }},
        };
        // The lambda below copies `place`, since it runs in the later loop, when this variable no
        // longer exists.
        for (int place = 0; place < 6; ++place) {
            const int count = creation::numbersPerBet(place + 1);
            cases.push_back({"multiple",
                             0,
                             place,
                             {std::vector<std::int16_t>(numbers.begin(), numbers.begin() + count)},
                             0,
                             QStringLiteral("múltiple"),
                             7,
                             [place](const auto& bets) {
                                 return newPena("MÚLTIPLE", "Domingo", 501 + place, bets);
                             }});
        }
        for (const Case& c : cases) {
            // The bytes get a name of their own because `what` only points into them; a temporary
            // would be gone before the first check used it.
            const QByteArray whatBytes = QByteArray(c.what) + " " + QByteArray::number(c.kind) +
                                         "/" + QByteArray::number(c.place);
            const char* what = whatBytes.constData();
            Folder f;
            session::Session& s = f.open();
            const std::vector<storage::PenaRecord> before = f.penas();
            QPointer<ui::Crea> crea = choose(f, c.kind, c.place);
            QVERIFY2(crea != nullptr, what);
            crea->setRandomSeed(1234);
            // Repeats the editor's draws: both generators start from 1234 and must be asked for
            // the same bets in the same order. The seed is set before the first press, and one
            // extra draw on either side would make all later bets differ.
            creation::RandomNumbers random(1234);
            std::vector<std::vector<std::int16_t>> stored;
            for (const auto& bet : c.clicks) {
                clickAll(crea, bet);
                stored.push_back(sorted(bet));
            }
            // Runs after the clicks so that `stored` has the order of the editor's list.
            // numbersPerBet() gives 6 for a simple bet and 7 for the reduced system at place 0.
            for (int r = 0; r < c.randoms; ++r) {
                crea->command3->click();
                stored.push_back(
                    sorted(creation::randomBet(random, crea->editor().numbersPerBet())));
            }
            // A multiple names itself as it does everywhere else.
            QCOMPARE(crea->label3->text(), c.kind == 0 ? qs(domain::betCountText(501 + c.place))
                                                       : QString::number(stored.size()));
            QStringList expectedLines;
            for (const auto& bet : stored) {
                expectedLines << qs(creation::betLine(bet));
            }
            QCOMPARE(listLines(crea), expectedLines);
            // Typed in lower case and expected in capitals, accents included: "peña del bar" is
            // stored as "PEÑA DEL BAR".
            typeName(crea, c.name);
            if (c.day >= 0) {
                crea->option[static_cast<std::size_t>(c.day)]->click();
            }
            QVERIFY2(f.penas() == before, what); // nothing written before "Grabar"
            QVERIFY2(crea->command1->isEnabled(), what);
            int saved = 0;
            connect(crea, &ui::Crea::penaSaved, this, [&saved] { ++saved; });
            crea->command1->click();
            QVERIFY2(f.dialogs.shown.empty(), what);
            QCOMPARE(saved, 1);
            // Built from the records read before the save, so the comparison also proves that
            // saving adds at the end and leaves earlier records alone.
            std::vector<storage::PenaRecord> after = before;
            after.push_back(c.expected(stored));
            const std::vector<storage::PenaRecord> penas = f.penas();
            QCOMPARE(penas.size(), after.size());
            QVERIFY2(penas == after, what);
            // The next record to write is one past the last: after the first save the file holds
            // one peña and this is 2. A stale value would aim the next save at an existing record.
            QCOMPARE(s.nextPenaRecord, static_cast<int>(after.size()) + 1);
            QCOMPARE(s.penasChanged, 1);
            // The window stays open for the next peña of the same kind, empty.
            QVERIFY(crea->isVisible());
            QCOMPARE(crea->text1->text(), QString());
            QCOMPARE(crea->listView5->count(), 0);
            QVERIFY(!crea->command1->isEnabled());
            // The play day stays for the next peña.
            QVERIFY2(crea->option[static_cast<std::size_t>(c.day < 0 ? 2 : c.day)]->isChecked(),
                     what);
            crea->forceClose();
        }
        // The reduced bets keep the order of the fields on the table's line.
        Folder f;
        f.open();
        QPointer<ui::Crea> crea = choose(f, 2, 2);
        clickAll(crea, {5, 10, 15, 20, 25, 30, 35, 40});
        typeName(crea, QStringLiteral("orden"));
        crea->command1->click();
        const storage::PenaRecord p = f.penas().at(0);
        // The row 7, 8, 1, 2, 3, 4 over 5 to 40 gives 35, 40, 5, 10, 15, 20. Only the first six
        // places are taken, as the rest of the entry is unused.
        QCOMPARE(std::vector<std::int16_t>(p.Apuestas[1].begin(), p.Apuestas[1].begin() + 6),
                 (std::vector<std::int16_t>{35, 40, 5, 10, 15, 20}));
        crea->forceClose();
    }

    void keyboardMarksCellsAndEnterSaves()
    {
        Folder f;
        f.open();
        QPointer<ui::Crea> crea = choose(f, 1);
        typeName(crea, QStringLiteral("teclado"));
        crea->picture1->setFocus();
        QTest::keyClick(crea->picture1, Qt::Key_Home);
        // Home gives a known starting cell. From there the grid runs down its columns, ten numbers
        // in each: Right adds 10 to the number and Down adds 1.
        QCOMPARE(crea->picture1->currentCell(), 0);
        QTest::keyClick(crea->picture1, Qt::Key_Space); // 1
        QTest::keyClick(crea->picture1, Qt::Key_Right); // 11
        QTest::keyClick(crea->picture1, Qt::Key_Space);
        QTest::keyClick(crea->picture1, Qt::Key_Down); // 12
        QTest::keyClick(crea->picture1, Qt::Key_Space);
        QTest::keyClick(crea->picture1, Qt::Key_Right); // 22
        QTest::keyClick(crea->picture1, Qt::Key_Space);
        QTest::keyClick(crea->picture1, Qt::Key_Right); // 32
        QTest::keyClick(crea->picture1, Qt::Key_Space);
        // isMarked() takes a cell, so 31 is the number 32. Five numbers are marked at this point:
        // 1, 11, 12, 22 and 32.
        QVERIFY(crea->picture1->isMarked(31));
        // No save while the bet is incomplete.
        QTest::keyClick(crea->picture1, Qt::Key_Return);
        // Enter on an incomplete bet is ignored without a message, unlike a save without a name,
        // which shows one.
        QVERIFY(f.penas().empty());
        QVERIFY(f.dialogs.shown.empty());
        QTest::keyClick(crea->picture1, Qt::Key_Space); // 32 again: unmarked
        QVERIFY(!crea->picture1->isMarked(31));
        QTest::keyClick(crea->picture1, Qt::Key_Right); // 42
        QTest::keyClick(crea->picture1, Qt::Key_Space);
        QTest::keyClick(crea->picture1, Qt::Key_Left); // 32
        // The sixth number is 32, marked after 42, so the line below also shows that the bet is
        // sorted and not listed in the order of the keys.
        QTest::keyClick(crea->picture1, Qt::Key_Space);
        QCOMPARE(listLines(crea), QStringList{QStringLiteral(" 1-11-12-22-32-42")});
        QTest::keyClick(crea->picture1, Qt::Key_Return);
        QCOMPARE(f.penas(),
                 (std::vector{newPena("TECLADO", "Todos", 1, {{1, 11, 12, 22, 32, 42}})}));
        crea->forceClose();
    }

    // Each case brings the editor to a state without any message, performs one action, and expects
    // exactly one message, an unchanged file and a window that is still open.
    void refusalsShowTheirMessageAndWriteNothing()
    {
        struct Case
        {
            const char* what;
            // Run before open(), because the session reads its data files there and would not have
            // the case's records otherwise.
            std::function<void(Folder&)> files; // before the session opens
            std::function<QPointer<ui::Crea>(Folder&)> open;
            std::function<void(ui::Crea*)> act; // the refused action
            session::Message expected;
            QString nameAfter; // the name box afterwards (null: not checked)
        };
        auto simpleWithBet = [](Folder& f) {
            QPointer<ui::Crea> crea = choose(f, 1);
            clickAll(crea, {1, 2, 3, 4, 5, 6});
            return crea;
        };
        auto named = [simpleWithBet](Folder& f) {
            QPointer<ui::Crea> crea = simpleWithBet(f);
            typeName(crea, QStringLiteral("nombre"));
            return crea;
        };
        auto editing = [](Folder& f) { return openEditing(f, 1); };
        // A new simple peña filled up with 205 bets at random.
        auto fullSimple = [](Folder& f) {
            // 205 is the most bets a peña can hold. The bets are random because only their count
            // matters, and one more by either route must be refused.
            QPointer<ui::Crea> crea = choose(f, 1);
            for (int i = 0; i < 205; ++i) {
                crea->command3->click();
            }
            return crea;
        };
        auto noFiles = [](Folder&) {};
        auto reducedFile = [](Folder& f) {
            f.dir.write("kaliapu.dat", storage::encodePena(storedReducedPena()));
        };
        auto multipleFile = [](Folder& f) {
            f.dir.write("kaliapu.dat",
                        storage::encodePena(makeMultiplePena("M", 502, {1, 2, 3, 4, 5, 6, 7, 8},
                                                             "Todos", kToday - 1)));
        };
        auto oneBetFile = [](Folder& f) {
            f.dir.write("kaliapu.dat", storage::encodePena(makeSimplePena(
                                           "Una", {{1, 2, 3, 4, 5, 6}}, "Todos", kToday - 1)));
        };
        auto fullFile = [](Folder& f) {
            // The same bet 205 times is enough, since the limit counts bets and does not compare
            // them.
            std::vector<std::array<std::int16_t, 6>> bets(205, {1, 2, 3, 4, 5, 6});
            f.dir.write("kaliapu.dat",
                        storage::encodePena(makeSimplePena("Llena", bets, "Todos", kToday - 1)));
        };
        // Works on the files whose first bet is 1 to 6: it leaves 5 of 6 numbers marked, the two
        // figures that the incomplete-bet messages expect.
        auto unmarkOne = [](ui::Crea* crea) { click(crea, 1); };

        const std::vector<Case> cases = {
            {"empty name",
             noFiles,
             simpleWithBet,
             [](ui::Crea* c) { c->command1->click(); },
             creation::emptyNameMessage(),
             {}},
            {"click after an empty name",
             noFiles,
             [simpleWithBet](Folder& f) {
                 QPointer<ui::Crea> crea = simpleWithBet(f);
                 crea->command1->click();
                 // The setup itself causes a message. It is cleared so that the loop finds no
                 // dialog before the action and then counts only the one the click brings.
                 f.dialogs.shown.clear();
                 return crea;
             },
             [](ui::Crea* c) { click(c, 20); },
             creation::nameOnlyMessage(),
             {}},
            {"reduced system full",
             noFiles,
             [](Folder& f) {
                 // Place 0 is the table for 7 numbers, so these clicks complete the system and the
                 // click on 8 is one too many. The message names that 7.
                 QPointer<ui::Crea> crea = choose(f, 2, 0);
                 clickAll(crea, {1, 2, 3, 4, 5, 6, 7});
                 return crea;
             },
             [](ui::Crea* c) { click(c, 8); },
             creation::reducedFullMessage(7),
             {}},
            {"multiple stored",
             noFiles,
             [](Folder& f) {
                 QPointer<ui::Crea> crea = choose(f, 0, 1);
                 clickAll(crea, {1, 2, 3, 4, 5, 6, 7, 8});
                 return crea;
             },
             [](ui::Crea* c) { click(c, 9); },
             creation::multipleFullMessage(),
             {}},
            {"205 simple bets, a click",
             noFiles,
             fullSimple,
             [](ui::Crea* c) { click(c, 9); },
             creation::maxBetsMessage(205),
             {}},
            {"205 simple bets, Aleatorio",
             noFiles,
             fullSimple,
             [](ui::Crea* c) { c->command3->click(); },
             creation::maxBetsMessage(205),
             {}},
            {"first peña dated tomorrow",
             [](Folder& f) {
                 // The new peña would be dated today, earlier than the first one in the file, and
                 // this is refused to keep the file in order of date.
                 f.dir.write("kaliapu.dat",
                             storage::encodePena(makeSimplePena("Futura", {{1, 2, 3, 4, 5, 6}},
                                                                "Todos", kToday + 1)));
             },
             named,
             [](ui::Crea* c) { c->command1->click(); },
             creation::olderThanFirstPenaMessage(),
             {}},
            {"draw dated tomorrow",
             [](Folder& f) {
                 f.dir.write("kalinume.dat", testing::encodeArchive(
                                                 {makeDraw(kToday + 1, {1, 2, 3, 4, 5, 6, 7, 1})}));
             },
             named,
             [](ui::Crea* c) { c->command1->click(); },
             creation::drawAfterTodayMessage(),
             {}},
            {"name of 21 letters", noFiles, simpleWithBet,
             [](ui::Crea* c) { typeName(c, QStringLiteral("abcdefghijklmnopqrstu")); },
             creation::nameTooLongMessage(), QStringLiteral("AYYYYYY!!")},
            {"name with a character outside Windows-1252", noFiles, named,
             [](ui::Crea* c) { typeText(c->text1, QStringLiteral("Ω")); },
             creation::nameCharacterMessage("Ω"), QStringLiteral("NOMBRE")},
            // Editing mode.
            {"another bet while incomplete",
             reducedFile,
             editing,
             [unmarkOne](ui::Crea* c) {
                 unmarkOne(c);
                 // Scrolling would show bet 2 and drop the five numbers still marked, so the move
                 // is refused until bet 1 is complete again.
                 c->hScroll1->setValue(2);
             },
             creation::incompleteBetMessage(5, 6),
             {}},
            {"adding to a multiple bet",
             multipleFile,
             editing,
             [](ui::Crea* c) { c->command4->click(); },
             creation::multipleAddMessage(),
             {}},
            {"adding past 205 bets",
             fullFile,
             [](Folder& f) {
                 QPointer<ui::Crea> crea = openEditing(f, 1);
                 // A bet can be added only from the last one; elsewhere the button is disabled and
                 // the click would do nothing, so no message would appear.
                 crea->hScroll1->setValue(205);
                 return crea;
             },
             [](ui::Crea* c) { c->command4->click(); },
             creation::maxBetsMessage(205),
             {}},
            {"adding while incomplete",
             oneBetFile,
             editing,
             [unmarkOne](ui::Crea* c) {
                 // With a single bet in the file the first bet is also the last, so the button is
                 // enabled without scrolling.
                 unmarkOne(c);
                 c->command4->click();
             },
             creation::completeBetMessage(5),
             {}},
            {"removing the only bet",
             oneBetFile,
             editing,
             [](ui::Crea* c) { c->command5->click(); },
             creation::lastBetMessage(),
             {}},
            {"removing a multiple bet",
             multipleFile,
             editing,
             [](ui::Crea* c) { c->command5->click(); },
             creation::lastBetMessage(),
             {}},
            {"closing while incomplete",
             reducedFile,
             editing,
             [unmarkOne](ui::Crea* c) {
                 unmarkOne(c);
                 // Uses close(), the path a user takes, because forceClose() would skip the
                 // refusal under test.
                 c->close();
             },
             creation::rectifyBetMessage(5, 6),
             {}},
        };
        for (const Case& c : cases) {
            Folder f;
            c.files(f);
            f.open();
            QPointer<ui::Crea> crea = c.open(f);
            QVERIFY2(crea != nullptr, c.what);
            QVERIFY2(f.dialogs.shown.empty(), c.what);
            // Read after the editor is set up and right before the action, so only what the action
            // itself writes can make a difference.
            const std::vector<std::uint8_t> before = f.bytes();
            c.act(crea);
            QVERIFY2(f.dialogs.shown.size() == 1, c.what);
            QVERIFY2(f.dialogs.shown.back() == c.expected, c.what);
            QVERIFY2(f.bytes() == before, c.what);
            QVERIFY2(crea != nullptr && crea->isVisible(), c.what);
            // Null and empty are different here: a case could expect an empty box and still be
            // checked.
            if (!c.nameAfter.isNull()) {
                QCOMPARE(crea->text1->text(), c.nameAfter);
            }
            crea->forceClose();
        }
    }

    // A save refused for lack of a name makes the editor turn away further numbers. Deleting the
    // last bet has to lift that state too, not only typing a name, or the grid would stay blocked
    // with an empty list.
    void emptyingTheListAfterAnEmptyNameLetsNumbersIn()
    {
        Folder f;
        f.open();
        QPointer<ui::Crea> crea = choose(f, 1);
        clickAll(crea, {1, 2, 3, 4, 5, 6});
        crea->command1->click();
        QCOMPARE(f.dialogs.shown.back(), creation::emptyNameMessage());
        click(crea, 7);
        QCOMPARE(f.dialogs.shown.back(), creation::nameOnlyMessage());
        crea->command2->click(); // "Borrar": no bet left
        QCOMPARE(crea->label3->text(), QStringLiteral("0"));
        QVERIFY(crea->command3->isEnabled());
        // The two earlier messages stay in the list, so the test compares counts: six accepted
        // clicks must add none.
        const std::size_t shown = f.dialogs.shown.size();
        clickAll(crea, {7, 8, 9, 10, 11, 12});
        QCOMPARE(f.dialogs.shown.size(), shown);
        QCOMPARE(listLines(crea), QStringList{QStringLiteral(" 7- 8- 9-10-11-12")});
        crea->forceClose();
    }

    void unusableTablesAreRefusedBeforeAnyNumber()
    {
        // The places of the two tables that cannot make a peña. The refusal comes when the entry
        // is picked, so no editor opens and the user does not enter numbers in vain.
        for (int place : {1, 3}) {
            Folder f;
            f.open();
            QPointer<ui::Crea> crea = choose(f, 2, place);
            QVERIFY(crea == nullptr);
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QCOMPARE(qs(f.dialogs.shown[0].title), QStringLiteral("Error"));
            QVERIFY(
                qs(f.dialogs.shown[0].text).contains(QStringLiteral("No se puede crear una peña")));
            QVERIFY(f.bytes().empty());
        }
    }

    void aFailedWriteKeepsTheFileAndTheWindow()
    {
        Folder f;
        f.dir.write("kaliapu.dat", storage::encodePena(makeSimplePena("Vieja", {{1, 2, 3, 4, 5, 6}},
                                                                      "Todos", kToday - 1)));
        f.open();
        // A folder in the way of the temporary file makes the rewrite fail.
        std::filesystem::create_directory(f.dir / "kaliapu.tmp");
        // Taken after open() and before the attempt, so it is the exact content that the failed
        // rewrite must leave behind.
        const std::vector<std::uint8_t> before = f.bytes();
        QPointer<ui::Crea> crea = choose(f, 1);
        clickAll(crea, {7, 8, 9, 10, 11, 12});
        typeName(crea, QStringLiteral("nueva"));
        crea->command1->click();
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(qs(f.dialogs.shown[0].title), QStringLiteral("Error de escritura"));
        QCOMPARE(f.bytes(), before);
        QVERIFY(crea->isVisible());
        // A successful save empties the list and the name. A failed one must not, or the user
        // would have to enter everything again to retry.
        QCOMPARE(listLines(crea), QStringList{QStringLiteral(" 7- 8- 9-10-11-12")});
        QCOMPARE(crea->text1->text(), QStringLiteral("NUEVA"));
        // Once the way is clear the same bets are saved.
        std::filesystem::remove(f.dir / "kaliapu.tmp");
        crea->command1->click();
        QCOMPARE(f.penas().size(), std::size_t{2});
        QCOMPARE(f.penas()[1], newPena("NUEVA", "Todos", 1, {{7, 8, 9, 10, 11, 12}}));
        crea->forceClose();
    }

    void prefilledEditorSavesTheRankedNumbersAndCloses()
    {
        Folder f;
        session::Session& s = f.open();
        // Ranked by frequency and not sorted, with 17 first. The saved record is compared with the
        // sorted bet, so the order of the ranking must not reach the file.
        const std::array<std::int16_t, 10> ranked = {17, 3, 44, 9, 28, 31, 12, 40, 1, 49};
        std::copy(ranked.begin(), ranked.end(), s.ranking.rankedNumbers.begin());
        // Set together with the type before the window opens: the editor then takes its numbers
        // from the session's ranking and stores them as a bet at once, without a click.
        s.editorPrefilled = 1;
        s.newPenaType = 5; // 10 numbers
        QPointer<ui::Crea> crea = ui::Crea::openWindow(s, f.dialogs, nullptr);
        QVERIFY(crea != nullptr);
        QVERIFY(!crea->command3->isEnabled()); // a prefilled multiple takes no random set
        const std::vector<std::int16_t> bet(ranked.begin(), ranked.end());
        QCOMPARE(listLines(crea), QStringList{qs(creation::betLine(bet))});
        // Ten numbers contain 10 * 9 * 8 * 7 / 24 = 210 different bets of six, while the record
        // still counts as one multiple.
        QCOMPARE(crea->label3->text(), QStringLiteral("1 múltiple de 10 números (210 apuestas)"));
        typeName(crea, QStringLiteral("asistente"));
        crea->command1->click();
        // This editor closes itself after saving, unlike one opened from the chooser, which stays
        // open for the next peña.
        QTRY_VERIFY(crea == nullptr);
        QCOMPARE(f.penas(), (std::vector{newPena("ASISTENTE", "Todos", 505, {sorted(bet)})}));
    }

    // Follows one editor through a series of changes. `expected` is a running copy of the record,
    // changed by hand along with the window, so the steps build on each other and their order
    // matters.
    void editingWritesEveryChangeAtOnce()
    {
        Folder f;
        const storage::PenaRecord original = storedReducedPena();
        const storage::PenaRecord other =
            makeSimplePena("Otra", {{11, 12, 13, 14, 15, 16}}, "Lunes", kToday - 40);
        // The second record is there to prove that edits rewrite only record 1; each step compares
        // both.
        f.dir.write("kaliapu.dat", storage::encodePenas(std::vector{original, other}));
        session::Session& s = f.open();
        QPointer<ui::Crea> crea = openEditing(f, 1);
        QVERIFY(crea != nullptr);
        // Used only by the random bet near the end. Its prediction assumes that it is the first
        // draw in this window, so a random press added earlier would need a matching draw there.
        crea->setRandomSeed(77);
        int edits = 0;
        connect(crea, &ui::Crea::penaEdited, this, [&edits] { ++edits; });

        // What editing mode shows.
        QVERIFY(crea->label7->isVisible());
        QVERIFY(crea->label6->isVisible());
        QVERIFY(!crea->command1->isVisible());
        QVERIFY(!crea->command2->isVisible());
        QVERIFY(!crea->label3->isVisible());
        QCOMPARE(crea->text1->text(), QStringLiteral("Reducida"));
        QVERIFY(crea->option[1]->isChecked()); // "Martes"
        QCOMPARE(crea->hScroll1->maximum(), 3);
        QCOMPARE(crea->text2->text(), QStringLiteral("1"));
        QCOMPARE(listLines(crea), QStringList{QStringLiteral(" 1- 2- 3- 4- 5- 6")});
        QVERIFY(!crea->command4->isEnabled()); // only on the last bet
        // Filling in the boxes while the editor opens must not count as an edit: the records are
        // still those written above.
        QCOMPARE(f.penas(), (std::vector{padded(original), padded(other)}));

        storage::PenaRecord expected = padded(original);
        // QVERIFY2 returns from this lambda only, so a failed step is recorded but the test goes
        // on. Later failures may then be mere consequences of the first.
        const auto step = [&](const char* what) {
            QVERIFY2(f.penas() == (std::vector{expected, padded(other)}), what);
            QVERIFY2(f.dialogs.shown.empty(), what);
        };

        // Replace 6 by 9 in bet 1: nothing is written until the sixth number is marked again.
        click(crea, 6);
        step("one number unmarked");
        click(crea, 9);
        expected.Apuestas[0] = {1, 2, 3, 4, 5, 9};
        // Only this field is cleared. RedGarantia and RedElegidos keep their values in the
        // expected record, so zero here is what marks the peña as no longer reduced.
        expected.RedNumeros = 0; // no longer the reduced system
        step("bet 1 changed");
        QCOMPARE(listLines(crea), QStringList{QStringLiteral(" 1- 2- 3- 4- 5- 9")});

        // Add a bet after the last one.
        crea->hScroll1->setValue(3);
        QCOMPARE(crea->text2->text(), QStringLiteral("3"));
        // Cell 41 is the number 42, the last of bet 3, which shows that the grid followed the
        // scroll bar.
        QVERIFY(crea->picture1->isMarked(41));
        crea->command4->click();
        QCOMPARE(crea->hScroll1->value(), 4);
        // The new bet exists only in the window for now. The file keeps its count of 3 until the
        // sixth number is marked, so an abandoned bet leaves no trace on disk.
        QCOMPARE(crea->editor().markedCount(), 0);
        step("empty bet added, not yet written");
        clickAll(crea, {45, 46, 47, 48, 49});
        step("new bet incomplete");
        click(crea, 44);
        expected.NumApuestas = 4;
        // 44 was clicked last but comes first, since the bet is sorted before it is written.
        expected.Apuestas[3] = {44, 45, 46, 47, 48, 49};
        step("new bet written");

        // Remove bet 2: bets 3 and 4 move down.
        crea->hScroll1->setValue(2);
        crea->command5->click();
        expected.NumApuestas = 3;
        expected.Apuestas[1] = original.Apuestas[2];
        expected.Apuestas[2] = {44, 45, 46, 47, 48, 49};
        // The entry left free at the end must be zeroed. Otherwise the old fourth bet would remain
        // in the record beyond its count.
        expected.Apuestas[3] = {};
        step("bet 2 removed");
        // After a removal the editor shows the first bet, so the random bet further down replaces
        // entry 0.
        QCOMPARE(crea->hScroll1->value(), 1);
        QCOMPARE(crea->hScroll1->maximum(), 3);

        // Rename: each change is written.
        typeName(crea, QStringLiteral("nuevo"));
        // The first letter replaces the selected name, and each of the five is written as it
        // comes. Only the final result is compared here.
        expected.Nombre = padTo("NUEVO", 20);
        step("renamed");
        QCOMPARE(crea->text1->text(), QStringLiteral("NUEVO"));

        // Play day.
        crea->option[5]->click();
        expected.Diasajugar = padTo("Jueves", 15);
        step("play day");

        // A random bet replaces the shown one and is written.
        crea->command3->click();
        // A fresh generator with the editor's seed gives the same first bet as the button did.
        creation::RandomNumbers random(77);
        const auto bet = sorted(creation::randomBet(random, 6));
        std::copy(bet.begin(), bet.end(), expected.Apuestas[0].begin());
        step("random bet");
        // A loose lower bound: the five letters of the name alone reach 5, and the bets and the
        // day add to it.
        QVERIFY(edits > 5);
        // Still 1 after all these edits: it is a flag that something changed, not a count.
        QCOMPARE(s.penasChanged, 1);

        // Dia1, Dia2 and the prize counters never changed.
        const storage::PenaRecord now = f.penas()[0];
        QCOMPARE(now.Dia1, original.Dia1);
        QCOMPARE(now.Dia2, original.Dia2);
        QVERIFY(now.Premios == original.Premios);

        // Closing with the bet complete writes nothing more.
        const auto before = f.bytes();
        // A plain close(), so the check for an incomplete bet runs and has to let the complete one
        // through.
        crea->close();
        QTRY_VERIFY(crea == nullptr);
        QCOMPARE(f.bytes(), before);
        QCOMPARE(s.betsEntered, 0);
    }

    void editingAMultipleBetKeepsItsCode()
    {
        Folder f;
        const storage::PenaRecord original = makeMultiplePena(
            "Diez", 505, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, "Todos", kToday - 3);
        f.dir.write("kaliapu.dat", storage::encodePena(original));
        f.open();
        QPointer<ui::Crea> crea = openEditing(f, 1);
        QCOMPARE(crea->label4->text(), QStringLiteral("INTRODUZCA EL NOMBRE Y 10 NÚMEROS:"));
        // A multiple has one bet, so the scroll bar has nowhere to go, even though NumApuestas
        // holds 505.
        QCOMPARE(crea->hScroll1->maximum(), 1);
        QVERIFY(!crea->command3->isEnabled());
        click(crea, 33); // an eleventh number does nothing
        QVERIFY(!crea->picture1->isMarked(32));
        // Unmarking 20 leaves nine numbers and makes room; marking 33 completes the ten, and the
        // bet is written. NumApuestas is not touched in `expected`, so the code 505 must survive
        // the rewrite.
        click(crea, 20);
        click(crea, 33);
        storage::PenaRecord expected = padded(original);
        expected.Apuestas[0] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 33};
        QCOMPARE(f.penas(), std::vector{expected});
        QVERIFY(f.dialogs.shown.empty());
        crea->close();
        QTRY_VERIFY(crea == nullptr);
    }

    // Reduced systems of 13 to 20 numbers: the whole line of the chosen numbers shows, with no
    // scrolling sideways.
    void theBetListShowsWholeLinesOfLargeSystems()
    {
        for (const int n : {13, 16, 20}) {
            Folder f;
            // Replaces the tables written by the constructor, so it has to come before open(). The
            // file then has a single table, which is list place 0.
            f.dir.write("tablas.bin",
                        std::to_string(n) + "\r\n5 aciertos\r\n1\r\n010203040506\r\n");
            f.open();
            QPointer<ui::Crea> crea = choose(f, 2, 0);
            QVERIFY(crea != nullptr);
            std::vector<std::int16_t> numbers;
            for (int k = 0; k < n; ++k) {
                // Clicks from 49 down. Even with 20 numbers the lowest is 30, so every number has
                // two digits.
                numbers.push_back(static_cast<std::int16_t>(49 - k));
            }
            clickAll(crea, numbers);
            QCOMPARE(crea->listView5->count(), 1);
            const QString line = crea->listView5->item(0)->text();
            QCOMPARE(line, qs(creation::betLine(sorted(numbers))));
            QTRY_VERIFY(crea->listView5->isVisible());
            // The width of the viewport and the range of the scroll bar are settled only once the
            // pending layout events have run; measured earlier, they could be those of an
            // unfinished window.
            QApplication::processEvents();
            const QString what = QStringLiteral("%1 números").arg(n);
            QVERIFY2(crea->listView5->horizontalScrollBar()->maximum() == 0, qPrintable(what));
            // Measures the text itself as well, so a line that is cut off with no scroll range
            // would still fail.
            QVERIFY2(crea->listView5->fontMetrics().horizontalAdvance(line) <
                         crea->listView5->viewport()->width(),
                     qPrintable(what));
            // With KALIBET_SCREENSHOTS set to a folder, a picture for a person to look at.
            const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS");
            if (!folder.isEmpty()) {
                QVERIFY(crea->grab().save(
                    QDir(folder).filePath(QStringLiteral("crea-reducida-%1.png").arg(n))));
            }
            crea->forceClose();
        }
    }

    void aNewPenaIsCheckedAgainstTheNewestDraw()
    {
        testing::UiFixture fixture(kToday);
        // Two draws, so the test can tell which one was used: the bet below shares no number with
        // yesterday's and three with today's.
        fixture.writeDraws({makeDraw(kToday - 1, {1, 2, 3, 4, 5, 6, 7, 1}),
                            makeDraw(kToday, {10, 11, 12, 13, 14, 15, 16, 2})});
        ui::Principal& w = fixture.window();
        QVERIFY(w.startup());
        session::Session& s = w.session();
        QPointer<ui::Creamenu> chooser = ui::Creamenu::open(s, fixture.dialogs, &w);
        QPointer<ui::Crea> crea;
        connect(chooser, &ui::Creamenu::editorOpened, this,
                [&crea](ui::Crea* editor) { crea = editor; });
        chooser->option1[1]->click();
        QVERIFY(crea != nullptr);
        clickAll(crea, {10, 11, 12, 40, 41, 42}); // three hits in today's draw
        typeName(crea, QStringLiteral("nueva"));
        crea->command1->click();
        // The flag set by the save is what tells the refresh below that the peñas have to be read
        // again.
        QCOMPARE(s.penasChanged, 1);
        // What the main window runs when it becomes active again.
        crea->forceClose();
        // Called directly, so the test does not depend on the platform activating the window. It
        // checks the new peña against the draws and fills the list again.
        w.activationRefresh();
        QComboBox* combo = w.general()->combo2;
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            // Stored names are padded with spaces, so each entry is trimmed before the comparison.
            items << combo->itemText(i).trimmed();
        }
        QVERIFY(items.contains(QStringLiteral("NUEVA")));
        const storage::PenaRecord p = fixture.readPenas().at(0);
        // The index is the number of hits: one bet with three of them puts 1 in place 3. The
        // record is read from disk, so the refresh must have saved the count and not only shown
        // it.
        QCOMPARE(p.Premios[3], std::int16_t{1}); // today's draw: 10, 11, 12
        QCOMPARE(p.Dia2, kToday);
        QCOMPARE(p.Dia1, kToday);
    }
};

KALIBET_UI_TEST_MAIN(CreaTests)
#include "crea_tests.moc"
