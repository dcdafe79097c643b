/*
 * Drives the program's main window and its General tab through a fixture and checks what the user
 * would see: list rows, colours, blinking, pictures, dialogs and printed PDFs. Every test builds
 * its own UiFixture, writes the same small set of draws and usually two peñas, starts the window,
 * then acts on widgets by clicks, synthetic events or direct calls. Expected rows and prize counts
 * all follow from those few draws and bets, so changing the shared data changes numbers in many
 * tests. The painting tests watch paint events across the application, while the printing tests
 * choose the outcome of a dialog beforehand through the fixture's dialogs.
 */
#include "actualizacion/transferpanel.h"
#include "general/blinkers.h"
#include "general/generaltab.h"
#include "lookhelpers.h"
#include "pdfreading.h"
#include "results/drawstatus.h"
#include "shell/principal.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "widgets/pictures.h"
#include "widgets/resultlistview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

using namespace kalibet;
using testing::cellColour;
using testing::cellText;
using testing::makeDraw;
using testing::makeMultiplePena;
using testing::makeSimplePena;
using testing::UiFixture;

namespace {

// A Sunday, two days after the newest of the three draws. The reminder test uses a later day
// instead.
const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 13);
// The first draw's day; the other draws are written as offsets from it, so kWed + 1 is Thursday
// and kWed + 2 is Friday.
const domain::DayCount kWed = domain::dayCountFromCivil(2026, 12, 9);
const QColor kRed(255, 0, 0);

// Oldest first, so the last record is the one the tests call the newest. Against the simple bets
// of twoPenas(), Friday gives 6 hits and 1 hit, Thursday gives 0 and 3, and Wednesday gives no
// prize: that empty day is what the prize filter has to drop.
std::vector<storage::DrawRecord> threeDraws()
{
    return {makeDraw(kWed, {44, 45, 46, 47, 48, 49, 1, 0}),
            makeDraw(kWed + 1, {1, 2, 3, 10, 20, 30, 40, 1}),
            makeDraw(kWed + 2, {5, 12, 23, 34, 41, 49, 7, 3})};
}

// "Uno" holds two simple bets and "Múltiple" one bet of seven numbers, five of which (5, 12, 23,
// 34, 41) came out on Friday. The newest draw therefore wins in both lists, which the alert tests
// rely on.
std::vector<storage::PenaRecord> twoPenas()
{
    // Earlier than all three draws, so none of them falls before the peñas' start and each can be
    // counted.
    const domain::DayCount dia1 = domain::dayCountFromCivil(2026, 12, 1);
    return {makeSimplePena("Uno", {{5, 12, 23, 34, 41, 49}, {1, 2, 3, 4, 5, 6}}, "Todos", dia1),
            makeMultiplePena("Múltiple", 501, {5, 12, 23, 34, 41, 44, 45}, "Todos", dia1)};
}

/// The main window over the three draws and the two peñas, started.
ui::Principal& startedWithDrawsAndPenas(UiFixture& f)
{
    // Both files must be written before startup(), because the prize counts and rows checked later
    // are already there when it returns.
    f.writeDraws(threeDraws());
    f.writePenas(twoPenas());
    ui::Principal& w = f.window();
    if (!w.startup()) {
        // QVERIFY cannot be used here: it leaves by a plain return, and this function has to
        // return a reference.
        qFatal("the main window did not start");
    }
    return w;
}

