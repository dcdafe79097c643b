/*
 * Tests how the statistics tab, the wizard and the settings window work on one shared session.
 * StatsFixture writes the data files, opens the session, builds the widgets and joins them through
 * Seleccion, which walks the archive when a box or slider changes and copies the change to its
 * twin on the other side. The tests click, drag or set values, then compare the widgets with the
 * session's selection, tallies and ranking. Most archives are made by dailyDraws(), whose regular
 * dates allow exact counts. Signals are watched with QSignalSpy to show that one action causes one
 * walk or one ranking and not several.
 */
#include "configuracion/configurar.h"
#include "creacion/asistente.h"
#include "creacion/seleccion.h"
#include "domain/rules.h"
#include "estadisticas/estadisticasfiltro.h"
#include "estadisticas/estadisticasgrafico.h"
#include "realdraws.h"
#include "session/session.h"
#include "storage/reductiontables.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <numeric>

// QSignalSpy keeps signal arguments as QVariant, and value<T>() can take these two types out again
// only if they are known to the meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kalibet::stats::DrawSelection)
Q_DECLARE_METATYPE(std::vector<kalibet::stats::NumerosRow>)

using namespace kalibet;
using storage::DrawRecord;
using testing::makeDraw;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 11); // a Friday

/// One draw a day for `days` days up to today; the numbers move with the date.
std::vector<DrawRecord> dailyDraws(int days)
{
    // The range ends today and includes it, so 70 days give exactly 10 draws for each weekday, and
    // 0 days an empty archive.
    std::vector<DrawRecord> out;
    for (domain::DayCount d = kToday - days + 1; d <= kToday; ++d) {
        std::array<std::int16_t, 8> n{};
        for (std::size_t i = 0; i < 6; ++i) {
            // 7 * d modulo 49 depends only on d modulo 7, so a weekday repeats the same six
            // numbers every week. For d % 7 = 0 they are 1, 9, 17, 25, 33 and 41; for 1 they are
            // 8, 16, 24, 32, 40 and 48. The steps of 8 keep the six distinct, and multiples of 7
            // do not come up among them.
            n[i] = static_cast<std::int16_t>(1 + (d * 7 + static_cast<int>(i) * 8) % 49);
        }
        n[6] = 1;
        out.push_back(makeDraw(d, n));
    }
    return out;
}

// Reads the file in binary mode, so the CR LF line ends of the tables come through unchanged on
// every platform. A file that cannot be opened gives an empty string and no error.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The statistics widgets over a session on a temporary data folder, after start-up (the walk
/// from date 0 and the description).
struct StatsFixture
{
    // The order is fixed by what each step needs: files on disk before the session opens them,
    // settings before the months maximum is taken from them, and the three widgets before
    // Seleccion, which joins them. With shippedTables the real table file is copied in; otherwise
    // a small text with a single table is enough.
    explicit StatsFixture(const std::vector<DrawRecord>& draws, bool shippedTables = false)
        : clock(kToday)
    {
        dir.write("tablas.bin",
                  shippedTables
                      ? fileText(std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "tablas.bin")
                      : std::string("7\r\n5 aciertos con 1\r\n1\r\n010203040506\r\n"));
        dir.write("kalinume.dat", testing::encodeArchive(draws));
        session = std::make_unique<session::Session>(dir.path(), clock);
        session->openDataFiles();
        session->loadSettings();
        filtro = new ui::EstadisticasFiltro(&window);
        grafico = new ui::EstadisticasGrafico(&window);
        asistente = new ui::Asistente(*session, dialogs, &window);
        auto* layout = new QHBoxLayout(&window);
        auto* left = new QVBoxLayout;
        left->addWidget(filtro);
        left->addWidget(grafico, 1);
        layout->addLayout(left, 1);
        layout->addWidget(asistente, 1);
        seleccion = new ui::Seleccion(*session, *filtro, *grafico, *asistente, &window);
        seleccion->setMonthsMaximum(session->settings.statsMonths);
        // The same walk and description as at start-up, done before a test attaches its spies, so
        // the spies count only what the test causes.
        seleccion->selectDraws(0);
        seleccion->describeSelection();
        window.resize(1300, 800);
        // The window is really shown because the tests use isVisible(), which is false for any
        // child of a hidden window, and send mouse events.
        window.show();
    }

    // Boxes of the statistics tab and of the wizard are found by one numbering under the common
    // window, so the index alone tells the twins apart. An index without a box gives a null
    // pointer.
    QCheckBox* box(int index) const
    {
        return window.findChild<QCheckBox*>(QStringLiteral("Check3_%1").arg(index));
    }
    QSlider* slider(int index) const
    {
        return window.findChild<QSlider*>(QStringLiteral("Slider1_%1").arg(index));
    }
    int selected() const { return session->selection.selectedDrawCount; }

    /// Saves a picture of the window when KALIBET_SCREENSHOTS names a folder.
    void screenshot(const QString& name, QWidget* of = nullptr)
    {
        const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            (of != nullptr ? of : &window)
                ->grab()
                .save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
    }