/// Every paint of a window's widgets, as regions of the window, while it lives.
class PaintWatch final : public QObject
{
public:
    // The filter sits on the application object, so paints of child widgets are seen too without a
    // filter on each one. The window is only pointed to, not owned, and must outlive the watch.
    explicit PaintWatch(QWidget* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    // Starts a new measurement while the filter stays installed. Call it just before the change to
    // be observed, or paints from earlier steps count against that change.
    void clear()
    {
        m_region = QRegion();
        m_widgets.clear();
        m_log.clear();
    }
    const QRegion& paintedInWindow() const { return m_region; }
    // Compares the pointer only, without following it, so a widget destroyed since its paint does
    // no harm here.
    bool painted(const QWidget* widget) const { return m_widgets.contains(widget); }
    QString describe() const { return m_log.join(QStringLiteral("; ")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Limits the record to this window's own widgets. The ancestor test also makes the mapTo()
        // below valid, since it needs m_window to be the widget itself or one of its parents.
        if (event->type() == QEvent::Paint && widget != nullptr &&
            (widget == m_window || m_window->isAncestorOf(widget))) {
            // A paint event gives its region in the widget's own coordinates. For a widget at
            // 10,20 in the window, a paint of 0,0 50x30 is recorded as 10,20 50x30, so regions
            // from different widgets can be added together.
            const QRegion region = static_cast<QPaintEvent*>(event)->region().translated(
                widget->mapTo(m_window, QPoint(0, 0)));
            m_region += region;
            m_widgets.insert(widget);
            const QRect r = region.boundingRect();
            // Keeps a readable line for failure messages, with the class name standing in for
            // widgets that have no object name.
            m_log << QStringLiteral("%1 %2,%3 %4x%5")
                         .arg(widget->objectName().isEmpty()
                                  ? QString::fromLatin1(widget->metaObject()->className())
                                  : widget->objectName())
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height());
        }
        // Returning true would swallow the event and the widget would not be painted.
        return false;
    }

private:
    QWidget* m_window;
    QRegion m_region;
    QSet<const QWidget*> m_widgets;
    QStringList m_log;
};

// Fills a name with spaces up to 20 characters, the width in which the lists and the selector show
// peña names: "Uno" gets 17 spaces. A longer name would come back without any padding.
QString padded(const QString& name)
{
    return name + QString(20 - name.size(), QLatin1Char(' '));
}

/// Whether a button's picture shows `caption` on its usual look or on the alert's red: the
/// columns of dark text pixels away from its edges span the caption's width, and the middle of
/// its top edge is red or not. Says what it saw in `seen`.
bool buttonShows(QPushButton* button, const QString& caption, bool red, QString& seen)
{
    // grab() renders the button into a pixmap in device pixels, hence the ratio: on a screen with
    // ratio 2 a 100 px button yields a 200 px image, and each distance below is scaled to match.
    const QImage look = button->grab().toImage();
    const qreal ratio = look.devicePixelRatio();
    const int margin = static_cast<int>(4 * ratio);
    // Start values that no pixel can produce. If no dark pixel is found, right stays below left
    // and the width counts as 0 instead of some negative number.
    int left = look.width();
    int right = -1;
    for (int y = margin; y < look.height() - margin; ++y) {
        for (int x = margin; x < look.width() - margin; ++x) {
            const QColor c = look.pixelColor(x, y);
            // All three channels must be dark. The alert's pure red has a red channel of 255, so
            // its background is not mistaken for text.
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // Back to logical pixels: with ratio 2, dark columns from 40 to 139 make 100 device pixels, or
    // 50 px, comparable with what the font metrics give.
    const int shown = right < left ? 0 : static_cast<int>((right - left + 1) / ratio);
    const int wanted = button->fontMetrics().tightBoundingRect(caption).width();
    // Three logical pixels down lies above the area scanned for text, so the caption cannot cover
    // the sampled point.
    const bool isRed = look.pixelColor(look.width() / 2, static_cast<int>(3 * ratio)) == kRed;
    seen = QStringLiteral("text %1 px wide for %2 px of \"%3\", %4")
               .arg(shown)
               .arg(wanted)
               .arg(caption, isRed ? QStringLiteral("red") : QStringLiteral("not red"));
    // The 3 px of slack absorb rounding and the soft edges of drawn letters. Only the width is
    // compared, not the letters, so the captions told apart this way need clearly different
    // widths.
    return std::abs(shown - wanted) <= 3 && isRed == red;
}

// A macro rather than a function, because on failure QVERIFY2 returns from the function it stands
// in and so ends the test itself, reporting the right line. The caption must be a string literal,
// as QStringLiteral requires, and the do/while makes the whole act as one statement.
#define VERIFY_BUTTON_SHOWS(button, caption, red)                                                  \
    do {                                                                                           \
        QString seen_;                                                                             \
        QVERIFY2(buttonShows(button, QStringLiteral(caption), red, seen_), qPrintable(seen_));     \
    } while (false)

/// The picture Image5 shows now, against the print button's picture in a state.
bool image5Shows(const ui::GeneralTab& g, ui::pictures::ButtonState state)
{
    const QSize size = g.image5->iconSize();
    // Compares pixels, not icon objects. Both pictures are made at the button's current icon size,
    // since images of different sizes are never equal.
    return g.image5->icon().pixmap(size).toImage() ==
           ui::pictures::printButton(state, size).toImage();
}

/// A pointer move (no button held) over `widget`.
void pointerOver(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // The enter event goes first, as it would with a real pointer. Both are sent synchronously, so
    // the widget has reacted by the time the function returns; the real cursor does not move.
    QEnterEvent enter(at, widget->mapToGlobal(at), widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

// QtTest runs each private slot as a test of its own, except those ending in _data, which supply
// rows to the test of the same name. No state lives in the class, so the tests do not depend on
// their order.
class GeneralTabTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startupShowsTheNewestDrawAndCountsItOnce()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();

        // Three stored draws give the slider its maximum of 3; its value is how many of the newest
        // draws are listed, 1 at the start.
        QCOMPARE(g->hScroll1->maximum(), 3);
        QCOMPARE(g->hScroll1->value(), 1);
        QCOMPARE(g->text3->text(), QStringLiteral("1"));
        QVERIFY(g->listView2->isVisibleTo(g));
        QVERIFY(!g->listView4->isVisibleTo(g));

        const auto& model = *g->simpleModel;
        QCOMPARE(model.columnCount(), 8);
        QCOMPARE(model.headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Comentario"));
        // One draw fills a block of five rows for this peña: row 0, the peña's heading in row 1,
        // the date in row 2 and its two bets in rows 3 and 4. Other tests count in these blocks.
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(cellText(model, 1, 7), QStringLiteral("PEÑA ") + padded(QStringLiteral("Uno")));
        QCOMPARE(cellColour(model, 1, 7), QColor(128, 0, 0));
        QCOMPARE(cellText(model, 2, 7), QStringLiteral("11/12/2026 Viernes"));
        QCOMPARE(cellColour(model, 2, 7), QColor(0, 128, 0));
        QCOMPARE(cellText(model, 3, 1), QStringLiteral("5"));
        QCOMPARE(cellColour(model, 3, 1), kRed);
        QCOMPARE(cellText(model, 3, 7), QStringLiteral("¡¡ Premio !! Has acertado 6 números."));
        QCOMPARE(cellColour(model, 3, 7), kRed);
        QCOMPARE(cellText(model, 4, 1), QStringLiteral("1"));
        // An invalid colour means the cell has none of its own: 1 did not come out on Friday. In
        // the same bet 5 did, so only column 5 of this row is red.
        QVERIFY(!cellColour(model, 4, 1).isValid());
        QCOMPARE(cellColour(model, 4, 5), kRed); // the 5 of 1-2-3-4-5-6
        QVERIFY(cellText(model, 4, 7).isEmpty());

        QVERIFY(g->multipleModel->rowCount() > 0);
        // Twelve columns for numbers and one for the comment, which is why the comment is column
        // 12 here but column 7 in the simple list.
        QCOMPARE(g->multipleModel->columnCount(), 13);
        QCOMPARE(cellText(*g->multipleModel, 1, 12),
                 QStringLiteral("PEÑA ") + padded(QStringLiteral("Múltiple")));

        // Every draw since the peña's start is counted once, though the list shows only the
        // newest: the 6 of Friday and the 3 (1-2-3) of Thursday.
        auto penas = f.readPenas();
        // Premios is indexed by the number of hits. The counts are read back through the fixture,
        // not taken from the window, so this also shows that they were saved.
        QCOMPARE(penas[0].Premios[6], std::int16_t{1});
        QCOMPARE(penas[0].Premios[3], std::int16_t{1});
        // The last counted day has moved up to Friday, the newest draw.
        QCOMPARE(penas[0].Dia2, kWed + 2);

        // Activation runs the scrutiny of the newest draw again: nothing more is counted.
        w.activationRefresh();
        penas = f.readPenas();
        QCOMPARE(penas[0].Premios[6], std::int16_t{1});
        QCOMPARE(penas[0].Premios[3], std::int16_t{1});
    }

    void onlyReturnsFromOwnWindowsRefreshOnActivation()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate); // the first activation
        QCOMPARE(w.session().activationCount, 1);
        // Moves the slider off its starting value as a marker: a refresh puts it back to 1, so a 3
        // that survives an activation shows that no refresh took place.
        w.general()->hScroll1->setValue(3);

        QCoreApplication::sendEvent(&w, &activate); // back from a message box or another program
        QCOMPARE(w.session().activationCount, 1);
        QCOMPARE(w.general()->hScroll1->value(), 3);

        // Marks the next activation as a return from an own window, and that alone makes the same
        // event refresh the tab.
        w.ownWindowClosed(); // back from one of the program's windows
        QCoreApplication::sendEvent(&w, &activate);
        QCOMPARE(w.session().activationCount, 2);
        QCOMPARE(w.general()->hScroll1->value(), 1);
        QCOMPARE(w.general()->simpleModel->rowCount(), 5);
    }

    void sliderAndPrizeFilterChangeTheRows()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();

        g->hScroll1->setValue(3);
        QCOMPARE(g->text3->text(), QStringLiteral("3"));
        // Three draws of five rows each. The newest block comes first, so Thursday's date is in
        // row 5 + 2 = 7.
        QCOMPARE(g->simpleModel->rowCount(), 15);
        QCOMPARE(cellText(*g->simpleModel, 7, 7), QStringLiteral("10/12/2026 Jueves"));
        // Thursday's 3 was counted at the start; showing it again counts nothing more.
        QCOMPARE(f.readPenas()[0].Premios[3], std::int16_t{1});

        QTest::mouseClick(g->check2, Qt::LeftButton);
        QVERIFY(g->check2->isChecked());
        // Only the winning bets remain; the draw without a prize loses its whole block.
        QCOMPARE(g->simpleModel->rowCount(), 8);
        QCOMPARE(cellText(*g->simpleModel, 3, 7),
                 QStringLiteral("¡¡ Premio !! Has acertado 6 números."));
        QCOMPARE(cellText(*g->simpleModel, 7, 7),
                 QStringLiteral("¡¡ Premio !! Has acertado 3 números."));
        QCOMPARE(cellColour(*g->simpleModel, 7, 7), QColor(0, 192, 0));
    }

    void selectorShowsOnePena()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();
        // One entry for all the peñas plus one for each of the two. Nothing is selected at first,
        // hence the index of -1.
        QCOMPARE(g->combo2->count(), 3);
        QCOMPARE(g->combo2->itemText(0), QStringLiteral("TODAS LAS PEÑAS"));
        QCOMPARE(g->combo2->itemText(1), padded(QStringLiteral("Uno")));
        QCOMPARE(g->combo2->currentIndex(), -1);
        QCOMPARE(g->label9[2]->text(), QStringLiteral("2"));

        g->combo2->setCurrentIndex(1);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex(),
        // so the test has to emit it after setting the index.
        Q_EMIT g->combo2->activated(1);
        QCOMPARE(g->simpleModel->rowCount(), 5);
        // "Uno" is a simple peña, so choosing it leaves the multiple list without rows.
        QCOMPARE(g->multipleModel->rowCount(), 0);
    }