    testing::TempDir dir;
    domain::FixedClock clock;
    testing::FakeDialogs dialogs;
    // Declared before the window on purpose. Members are destroyed in reverse order, so the window
    // and the widgets it owns go first, while the session, dialogs and clock they refer to still
    // exist.
    std::unique_ptr<session::Session> session;
    QWidget window;
    // The window owns these four objects as their parent; the pointers here must not be deleted.
    ui::EstadisticasFiltro* filtro = nullptr;
    ui::EstadisticasGrafico* grafico = nullptr;
    ui::Asistente* asistente = nullptr;
    ui::Seleccion* seleccion = nullptr;
};

/// Drags the thumb of a horizontal slider with the mouse to the place of `to`, a few pixels at a
/// time; `whileHeld` runs before the button is released.
void dragSlider(QSlider* slider, int to, const std::function<void()>& whileHeld)
{
    // The style needs a filled option to tell where the thumb is. QSlider's own function for this
    // is protected, so the fields are copied by hand, and a field left out could shift the
    // computed place.
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    opt.tickPosition = slider->tickPosition();
    opt.tickInterval = slider->tickInterval();
    opt.subControls = QStyle::SC_All;
    const QStyle* style = slider->style();
    const QRect handle =
        style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    const QRect groove =
        style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, slider);
    // The thumb's left edge can travel the groove's width less its own. With a groove of 200
    // pixels from 0, a thumb of 20 and a range of 0 to 10, value 5 lies at 90 of the 180 pixels,
    // and the centre goes to 0 + 10 + 90 = 100.
    const int span = groove.width() - handle.width();
    const int endX = groove.left() + handle.width() / 2 +
                     QStyle::sliderPositionFromValue(opt.minimum, opt.maximum, to, span);
    QPoint at = handle.center();
    // Pressing the centre of the thumb makes the pointer and the thumb's centre move together; a
    // press beside it would be taken as a click on the groove.
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    while (at.x() != endX) {
        // The last step is cut to end exactly on endX, since the loop stops only on equality: from
        // 95 to 100 the pointer goes to 98 and then 100, not 101. The small steps pass through
        // values in between, which is what the drag tests need.
        at.setX(at.x() < endX ? std::min(at.x() + 3, endX) : std::max(at.x() - 3, endX));
        QTest::mouseMove(slider, at);
    }
    whileHeld();
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
}

// Works out the expected selection independently of the program. The limit is a double because a
// month counts as 30.5 days: with a draw a day, kToday - 30.5 admits the days from kToday - 30 to
// today, 31 draws.
int countFrom(const std::vector<DrawRecord>& draws, double cutOff)
{
    return static_cast<int>(std::count_if(
        draws.begin(), draws.end(), [&](const DrawRecord& d) { return d.drawDate >= cutOff; }));
}

} // namespace