    void noPenasSaysSo()
    {
        UiFixture f(kToday);
        f.writeDraws(threeDraws());
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        // Even without peñas the selector has one entry, which carries the message.
        QCOMPARE(w.general()->combo2->count(), 1);
        QCOMPARE(w.general()->combo2->itemText(0), QStringLiteral("No hay Peñas creadas"));
        QCOMPARE(w.general()->simpleModel->rowCount(), 0);
    }

    void viewButtonsAndMenuCommands()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();
        QCOMPARE(g->command1[0]->text(), QStringLiteral("S E N C I L L A"));
        QCOMPARE(g->command1[1]->text(), QStringLiteral("M Ú L T I P L E"));

        QTest::mouseClick(g->command1[1], Qt::LeftButton);
        QVERIFY(g->listView4->isVisibleTo(g));
        QVERIFY(!g->listView2->isVisibleTo(g));
        QTest::mouseClick(g->command1[0], Qt::LeftButton);
        QVERIFY(g->listView2->isVisibleTo(g));

        // Leaves the General tab first, so that the check after the menu command proves it brings
        // that tab back.
        w.tabs()->setCurrentIndex(2);
        auto* verpremiom = w.findChild<QAction*>(QStringLiteral("verpremiom"));
        QVERIFY(verpremiom != nullptr);
        verpremiom->trigger();
        QCOMPARE(w.tabs()->currentIndex(), 0);
        QVERIFY(g->listView4->isVisibleTo(g));
        QVERIFY(g->check2->isChecked());
        QVERIFY(!g->check1->isChecked());