// Each slot makes its own StatsFixture, so the data folder, session and widgets are new for every
// test that uses one.
class StatsTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Uses the real archive, whose dates and size give the expected row directly: first draw, last
    // draw and number of records.
    void startupDescribesTheWholeArchive()
    {
        const std::vector<DrawRecord> real = testing::loadRealDraws();
        StatsFixture f(real);
        const stats::SorteosRow& row = f.session->sorteosRow;
        QCOMPARE(row.Dia1, real.front().drawDate);
        QCOMPARE(row.Dia2, real.back().drawDate);
        QCOMPARE(row.Total, static_cast<int>(real.size()));
        QCOMPARE(row.Diasajugar, std::string("Todos."));
        QCOMPARE(f.asistente->label27->text(),
                 QStringLiteral("-Ha seleccionado TODOS los sorteos de la semana."));
        QVERIFY(f.asistente->label21->text().startsWith(
            QStringLiteral("-Tiene seleccionados todos los sorteos. Desde el ")));
        // The chart shows the first half of the tallies.
        const stats::ChartData& shown = f.grafico->shown();
        QCOMPARE(shown.series.size(), std::size_t{1});
        QCOMPARE(shown.labels.front(), std::string(" 1"));
        // Index 6 is number 7, as the labels begin at 1. The chart must repeat the session's
        // tally, and the lower bound of 900 below guards against two equal but empty counts.
        QCOMPARE(shown.series[0].values[6], f.session->tallies.firstHalf[6].count);
        QVERIFY(shown.series[0].values[6] > 900);
        f.screenshot(QStringLiteral("estadisticas"));
        f.box(stats::kComparativaBox)->click();
        f.screenshot(QStringLiteral("estadisticas-comparativa"));
    }

    // With 70 daily draws each weekday has 10, so switching one off must take exactly 10 away,
    // whichever of the twin boxes was clicked.
    void boxClicksAreCopiedToTheTwins()
    {
        const std::vector<DrawRecord> draws = dailyDraws(70);
        StatsFixture f(draws);
        QCOMPARE(f.selected(), 70);
        for (std::size_t d = 0; d < 7; ++d) {
            QVERIFY(f.box(stats::kStatsWeekdayBoxes[d])->isChecked());
            QVERIFY(f.box(stats::kWizardWeekdayBoxes[d])->isChecked());
        }
        QSignalSpy walks(f.seleccion, &ui::Seleccion::drawsSelected);
        f.box(stats::kStatsWeekdayBoxes[0])->click(); // Monday off on the statistics tab
        QVERIFY(!f.box(stats::kWizardWeekdayBoxes[0])->isChecked());
        QCOMPARE(f.selected(), 60);
        // Two boxes changed, the clicked one and its twin, but the archive was walked once:
        // copying the state must not set off a walk of its own.
        QCOMPARE(walks.count(), 1);
        f.box(stats::kWizardWeekdayBoxes[1])->click(); // Tuesday off in the wizard
        QVERIFY(!f.box(stats::kStatsWeekdayBoxes[1])->isChecked());
        QCOMPARE(f.selected(), 50);
        QCOMPARE(f.session->sorteosRow.Diasajugar,
                 std::string("Miércoles, Jueves, Viernes, Sábado y Domingo."));
        QCOMPARE(f.asistente->label27->text(),
                 QStringLiteral("-Ha seleccionado sólo los números de los sorteos del MIÉRCOLES, "
                                "JUEVES, VIERNES, SÁBADO y DOMINGO."));
        // The walk handed to the draw list took only those days.
        const auto walk = walks.last().at(0).value<stats::DrawSelection>();
        QCOMPARE(walk.selectedDrawCount, 50);
        // Monday and Tuesday are already off, so this switches off the other five, Sunday last.
        // Just before the final click the text is "Domingo.", which explains the value expected at
        // the end.
        for (const std::size_t d : {2U, 3U, 4U, 5U, 6U}) {
            f.box(stats::kStatsWeekdayBoxes[d])->click();
        }
        QCOMPARE(f.selected(), 0);
        QCOMPARE(f.asistente->label27->text(),
                 QStringLiteral("¡¡Con 0 sorteos seleccionados no es posible continuar!!"));
        // No weekday: the short text stays.
        QCOMPARE(f.session->sorteosRow.Diasajugar, std::string("Domingo."));
    }

    void todosAndThePeriodBoxArePaired()
    {
        const std::vector<DrawRecord> draws = dailyDraws(100);
        StatsFixture f(draws);
        QVERIFY(!f.slider(0)->isVisible());
        QVERIFY(!f.slider(1)->isVisible());
        f.box(stats::kWizardTodosBox)->click();
        for (const int todos : {stats::kStatsTodosBox, stats::kWizardTodosBox}) {
            QVERIFY(!f.box(todos)->isChecked());
        }
        for (const int period : {stats::kStatsPeriodBox, stats::kWizardPeriodBox}) {
            QVERIFY(f.box(period)->isChecked());
            QCOMPARE(f.box(period)->text(), QStringLiteral("Último mes"));
        }
        QVERIFY(f.slider(0)->isVisible());
        QVERIFY(f.slider(1)->isVisible());
        QCOMPARE(f.selected(), countFrom(draws, kToday - 30.5));
        QVERIFY(f.asistente->label21->text().startsWith(
            QStringLiteral("-Tiene seleccionados sólo el último mes de sorteos, desde el ")));
        f.box(stats::kStatsPeriodBox)->click();
        QVERIFY(f.box(stats::kStatsTodosBox)->isChecked());
        QVERIFY(f.box(stats::kWizardTodosBox)->isChecked());
        QVERIFY(!f.box(stats::kWizardPeriodBox)->isChecked());
        QVERIFY(!f.slider(0)->isVisible());
        QCOMPARE(f.selected(), 100);
    }

    // Either slider can be moved and the other follows, together with the caption, which has its
    // own singular form for one month. Six months are 183 days, so the daily archive gives 184
    // draws with both ends counted.
    void slidersAreTwinsAndSetTheCaptions()
    {
        const std::vector<DrawRecord> draws = dailyDraws(400);
        StatsFixture f(draws);
        f.box(stats::kStatsPeriodBox)->click();
        f.slider(1)->setValue(6);
        QCOMPARE(f.slider(0)->value(), 6);
        for (const int period : {stats::kStatsPeriodBox, stats::kWizardPeriodBox}) {
            QCOMPARE(f.box(period)->text(), QStringLiteral("Últimos 6 meses"));
        }
        QCOMPARE(f.selected(), countFrom(draws, kToday - 30.5 * 6));
        QVERIFY(f.asistente->label21->text().startsWith(
            QStringLiteral("-Tiene seleccionados los últimos 6 meses de sorteos, desde el ")));
        f.slider(0)->setValue(1);
        QCOMPARE(f.slider(1)->value(), 1);
        QCOMPARE(f.box(stats::kWizardPeriodBox)->text(), QStringLiteral("Último mes"));
        // The maximum is the statsMonths setting that the fixture handed over, and both sliders
        // must get it.
        QCOMPARE(f.slider(0)->maximum(), 24);
        QCOMPARE(f.slider(1)->maximum(), 24);
    }

    // During a drag the slider passes through many values, and walking the archive for each would
    // be wasted work. The thumb moves freely and the single walk comes with the release, for
    // either twin.
    void aMonthsSliderDragWalksTheArchiveOnceItIsReleased()
    {
        const std::vector<DrawRecord> draws = dailyDraws(400);
        StatsFixture f(draws);
        f.box(stats::kStatsPeriodBox)->click();
        for (const int index : {0, 1}) {
            QSlider* slider = f.slider(index);
            QVERIFY(slider->isVisible());
            const int from = slider->value();
            // Picks a target away from the current value, so the drag really changes something:
            // the first slider goes to 9, which moves its twin to 9 as well, and the second then
            // goes down to 2.
            const int to = from < 6 ? 9 : 2;
            QSignalSpy walks(f.seleccion, &ui::Seleccion::drawsSelected);
            // A check that fails inside the lambda returns from the lambda only, so the button is
            // still released.
            dragSlider(slider, to, [&] {
                QVERIFY(slider->isSliderDown());
                QCOMPARE(slider->sliderPosition(), to);
                QCOMPARE(walks.count(), 0); // no walk while the thumb is held
            });
            QCOMPARE(walks.count(), 1);
            QCOMPARE(f.slider(0)->value(), to);
            QCOMPARE(f.slider(1)->value(), to);
            QCOMPARE(f.selected(), countFrom(draws, stats::monthsCutOff(kToday, to)));
            QCOMPARE(f.box(stats::kStatsPeriodBox)->text(),
                     QStringLiteral("Últimos %1 meses").arg(to));
        }
    }

    // The caption follows the thumb while it is held, so the user sees the count, but the ranking
    // is worked out just once, at the release, and carries as many rows as numbers chosen.
    void aNumberCountDragRanksOnceItIsReleased()
    {
        StatsFixture f(dailyDraws(90));
        QSlider* slider2 = f.asistente->slider2;
        // The step's frame is shown directly, without going through the wizard, because a hidden
        // slider could not be dragged.
        f.asistente->frame6->show();
        QVERIFY(slider2->isVisible() && slider2->isEnabled());
        QSignalSpy rankings(f.asistente, &ui::Asistente::numerosChanged);
        dragSlider(slider2, 20, [&] {
            QCOMPARE(rankings.count(), 0);
            QCOMPARE(f.asistente->label23->text(), QStringLiteral("Ha seleccionado 20 números."));
        });
        QCOMPARE(slider2->value(), 20);
        QCOMPARE(rankings.count(), 1);
        QCOMPARE(rankings.last().at(0).value<std::vector<stats::NumerosRow>>().size(),
                 std::size_t{20});
    }

    // Without draws there is nothing to rank. The refusal must wait for the release, otherwise
    // each value passed on the way would raise a dialog, and it puts the slider and its caption
    // back to 0.
    void aNumberCountDragWithoutDrawsIsRefusedOnceAtTheRelease()
    {
        StatsFixture f({});
        QSlider* slider2 = f.asistente->slider2;
        f.asistente->frame6->show();
        QVERIFY(slider2->isVisible() && slider2->isEnabled());
        dragSlider(slider2, 15, [&] { QVERIFY(f.dialogs.shown.empty()); });
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Mal, mal, mal...")});
        QCOMPARE(slider2->value(), 0);
        QCOMPARE(f.asistente->label23->text(), QStringLiteral("Ha seleccionado 0 números."));
    }

    // The comparison needs all seven weekdays, so it checks and locks the boxes of the statistics
    // tab. The wizard's boxes stay enabled and keep their own state, Monday off included: this is
    // the one case here where the twins differ.
    void comparativaDisablesTheWeekdaysAndSplitsTheChart()
    {
        StatsFixture f(dailyDraws(70));
        f.box(stats::kWizardWeekdayBoxes[0])->click(); // Monday off in both sets
        QVERIFY(!f.grafico->frame5->isVisible());
        f.box(stats::kComparativaBox)->click();
        for (std::size_t d = 0; d < 7; ++d) {
            QVERIFY(f.box(stats::kStatsWeekdayBoxes[d])->isChecked());
            QVERIFY(!f.box(stats::kStatsWeekdayBoxes[d])->isEnabled());
            QVERIFY(f.box(stats::kWizardWeekdayBoxes[d])->isEnabled());
        }
        QVERIFY(!f.box(stats::kWizardWeekdayBoxes[0])->isChecked());
        QCOMPARE(f.selected(), 70);
        QVERIFY(f.grafico->frame5->isVisible());
        // A column a weekday, Monday first, in the weekday colours; a row a number.
        ui::GridChart* chart = f.grafico->weekdayGrid;
        QVERIFY(chart->isVisible());
        QVERIFY(!f.grafico->mSChart1->isVisible());
        chart->resize(900, 400);
        QCOMPARE(chart->series().size(), std::size_t{7});
        // Finds a cell by its zero-based row and column, and returns a default one if it is
        // missing. The check of the cell count that follows makes sure that a gap is not mistaken
        // for a value.
        const auto cell = [&](int number, int day) {
            for (const ui::ChartLook::Cell& c : chart->look().cells) {
                if (c.row == number && c.column == day) {
                    return c;
                }
            }
            return ui::ChartLook::Cell{};
        };
        QCOMPARE(chart->look().cells.size(), std::size_t{7 * 25});
        const QStringList days{QStringLiteral("Lunes"),     QStringLiteral("Martes"),
                               QStringLiteral("Miércoles"), QStringLiteral("Jueves"),
                               QStringLiteral("Viernes"),   QStringLiteral("Sábado"),
                               QStringLiteral("Domingo")};
        for (int d = 0; d < 7; ++d) {
            const auto i = static_cast<std::size_t>(d);
            QCOMPARE(chart->series()[i].name, days[d]);
            QCOMPARE(chart->series()[i].colour, ui::EstadisticasGrafico::weekdayColour(d));
            // Under the columns the legend's letters: "L", "M", "X", "J", "V", "S", "D".
            QCOMPARE(chart->look().axisLabels[i].text,
                     QString::fromLatin1(stats::kWeekdayCaptions[i]));
        }
        QCOMPARE(chart->look().rowLabels.front().text, QStringLiteral("1"));
        // Ten draws a weekday: each weekday's counts add up to at most 60 over numbers 1..25,
        // and each cell writes its count.
        QCOMPARE(chart->look().cellLabels.size(), chart->look().cells.size());
        for (int d = 0; d < 7; ++d) {
            double sum = 0;
            for (int n = 0; n < 25; ++n) {
                sum += cell(n, d).value;
                // Labels run row by row with seven to a row: number 3 on Thursday is n = 2, d = 3,
                // label 17.
                QCOMPARE(chart->look().cellLabels[static_cast<std::size_t>(n * 7 + d)].text,
                         QString::number(cell(n, d).value));
            }
            // Ten draws of six numbers make 60 at most; the sum is normally lower because numbers
            // above 25 are in the other half.
            QVERIFY(sum > 0 && sum <= 60);
        }
        // The half selector at 2: numbers 25 to 49, 25 with the same counts as in the first half.
        std::vector<double> firstHalf25;
        // Row 24 of the first half is number 25. It is the number both halves share, so its counts
        // are kept to compare with row 0 after the switch. The sum above 0 makes sure that the
        // comparison is not between zeros.
        for (int d = 0; d < 7; ++d) {
            firstHalf25.push_back(cell(24, d).value);
        }
        QVERIFY(std::accumulate(firstHalf25.begin(), firstHalf25.end(), 0.0) > 0);
        // The click lands 4 pixels from the right end of the scroll bar, halfway up, where it
        // moves the value one step forward.
        QTest::mouseClick(
            f.grafico->hScroll2, Qt::LeftButton, {},
            QPoint(f.grafico->hScroll2->width() - 4, f.grafico->hScroll2->height() / 2));
        QCOMPARE(f.grafico->hScroll2->value(), 2);
        QCOMPARE(f.grafico->shown().labels.front(), std::string(" 25"));
        QCOMPARE(chart->look().rowLabels.front().text, QStringLiteral("25"));
        for (int d = 0; d < 7; ++d) {
            QCOMPARE(cell(0, d).value, firstHalf25[static_cast<std::size_t>(d)]);
        }
        f.box(stats::kComparativaBox)->click();
        QVERIFY(f.box(stats::kStatsWeekdayBoxes[0])->isEnabled());
        QVERIFY(!f.grafico->frame5->isVisible());
        // Back to one series of bars.
        QVERIFY(f.grafico->mSChart1->isVisible());
        QVERIFY(!chart->isVisible());
        QCOMPARE(f.grafico->mSChart1->look().bars.size(), std::size_t{25});
    }

    // Six colours have to work on any background, so their lightness is kept between 0.25 and 0.8
    // and no two may be equal. Sunday is the exception and is tested through what is actually
    // drawn.
    void weekdayColoursStandOutOnLightAndDark()
    {
        const auto lightness = [](const QColor& c) { return c.lightnessF(); };
        for (int d = 0; d < 6; ++d) {
            const QColor c = ui::EstadisticasGrafico::weekdayColour(d);
            QVERIFY2(lightness(c) > 0.25 && lightness(c) < 0.8, qPrintable(c.name()));
            for (int other = 0; other < d; ++other) {
                QVERIFY(c != ui::EstadisticasGrafico::weekdayColour(other));
            }
        }
        // Sunday is black, as the legend says; its square and its bars are outlined in the
        // text colour, which shows on a dark theme too.
        QCOMPARE(ui::EstadisticasGrafico::weekdayColour(6), QColor(Qt::black));
        StatsFixture f(dailyDraws(14));
        f.box(stats::kComparativaBox)->click();
        auto* square = f.grafico->frame5->findChild<QLabel*>(QStringLiteral("Frame5Square_6"));
        QVERIFY(square != nullptr && square->isVisible());
        const QImage shot = square->grab().toImage();
        // The centre is read because the outline has another colour.
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::black));
        // Its column of the grid shades to black; on a dark desktop, where black would not show,
        // to the light text colour.
        ui::GridChart* chart = f.grafico->weekdayGrid;
        chart->resize(900, 400);
        // Gives the Sunday cell with the highest count. Cells of other columns are compared as -1,
        // so they lose to any Sunday cell, whose count is 0 or more. It is worked out anew at each
        // call, as the colours change with the palette.
        const auto sundayTop = [&] {
            const std::vector<ui::ChartLook::Cell>& cells = chart->look().cells;
            return *std::max_element(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
                return (a.column == 6 ? a.value : -1) < (b.column == 6 ? b.value : -1);
            });
        };
        QVERIFY(sundayTop().value > 0);
        QCOMPARE(sundayTop().fill, QColor(Qt::black));
        // Only the two roles that matter here are set: a dark base, and the light text colour that
        // has to replace black.
        QPalette dark;
        dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
        f.grafico->setPalette(dark);
        QCOMPARE(sundayTop().fill, QColor(0xEE, 0xEE, 0xEE));
        const QImage shown = chart->grab().toImage();
        // One pixel inside the corner: clear of the cell's edge and far from the figure written in
        // it.
        QCOMPARE(shown.pixelColor(sundayTop().rect.topLeft().toPoint() + QPoint(1, 1)),
                 QColor(0xEE, 0xEE, 0xEE));
        // Its figure in dark ink on that light cell.
        QVERIFY(sundayTop().ink.lightness() < 60);
    }

    // Sets the value directly, without a drag, and must be refused all the same. Putting the
    // slider back to 0 changes its value a second time, so the count of one dialog also shows that
    // this reset is not refused in turn.
    void step2RefusesACountWithoutDraws()
    {
        StatsFixture f({});
        QCOMPARE(f.selected(), 0);
        f.asistente->slider2->setValue(7);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(f.dialogs.shown[0].title, std::string("Mal, mal, mal..."));
        QCOMPARE(f.dialogs.shown[0].text,
                 std::string("No has seleccionado sorteos. Por favor, selecciona más sorteos en "
                             "el paso anterior."));
        QCOMPARE(f.asistente->slider2->value(), 0);
        QCOMPARE(f.asistente->label23->text(), QStringLiteral("Ha seleccionado 0 números."));
        QVERIFY(!f.asistente->image2_0->isEnabled());
        for (QToolButton* b : f.asistente->image3) {
            QVERIFY(!b->isEnabled());
        }
        QCOMPARE(f.asistente->label27->text(),
                 QStringLiteral("¡¡Con 0 sorteos seleccionados no es posible continuar!!"));
    }

    // Goes through the counts 5 to 20 and compares the list with the headers read straight from
    // the table file. The buttons follow the count: image3[0] needs a table, image3[1] exactly 6
    // numbers, and image3[2] 5 or 7 to 11.
    void step3ListsTheShippedTablesForEachCount()
    {
        StatsFixture f(dailyDraws(30), true);
        const auto all = storage::listAllReductionTables(f.session->tablesPath());
        QVERIFY(all.has_value());
        // The label holds this text until a count is chosen, even though the file has just been
        // read without trouble; inside the loop it changes to the range of counts.
        QCOMPARE(f.asistente->label51->text(),
                 QStringLiteral("El archivo de tablas reducidas no es válido."));
        for (int n = 5; n <= 20; ++n) {
            f.asistente->slider2->setValue(n);
            QStringList expected;
            for (const storage::ReductionTableHeader& h : *all) {
                if (h.numberCount == n) {
                    expected.append(QStringLiteral("%1 números al %2, %3 apuestas.")
                                        .arg(n)
                                        .arg(h.guaranteedHits)
                                        .arg(h.betCount));
                }
            }
            QStringList listed;
            for (int i = 0; i < f.asistente->combo1->count(); ++i) {
                listed.append(f.asistente->combo1->itemText(i));
            }
            QCOMPARE(listed, expected);
            // No table is chosen for the user, so the box shows its placeholder, which also tells
            // whether there is anything to choose.
            QCOMPARE(f.asistente->combo1->currentIndex(), -1);
            QCOMPARE(f.asistente->combo1->placeholderText(),
                     expected.isEmpty()
                         ? QStringLiteral("No hay tablas reducidas de %1 nºs.").arg(n)
                         : QStringLiteral("Tablas disponibles"));
            QCOMPARE(f.asistente->image3[0]->isEnabled(), !expected.isEmpty());
            QCOMPARE(f.asistente->image3[1]->isEnabled(), n == 6);
            QCOMPARE(f.asistente->image3[2]->isEnabled(), n == 5 || (n >= 7 && n <= 11));
            QVERIFY(f.asistente->image2_0->isEnabled());
            // Once a count is set, the first step of the wizard is locked, since changing the
            // draws would invalidate the ranking. The twin on the statistics tab stays open.
            QVERIFY(!f.box(stats::kWizardTodosBox)->isEnabled());
            QVERIFY(f.box(stats::kStatsTodosBox)->isEnabled());
            // The limits come from the first and last headers, which gives the smallest and
            // largest count only as long as the file lists its tables in order of count.
            QCOMPARE(
                f.asistente->label51->text(),
                QStringLiteral("(Para crear reducidas, se han de elegir entre %1 y %2 números)")
                    .arg(all->front().numberCount)
                    .arg(all->back().numberCount));
        }
    }

    // Follows the reduced bet to the editor. Choosing a table already writes the type, the table's
    // ordinal and the prefilled mark into the session; the button then only sends the request. The
    // wizard goes back to its first step, but the session's values must remain, because they are
    // what the hand-off passes on.
    void reducedHandOffWithTheGuaranteePanel()
    {
        StatsFixture f(dailyDraws(120), true);
        QSignalSpy editor(f.asistente, &ui::Asistente::editorRequested);
        QSignalSpy numeros(f.asistente, &ui::Asistente::numerosChanged);
        f.asistente->slider2->setValue(10);
        QCOMPARE(numeros.count(), 1);
        const auto rows = numeros.last().at(0).value<std::vector<stats::NumerosRow>>();
        QCOMPARE(rows.size(), std::size_t{10});
        QCOMPARE(rows.front().Numero, int{f.session->ranking.rankedNumbers[0]});
        QCOMPARE(f.asistente->label23->text(), QStringLiteral("Ha seleccionado 10 números."));
        f.screenshot(QStringLiteral("asistente-paso3"));

        f.asistente->image3[0]->click(); // no table chosen yet
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("No tan deprisa!")});
        QCOMPARE(editor.count(), 0);

        const auto all = storage::listAllReductionTables(f.session->tablesPath());
        int entry = -1;
        int ordinal = -1;
        int count = 0;
        // Two positions are needed for the same table: entry counts only the tables of 10 numbers,
        // as the box lists them, while ordinal identifies the table in the whole file.
        for (const storage::ReductionTableHeader& h : *all) {
            if (h.numberCount == 10) {
                if (h.betCount == 14) {
                    entry = count;
                    ordinal = h.tableOrdinal;
                }
                ++count;
            }
        }
        QVERIFY2(entry >= 0, "the shipped file has a table of 10 numbers in 14 bets");
        QVERIFY(!f.asistente->frame10->isVisible());
        // Emitted by hand because QComboBox sends activated() only for a choice made by the user,
        // not for setCurrentIndex().
        Q_EMIT f.asistente->combo1->activated(entry);
        QVERIFY(f.asistente->frame10->isVisible());
        QVERIFY(!f.asistente->frame9->isVisible());
        QCOMPARE(f.asistente->frame10Lines[1]->text(),
                 QStringLiteral(
                     "Si entre los 10 números seleccionados, se encuentran los 6 ganadores:"));
        // Ten numbers hold 210 combinations of six, and the table plays 14 of them: 14 / 210 =
        // 6,67%.
        QCOMPARE(f.asistente->frame10Lines[5]->text(), QStringLiteral("6,67%"));
        QCOMPARE(f.asistente->frame10Lines[6]->text(),
                 QStringLiteral("Jugar a 10 números sin reducir, tendría que rellenar:"));
        QCOMPARE(f.asistente->frame10Lines[7]->text(), QStringLiteral("210 apuestas."));
        QCOMPARE(f.session->newPenaType, 7);
        QCOMPARE(f.session->selectedTableOrdinal, ordinal);
        QCOMPARE(f.session->editorPrefilled, 1);
        f.screenshot(QStringLiteral("asistente-garantia"));

        f.asistente->image3[0]->click();
        QCOMPARE(editor.count(), 1);
        QCOMPARE(f.session->newPenaType, 7);
        QCOMPARE(f.session->selectedTableOrdinal, ordinal);
        // Back to step 1.
        QCOMPARE(f.asistente->slider2->value(), 0);
        QVERIFY(!f.asistente->frame10->isVisible());
        QVERIFY(!f.asistente->image3[0]->isEnabled());
        QVERIFY(!f.asistente->combo1->isEnabled());
        QVERIFY(f.box(stats::kWizardTodosBox)->isEnabled());
    }

    // The other two ways out of the wizard: image3[2] asks for type 2 and image3[1] for type 0,
    // both without a table, so the ordinal is 0. Each hand-off puts the slider back to 0, so the
    // next count is a real change.
    void multipleAndSimpleHandOffs()
    {
        const std::vector<DrawRecord> draws = dailyDraws(200);
        StatsFixture f(draws, true);
        QSignalSpy editor(f.asistente, &ui::Asistente::editorRequested);
        f.asistente->slider2->setValue(8);
        f.asistente->image3[2]->click();
        QCOMPARE(editor.count(), 1);
        QCOMPARE(f.session->newPenaType, 2);
        QCOMPARE(f.session->selectedTableOrdinal, 0);
        QCOMPARE(f.session->editorPrefilled, 1);
        // The editor pre-selects the first numbers of the ranking: the most frequent ones.
        const stats::Ranking& r = f.session->ranking;
        // Ties are allowed, and with daily draws they are common, so the order is checked only as
        // not rising. The first count is then compared with the highest tally of both halves,
        // which ties the ranking to the data.
        for (std::size_t i = 1; i < 49; ++i) {
            QVERIFY(r.rankedCounts[i - 1] >= r.rankedCounts[i]);
        }
        int most = 0;
        for (const auto* half : {&f.session->tallies.firstHalf, &f.session->tallies.secondHalf}) {
            for (const stats::TallyRow& row : *half) {
                most = std::max(most, row.count);
            }
        }
        QVERIFY(most > 0);
        QCOMPARE(int{r.rankedCounts[0]}, most);
        f.asistente->slider2->setValue(6);
        QVERIFY(!f.asistente->image3[2]->isEnabled());
        f.asistente->image3[1]->click();
        QCOMPARE(editor.count(), 2);
        QCOMPARE(f.session->newPenaType, 0);

        QSignalSpy report(f.asistente, &ui::Asistente::reportRequested);
        // Twelve numbers are too many for either button, yet the report can still be asked for.
        f.asistente->slider2->setValue(12);
        QVERIFY(!f.asistente->image3[1]->isEnabled());
        QVERIFY(!f.asistente->image3[2]->isEnabled());
        f.asistente->image2_0->click();
        QCOMPARE(report.count(), 1);
        // "Volver al Paso 1".
        QVERIFY(f.asistente->image4->isEnabled());
        f.asistente->image4->click();
        QCOMPARE(f.asistente->slider2->value(), 0);
        QVERIFY(!f.asistente->image4->isEnabled());
        QVERIFY(!f.asistente->image2_0->isEnabled());
        QVERIFY(f.box(stats::kWizardWeekdayBoxes[0])->isEnabled());
    }

    // There is no accept button to wait for: an edit that gives a valid value goes to the file and
    // to the session at once. Refused text leaves the stored value alone.
    void settingsWindowWritesAtOnce()
    {
        StatsFixture f(dailyDraws(400));
        auto* window = new ui::Configurar(*f.session, f.dialogs);
        // The window is still examined after it closes, so it must not delete itself; the test
        // deletes it at the end.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(window, &ui::Configurar::statsMonthsChanged, f.seleccion,
                &ui::Seleccion::setMonthsMaximum);
        window->show();
        QCOMPARE(window->text1->text(), QStringLiteral("0,5"));
        QCOMPARE(window->text2->text(), QStringLiteral("24"));
        f.screenshot(QStringLiteral("configurar"), window);
        // Opens the settings file again at each call, so the checks see what is on disk and not a
        // copy held in memory.
        const auto stored = [&f] {
            storage::SettingsFile file(f.dir.path());
            (void)file.load("", "");
            return file.read();
        };
        window->text1->clear();
        QTest::keyClicks(window->text1, QStringLiteral("1,25"));
        QCOMPARE(stored().pricePerBet, 1.25F);
        QCOMPARE(f.session->settings.pricePerBet, 1.25F);
        window->text1->selectAll();
        QTest::keyClicks(window->text1, QStringLiteral("x"));
        QCOMPARE(window->text1->text(), QStringLiteral("1,25"));
        QCOMPARE(stored().pricePerBet, 1.25F);
        window->text1->clear();
        // A space and a backspace pass through the box and leave it empty again, which exercises
        // an edit that ends in no text at all.
        QTest::keyClick(window->text1, Qt::Key_Space);
        QTest::keyClick(window->text1, Qt::Key_Backspace);
        QCOMPARE(stored().pricePerBet, 1.25F); // an empty box keeps the price

        f.box(stats::kStatsPeriodBox)->click();
        f.slider(0)->setValue(20);
        window->text2->clear();
        QTest::keyClicks(window->text2, QStringLiteral("36"));
        QCOMPARE(stored().statsMonths, 36);
        QCOMPARE(f.slider(0)->maximum(), 36);
        QCOMPARE(f.slider(1)->maximum(), 36);
        window->text2->selectAll();
        QTest::keyClicks(window->text2, QStringLiteral("1"));
        // Two months is the least that is stored. The box keeps the "1" as typed, because
        // replacing it would disturb someone about to write "12".
        QCOMPARE(stored().statsMonths, 2);
        QCOMPARE(window->text2->text(), QStringLiteral("1"));
        QCOMPARE(f.slider(0)->maximum(), 2);
        QCOMPARE(f.slider(0)->value(), 2); // the period came down with the maximum
        // Two months are 61 days, and the daily archive has 62 draws from that limit to today.
        QCOMPARE(f.selected(), countFrom(dailyDraws(400), kToday - 61));
        QCOMPARE(f.box(stats::kStatsPeriodBox)->text(), QStringLiteral("Últimos 2 meses"));
        // A text that can never be a number brings the stored value back, whatever the box held.
        for (const QString& refused :
             {QStringLiteral("-5x"), QStringLiteral("1,2,3"), QStringLiteral("doce")}) {
            // setText() does not send textEdited(), so the handler is called directly with the
            // same text.
            window->text2->setText(refused);
            window->monthsChanged(refused);
            QCOMPARE(window->text2->text(), QStringLiteral("2"));
            QCOMPARE(stored().statsMonths, 2);
        }
        // It has the form of a number, yet as a price it is refused, and both the box and the file
        // go back to 1,25.
        window->text1->setText(QStringLiteral("1e30"));
        window->priceChanged(QStringLiteral("1e30"));
        QCOMPARE(window->text1->text(), QStringLiteral("1,25"));
        QCOMPARE(stored().pricePerBet, 1.25F);
        // The address on disk may carry padding spaces, which are trimmed before the comparison.
        // Saving the price and the months must not change it.
        QCOMPARE(std::string(domain::trimSpaces(stored().webAddress)),
                 f.session->settings.webAddress); // the rest is kept
        window->label2->setFocus();
        QTest::mouseClick(window->label2, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        delete window;
    }
};

// Includes moc's output after the class, as Q_OBJECT is used in a .cpp file.
KALIBET_UI_TEST_MAIN(StatsTests)
#include "stats_tests.moc"