        // Goes back to the simple list with both boxes checked, whereas the command before it left
        // check1 unchecked.
        w.findChild<QAction*>(QStringLiteral("verprehi"))->trigger();
        QVERIFY(g->listView2->isVisibleTo(g));
        QVERIFY(g->check1->isChecked());
        QVERIFY(g->check2->isChecked());
    }

    void prizeAlertBlinksUntilAViewButtonIsPressed()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();
        // Friday's draw has already won at this point, but without the notice in label59 a prize
        // alone starts no alert.
        QVERIFY(!g->timer3->isActive());

        // As after a download: the new-draws notice shows, and the newest draw won.
        w.transfer()->label59->setText(QStringLiteral("1 sorteo"));
        // The notice must be set before this run, since the alert starts within the run.
        w.general()->runEscruta(1);
        QVERIFY(g->timer3->isActive());
        QCOMPARE(g->timer3->interval(), 800);
        QCOMPARE(w.general()->screenState().alertMode, 3); // a simple and a multiple prize

        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        VERIFY_BUTTON_SHOWS(g->command1[0], "S E N C I L L A", false);
        // Calling the tick directly flips both buttons at once, without waiting out the 800 ms.
        // The calls in this test go red, normal, red.
        w.general()->alertTick();
        QVERIFY(g->buttonIsRed(0));
        QVERIFY(g->buttonIsRed(1));
        VERIFY_BUTTON_SHOWS(g->command1[0], "P R E M I O", true);
        VERIFY_BUTTON_SHOWS(g->command1[1], "P R E M I O", true);
        // The caption that assistive tools read stays the button's own.
        QCOMPARE(g->command1[0]->text(), QStringLiteral("S E N C I L L A"));
        QCOMPARE(g->command1[1]->text(), QStringLiteral("M Ú L T I P L E"));
        w.general()->alertTick();
        QVERIFY(!g->buttonIsRed(0));
        VERIFY_BUTTON_SHOWS(g->command1[0], "S E N C I L L A", false);
        VERIFY_BUTTON_SHOWS(g->command1[1], "M Ú L T I P L E", false);
        // Leaves the buttons red on purpose for the click below, which then has to restore their
        // look as well as stop the timer.
        w.general()->alertTick();

        QTest::mouseClick(g->command1[0], Qt::LeftButton);
        QVERIFY(!g->timer3->isActive());
        QVERIFY(w.transfer()->label59->text().isEmpty());
        QVERIFY(!g->buttonIsRed(0));
        QVERIFY(!g->buttonIsRed(1));
        VERIFY_BUTTON_SHOWS(g->command1[0], "S E N C I L L A", false);
        VERIFY_BUTTON_SHOWS(g->command1[1], "M Ú L T I P L E", false);
    }

    void theReminderBlinksInItsPlaceAndPaintsOnlyItself()
    {
        // Four weeks after the newest draw: the reminder to update blinks.
        UiFixture f(kWed + 2 + 28);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ui::GeneralTab* g = w.general();
        QVERIFY(g->timer2->isActive());
        QCOMPARE(g->label9[6]->text(), QStringLiteral("Faltan 4 semanas por actualizar"));
        // Lets the paints of the first showing finish before the watch begins, or they would be
        // counted as part of a blink.
        QTest::qWait(50);

        PaintWatch watch(&w);
        const QRect place = g->reminder->geometry();
        for (int blink = 0; blink < 3; ++blink) {
            // The state is read and the watch cleared before the event loop runs again, so a blink
            // cannot slip in between and be missed. QTRY then processes events until the timer has
            // flipped the state.
            const bool shown = g->reminderShown();
            watch.clear();
            QTRY_VERIFY_WITH_TIMEOUT(g->reminderShown() != shown, 2000);
            QTest::qWait(20); // the paint that follows
            // It keeps its place and size: nothing was laid out again around it.
            QVERIFY(g->reminder->isVisible());
            QCOMPARE(g->reminder->geometry(), place);
            QVERIFY2(watch.painted(g->reminder), "the reminder was painted again");
            // The recorded regions are in window coordinates, so the reminder's rectangle has to
            // be mapped there too before they are compared.
            const QRect inWindow(g->reminder->mapTo(&w, QPoint(0, 0)), place.size());
            QVERIFY2(inWindow.contains(watch.paintedInWindow().boundingRect()),
                     qPrintable(watch.describe()));
        }
        // Up to date again: gone, and no more blinking.
        results::DrawStatus upToDate;
        upToDate.reminderVisible = false;
        g->showDrawStatus(upToDate);
        QVERIFY(!g->timer2->isActive());
        QVERIFY(!g->reminderShown());
        // Only now is the widget really hidden, unlike between two blinks.
        QVERIFY(g->reminder->isHidden());
    }

    void thePrizeAlertPaintsOnlyTheViewButtons()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ui::GeneralTab* g = w.general();
        w.transfer()->label59->setText(QStringLiteral("1 sorteo"));
        g->runEscruta(1);
        QVERIFY(g->timer3->isActive());
        QCOMPARE(g->screenState().alertMode, 3);
        QTest::qWait(300); // the list opening settles

        PaintWatch watch(&w);
        const QRect first = g->command1[0]->geometry();
        const QRect second = g->command1[1]->geometry();
        // A region made of two rectangles rather than one rectangle around both: a paint in any
        // gap between the buttons must fail the check further down.
        QRegion buttons(QRect(g->command1[0]->mapTo(&w, QPoint(0, 0)), first.size()));
        buttons += QRect(g->command1[1]->mapTo(&w, QPoint(0, 0)), second.size());
        for (int blink = 0; blink < 3; ++blink) {
            const bool red = g->buttonIsRed(0);
            watch.clear();
            QTRY_VERIFY_WITH_TIMEOUT(g->buttonIsRed(0) != red, 2000);
            QTest::qWait(20);
            // The two buttons blink together, so after the flip the second is also the opposite of
            // what the first was.
            QCOMPARE(g->buttonIsRed(1), !red);
            // `red` is the look before the flip. If it was true, the button must now show its
            // usual caption.
            if (red) {
                VERIFY_BUTTON_SHOWS(g->command1[0], "S E N C I L L A", false);
            } else {
                VERIFY_BUTTON_SHOWS(g->command1[0], "P R E M I O", true);
            }
            // The new caption moves nothing: both captions fit the buttons as they are.
            QCOMPARE(g->command1[0]->geometry(), first);
            QCOMPARE(g->command1[1]->geometry(), second);
            QVERIFY(watch.painted(g->command1[0]));
            QVERIFY2(watch.paintedInWindow().subtracted(buttons).isEmpty(),
                     qPrintable(watch.describe()));
        }
        // Red is painted red.
        QTRY_VERIFY_WITH_TIMEOUT(g->buttonIsRed(0), 2000);
        const QImage look = g->command1[0]->grab().toImage();
        QCOMPARE(look.pixelColor(look.width() / 2, 3), kRed);
        testing::screenshot(g->command1[0]->parentWidget(), QStringLiteral("alerta-premio"));
        QTest::mouseClick(g->command1[0], Qt::LeftButton);
        QVERIFY(!g->timer3->isActive());
        QVERIFY(!g->buttonIsRed(0));
    }

    void draggingTheSliderRefreshesOnceWhenItSettles()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();
        // Every scrutiny run replaces the multiple list once.
        QSignalSpy runs(g->multipleModel, &QAbstractItemModel::modelReset);

        // While the slider is held down, moving it changes only its position. The list keeps its
        // five rows until the release, which takes over the last position in a single run.
        g->hScroll1->setSliderDown(true);
        for (const int step : {2, 3, 2, 3}) {
            g->hScroll1->setSliderPosition(step);
            QCOMPARE(g->text3->text(), QString::number(step)); // only Text3 follows
        }
        QCOMPARE(runs.count(), 0);
        QCOMPARE(g->simpleModel->rowCount(), 5);
        g->hScroll1->setSliderDown(false); // released on 3
        QCOMPARE(runs.count(), 1);
        QCOMPARE(g->hScroll1->value(), 3);
        QCOMPARE(g->text3->text(), QStringLiteral("3"));
        QCOMPARE(g->simpleModel->rowCount(), 15);

        // A page step and a key step settle at once: one run each.
        g->hScroll1->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(runs.count(), 2);
        QCOMPARE(g->text3->text(), QString::number(g->hScroll1->value()));
        // Counts as a third run only because the page step did not stop on 2: setting a value the
        // slider already has would signal nothing.
        g->hScroll1->setValue(2);
        QCOMPARE(runs.count(), 3);
        g->hScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd); // an arrow key
        QCOMPARE(runs.count(), 4);
        QCOMPARE(g->text3->text(), QStringLiteral("3"));
    }

    void choosingAPenaOfTheOtherListStopsTheAlert()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();
        w.transfer()->label59->setText(QStringLiteral("1 sorteo"));
        g->runEscruta(1);
        QVERIFY(g->timer3->isActive());
        g->alertTick();
        QVERIFY(g->buttonIsRed(0));

        // The multiple peña: the run switches to the multiple list, as its view button would.
        g->combo2->setCurrentIndex(2);
        Q_EMIT g->combo2->activated(2);
        QVERIFY(g->listView4->isVisibleTo(g));
        QVERIFY(!g->timer3->isActive());
        QVERIFY(w.transfer()->label59->text().isEmpty());
        QVERIFY(!g->buttonIsRed(0));
        QVERIFY(!g->buttonIsRed(1));
        QCOMPARE(g->command1[0]->text(), QStringLiteral("S E N C I L L A"));
        QCOMPARE(g->command1[1]->text(), QStringLiteral("M Ú L T I P L E"));
        QCOMPARE(g->screenState().alertMode, 3); // kept, as after a view button
    }

    void aPrintThatFailsSaysSo_data()
    {
        QTest::addColumn<QString>("target");
        // Nothing creates this folder, so the file cannot be opened for writing.
        QTest::newRow("missing folder") << QStringLiteral("no-existe/listado.pdf");
        // The path itself is an existing folder, created in the test below.
        QTest::newRow("a folder") << QStringLiteral("carpeta");
    }

    void aPrintThatFailsSaysSo()
    {
        QFETCH(QString, target);
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        std::filesystem::create_directory(f.dir / "carpeta");
        const QString pdf = QString::fromStdString((f.dir / target.toStdString()).string());
        f.dialogs.printToPdf = pdf;
        w.general()->printListing();
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Error de impresión")});
        QVERIFY(QString::fromStdString(f.dialogs.shown[0].text).contains(pdf));
        // Asks for a file rather than mere existence, since in the second row the path does exist,
        // as a folder.
        QVERIFY(!QFileInfo(pdf).isFile());

        // The preview's printer fails the same way.
        f.dialogs.shown.clear();
        f.dialogs.previewToPdf = pdf;
        w.general()->previewAction->trigger();
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Error de impresión")});
    }

    void printButtonLightsUnderThePointer()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ui::GeneralTab* g = w.general();
        using State = ui::pictures::ButtonState;
        QVERIFY(image5Shows(*g, State::Normal));

        pointerOver(g->image5);
        QVERIFY(image5Shows(*g, State::Highlighted));
        // On the button itself, left of its menu arrow.
        const QPoint centre(g->image5->width() / 3, g->image5->height() / 2);
        QTest::mousePress(g->image5, Qt::LeftButton, {}, centre);
        QVERIFY(image5Shows(*g, State::Pressed));
        QTest::mouseRelease(g->image5, Qt::LeftButton, {},
                            centre); // prints: the dialog is cancelled
        QCOMPARE(f.dialogs.printDialogs, 1);
        // The release may leave the button highlighted or normal; only the pressed picture would
        // be wrong here.
        QVERIFY(!image5Shows(*g, State::Pressed));

        // The pointer over either list gives the normal picture back.
        pointerOver(g->image5);
        QVERIFY(image5Shows(*g, State::Highlighted));
        // First the list's signal by itself, then below a real mouse move. The button is lit again
        // in between, or the second check would pass on the picture already restored.
        Q_EMIT g->listView2->pointerMoved();
        QVERIFY(image5Shows(*g, State::Normal));
        pointerOver(g->image5);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 30), QPointF(5, 30), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // The rows of an item view lie on its viewport, so that is the widget which gets mouse
        // events, not the list itself.
        QCoreApplication::sendEvent(g->listView2->viewport(), &move);
        QVERIFY(image5Shows(*g, State::Normal));

        // So does the pointer over the tab control while the General tab shows.
        pointerOver(g->image5);
        QTabBar* bar = w.tabs()->tabBar();
        QMouseEvent overTabs(QEvent::MouseMove, QPointF(3, 3), bar->mapToGlobal(QPointF(3, 3)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &overTabs);
        QVERIFY(image5Shows(*g, State::Normal));
    }

    void printsTheListingToAPdf()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        ui::GeneralTab* g = w.general();
        g->hScroll1->setValue(3);

        // Cancelled: nothing printed.
        QTest::mouseClick(g->image5, Qt::LeftButton);
        QCOMPARE(f.dialogs.printDialogs, 1);

        const QString pdf = QString::fromStdString((f.dir / "listado.pdf").string());
        f.dialogs.printToPdf = pdf;
        QTest::mouseClick(g->image5, Qt::LeftButton);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(testing::looksLikePdf(pdf));
        QVERIFY(f.dialogs.shown.empty());
        KALIBET_SKIP_UNREAD_PDF("the listing's text and its place on the page");
#if KALIBET_PDF_VIEW
        QPdfDocument doc;
        QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
        QVERIFY(doc.pageCount() >= 1);
        const QString text = doc.getAllText(0).text();
        QVERIFY2(text.contains(QStringLiteral("PEÑAS SENCILLAS")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Sorteo del 11/12/2026")));
        // The listing's text begins 40 mm from the paper's top edge, whatever the margins.
        const double topMm = doc.getAllText(0).boundingRectangle().top() * 25.4 / 72.0;
        QVERIFY2(topMm >= 39.5 && topMm < 44, qPrintable(QString::number(topMm)));
#endif
    }

    void previewShowsTheSameListing()
    {
        UiFixture f(kToday);
        ui::Principal& w = startedWithDrawsAndPenas(f);
        QVERIFY(w.session().archive().isOpen());
        const QString pdf = QString::fromStdString((f.dir / "vista.pdf").string());
        f.dialogs.previewToPdf = pdf;
        w.general()->previewAction->trigger();
        // Counted separately from the print dialogs: the preview goes its own way but must yield
        // the same listing.
        QCOMPARE(f.dialogs.previews, 1);
        QVERIFY(testing::looksLikePdf(pdf));
        KALIBET_SKIP_UNREAD_PDF("the preview's text");
        QVERIFY(testing::pdfText(pdf).contains(QStringLiteral("PEÑAS SENCILLAS")));
    }

    void printingNothingSaysSo()
    {
        UiFixture f(kToday);
        // Draws but no peñas: there are results, yet no rows to list.
        f.writeDraws(threeDraws());
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        const QString pdf = QString::fromStdString((f.dir / "vacio.pdf").string());
        // A usable target is set, so the message can only come from the empty listing and not from
        // a failed print.
        f.dialogs.printToPdf = pdf;
        w.general()->printListing();
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("No hay datos")});
        QCOMPARE(QString::fromStdString(f.dialogs.shown[0].text),
                 QStringLiteral("Listado vacío. No hay datos para imprimir,"));
    }
};

// The moc include has to follow because the Q_OBJECT class is defined in a .cpp and not in a
// header. Without it the class would lack its meta-object, through which QtTest finds the slots to
// run.
KALIBET_UI_TEST_MAIN(GeneralTabTests)
#include "general_tab_tests.moc"
