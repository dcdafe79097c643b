#include "domain/calendar.h"
#include "realdraws.h"
#include "stats/selection.h"

#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace stats = kalibet::stats;
namespace kt = kalibet::testing;
using kalibet::storage::DrawRecord;
using stats::SelectionControls;
using stats::SelectionState;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 11); // a Friday

/// One draw a day from `days` days before today up to today; the numbers follow the date.
std::vector<DrawRecord> dailyDraws(int days)
{
    std::vector<DrawRecord> out;
    for (domain::DayCount d = kToday - days; d <= kToday; ++d) {
        const auto a = static_cast<std::int16_t>(1 + d % 40);
        out.push_back({{a, static_cast<std::int16_t>(a + 1), static_cast<std::int16_t>(a + 2),
                        static_cast<std::int16_t>(a + 3), static_cast<std::int16_t>(a + 4),
                        static_cast<std::int16_t>(a + 5), 1, 0},
                       d});
    }
    return out;
}

/// Weekday ticks from box captions: "LJ" is Monday and Thursday.
stats::WeekdayTicks ticks(std::string_view days)
{
    stats::WeekdayTicks t{};
    for (std::size_t d = 0; d < 7; ++d) {
        t[d] = days.find(stats::kWeekdayCaptions[d][0]) != std::string_view::npos;
    }
    return t;
}

/// Controls with exactly these statistics weekdays ticked.
SelectionControls withWeekdays(std::string_view days)
{
    SelectionControls c = SelectionControls::initial();
    const stats::WeekdayTicks t = ticks(days);
    for (std::size_t d = 0; d < 7; ++d) {
        c.ticked[static_cast<std::size_t>(stats::kStatsWeekdayBoxes[d])] = t[d];
    }
    return c;
}

/// A click as the user makes it: the box toggles, then the handler runs.
std::optional<bool> click(SelectionControls& c, SelectionState& s, int box)
{
    const bool now = !c.ticked[static_cast<std::size_t>(box)];
    const auto r = stats::boxClick(c, s, box, now);
    s.selectionBusy = false; // describeSelection ends the chain
    return r;
}

bool ticked(const SelectionControls& c, int box)
{
    return c.ticked[static_cast<std::size_t>(box)];
}

} // namespace

TEST(SelectionRule, WeekdaysTimesPeriod)
{
    const std::vector<DrawRecord> draws = dailyDraws(400);
    struct Case
    {
        std::string_view days;
        int months; // 0: the whole archive
    };
    for (const Case& c : {Case{"LMXJVSD", 0}, Case{"L", 0}, Case{"XD", 3}, Case{"LMXJVS", 12},
                          Case{"V", 1}, Case{"", 0}}) {
        const SelectionControls controls = withWeekdays(c.days);
        const double cutOff = c.months == 0 ? 0 : stats::monthsCutOff(kToday, c.months);
        const stats::DrawSelection s = stats::selectDraws(draws, cutOff, controls.weekdayFilter());
        int expected = 0;
        for (const DrawRecord& d : draws) {
            const int box = (domain::weekdayNumber(d.drawDate) + 5) % 7; // Monday first
            if (controls.statsWeekdays()[static_cast<std::size_t>(box)] && d.drawDate >= cutOff) {
                ++expected;
                EXPECT_NE(c.days.find(stats::kWeekdayCaptions[static_cast<std::size_t>(box)][0]),
                          std::string_view::npos);
            }
        }
        EXPECT_EQ(s.selectedDrawCount, expected) << c.days << " " << c.months;
        EXPECT_GT(expected == 0 ? 1 : expected, 0);
    }
    // Monday alone over 401 days: 57 or 58 Mondays, never the other days.
    const stats::DrawSelection mondays =
        stats::selectDraws(draws, 0, withWeekdays("L").weekdayFilter());
    for (const stats::DrawListRow& row : mondays.rows) {
        EXPECT_TRUE(row.date.ends_with("Lunes")) << row.date;
    }
    EXPECT_EQ(stats::selectDraws(draws, 0, withWeekdays("").weekdayFilter()).selectedDrawCount, 0);
}

TEST(SelectionRule, MonthsOfThirtyAndAHalfDays)
{
    const std::vector<DrawRecord> draws = dailyDraws(800);
    for (const auto& [months, oldestDaysBack] : {std::pair{1, 30}, {2, 61}, {6, 183}, {24, 732}}) {
        SelectionControls c = SelectionControls::initial();
        SelectionState s;
        ASSERT_EQ(click(c, s, stats::kStatsPeriodBox), true);
        const double cutOff = stats::monthsChange(c, stats::kStatsSlider, months, kToday);
        EXPECT_DOUBLE_EQ(cutOff, kToday - 30.5 * months);
        const stats::DrawSelection walk = stats::selectDraws(draws, cutOff, c.weekdayFilter());
        EXPECT_EQ(walk.oldestDate, kToday - oldestDaysBack) << months;
        EXPECT_EQ(walk.selectedDrawCount, oldestDaysBack + 1) << months;
    }
}

TEST(SelectionRule, OneMonthOnElevenDecember)
{
    const DrawRecord eleventh{{1, 2, 3, 4, 5, 6, 7, 8}, domain::dayCountFromCivil(2026, 11, 11)};
    const DrawRecord tenth{{1, 2, 3, 4, 5, 6, 7, 8}, domain::dayCountFromCivil(2026, 11, 10)};
    SelectionControls c = SelectionControls::initial();
    SelectionState s;
    const auto restricted = click(c, s, stats::kWizardTodosBox); // "Todos" unticked in the wizard
    ASSERT_EQ(restricted, true);
    const double cutOff = stats::applyPeriod(c, *restricted, kToday);
    EXPECT_EQ(stats::selectDraws(std::vector{eleventh}, cutOff).selectedDrawCount, 1);
    EXPECT_EQ(stats::selectDraws(std::vector{tenth}, cutOff).selectedDrawCount, 0);
}

TEST(BoxClick, TodosAndPeriodArePairedInBothSets)
{
    for (const int box : {stats::kStatsTodosBox, stats::kWizardTodosBox, stats::kStatsPeriodBox,
                          stats::kWizardPeriodBox}) {
        SelectionControls c = SelectionControls::initial();
        SelectionState s;
        // Unticking "Todos" or ticking a period box restricts; the next click on it undoes it.
        EXPECT_EQ(click(c, s, box), true) << box;
        EXPECT_FALSE(ticked(c, stats::kStatsTodosBox));
        EXPECT_FALSE(ticked(c, stats::kWizardTodosBox));
        EXPECT_TRUE(ticked(c, stats::kStatsPeriodBox));
        EXPECT_TRUE(ticked(c, stats::kWizardPeriodBox));
        (void)stats::applyPeriod(c, true, kToday);
        EXPECT_TRUE(c.slidersVisible);
        EXPECT_EQ(click(c, s, box), false) << box;
        EXPECT_TRUE(ticked(c, stats::kStatsTodosBox));
        EXPECT_TRUE(ticked(c, stats::kWizardTodosBox));
        EXPECT_FALSE(ticked(c, stats::kStatsPeriodBox));
        EXPECT_FALSE(ticked(c, stats::kWizardPeriodBox));
        EXPECT_DOUBLE_EQ(stats::applyPeriod(c, false, kToday), 0.0);
        EXPECT_FALSE(c.slidersVisible);
    }
}

TEST(BoxClick, WeekdaysAreCopiedToTheirTwins)
{
    for (std::size_t d = 0; d < 7; ++d) {
        for (const bool fromWizard : {false, true}) {
            SelectionControls c = SelectionControls::initial();
            SelectionState s;
            const int box =
                fromWizard ? stats::kWizardWeekdayBoxes[d] : stats::kStatsWeekdayBoxes[d];
            const int twin =
                fromWizard ? stats::kStatsWeekdayBoxes[d] : stats::kWizardWeekdayBoxes[d];
            EXPECT_EQ(click(c, s, box), false);
            EXPECT_FALSE(ticked(c, box));
            EXPECT_FALSE(ticked(c, twin));
            const stats::WeekdayTicks stats = c.statsWeekdays();
            for (std::size_t other = 0; other < 7; ++other) {
                EXPECT_EQ(stats[other], other != d);
            }
        }
    }
}

TEST(BoxClick, ComparativaTicksAndDisablesTheStatisticsWeekdays)
{
    SelectionControls c = SelectionControls::initial();
    SelectionState s;
    (void)click(c, s, stats::kWizardWeekdayBoxes[0]); // Monday off in both sets
    (void)click(c, s, stats::kWizardWeekdayBoxes[2]); // Wednesday off in both sets
    (void)click(c, s, stats::kComparativaBox);
    EXPECT_TRUE(c.legendVisible);
    for (std::size_t d = 0; d < 7; ++d) {
        EXPECT_TRUE(ticked(c, stats::kStatsWeekdayBoxes[d]));
        EXPECT_FALSE(c.enabled[static_cast<std::size_t>(stats::kStatsWeekdayBoxes[d])]);
        EXPECT_TRUE(c.enabled[static_cast<std::size_t>(stats::kWizardWeekdayBoxes[d])]);
    }
    EXPECT_FALSE(ticked(c, stats::kWizardWeekdayBoxes[0])) << "the wizard boxes are not touched";
    EXPECT_EQ(c.weekdayFilter(), stats::kAllWeekdays);
    // A wizard click meanwhile leaves the disabled boxes ticked.
    (void)click(c, s, stats::kWizardWeekdayBoxes[4]);
    EXPECT_FALSE(ticked(c, stats::kWizardWeekdayBoxes[4]));
    EXPECT_TRUE(ticked(c, stats::kStatsWeekdayBoxes[4]));
    (void)click(c, s, stats::kComparativaBox);
    EXPECT_FALSE(c.legendVisible);
    EXPECT_TRUE(c.enabled[static_cast<std::size_t>(stats::kStatsWeekdayBoxes[0])]);
}

TEST(BoxClick, AClickWhileBusyOrOnAnotherBoxIsNotHandled)
{
    SelectionControls c = SelectionControls::initial();
    SelectionState s;
    s.selectionBusy = true;
    EXPECT_EQ(stats::boxClick(c, s, stats::kStatsTodosBox, false), std::nullopt);
    s.selectionBusy = false;
    EXPECT_EQ(stats::boxClick(c, s, -1, true), std::nullopt);
    EXPECT_EQ(stats::boxClick(c, s, 19, true), std::nullopt);
    EXPECT_FALSE(s.selectionBusy);
    EXPECT_EQ(stats::boxClick(c, s, stats::kStatsTodosBox, false), true);
    EXPECT_TRUE(s.selectionBusy);
    stats::SorteosRow row;
    (void)stats::describeSelection(s, c, row);
    EXPECT_FALSE(s.selectionBusy);
}

TEST(Months, CaptionsAndBothSlidersFollow)
{
    SelectionControls c = SelectionControls::initial();
    SelectionState s;
    (void)click(c, s, stats::kStatsPeriodBox);
    EXPECT_EQ(c.periodCaption, "Último mes");
    (void)stats::monthsChange(c, stats::kWizardSlider, 6, kToday);
    EXPECT_EQ(c.months, (std::array<int, 2>{6, 6}));
    EXPECT_EQ(c.periodCaption, "Últimos 6 meses");
    (void)stats::monthsChange(c, stats::kStatsSlider, 1, kToday);
    EXPECT_EQ(c.periodCaption, "Último mes");
    // A smaller maximum brings both sliders down.
    (void)stats::monthsChange(c, stats::kStatsSlider, 20, kToday);
    stats::setMonthsMaximum(c, 12);
    EXPECT_EQ(c.months, (std::array<int, 2>{12, 12}));
    EXPECT_EQ(c.periodCaption, "Últimos 12 meses");
    // While "Todos" is ticked a slider moved by the program does not narrow the selection.
    SelectionControls all = SelectionControls::initial();
    EXPECT_DOUBLE_EQ(stats::monthsChange(all, stats::kStatsSlider, 3, kToday), 0.0);
}

TEST(Months, TheCutOffOfARefreshIsThePeriodTheBoxesShow)
{
    SelectionControls c = SelectionControls::initial();
    SelectionState s;
    EXPECT_DOUBLE_EQ(stats::selectionCutOff(c, kToday), 0.0); // "Todos"
    (void)stats::monthsChange(c, stats::kStatsSlider, 9, kToday);
    EXPECT_DOUBLE_EQ(stats::selectionCutOff(c, kToday), 0.0); // still "Todos"
    (void)click(c, s, stats::kStatsPeriodBox);
    EXPECT_DOUBLE_EQ(stats::selectionCutOff(c, kToday), kToday - 30.5 * 9);
    (void)stats::monthsChange(c, stats::kWizardSlider, 6, kToday);
    EXPECT_DOUBLE_EQ(stats::selectionCutOff(c, kToday), kToday - 183.0);
    (void)click(c, s, stats::kWizardTodosBox);
    EXPECT_DOUBLE_EQ(stats::selectionCutOff(c, kToday), 0.0);
}

TEST(WeekdayTexts, EveryFixedWording)
{
    struct Case
    {
        const char* days;
        const char* sentence;
        const char* shortText;
    };
    const std::string s = "sólo los números de los sorteos del ";
    const Case cases[] = {
        {"LMVS", "LUNES, MARTES, VIERNES y SÁBADO.", "LUNES, MARTES, VIERNES y SÁBADO."},
        {"LMXJVS", "LUNES, MARTES, MIÉRCOLES, JUEVES, VIERNES y SÁBADO.", "L, M, X, J, V y S."},
        {"LMJ", "LUNES, MARTES y JUEVES", "Lunes, Martes y Jueves."},
        {"LMS", "LUNES, MARTES y SÁBADO", "Lunes, Martes y Sábado."},
        {"LMJS", "LUNES, MARTES, JUEVES y SÁBADO", "Lunes, Martes, Jueves y Sábado."},
        {"LMXV", "LUNES, MARTES, MIÉRCOLES y VIERNES", "Lunes, Martes, Miércoles y Viernes."},
        {"LMXJ", "LUNES, MARTES, MIÉRCOLES y JUEVES", "Lunes, Martes, Miércoles y Jueves."},
        {"LMXS", "LUNES, MARTES, MIÉRCOLES y Sábado", "Lunes, Martes, Miércoles y Sábado."},
        {"LMXJS", "LUNES, MARTES, MIÉRCOLES, JUEVES y SÁBADO",
         "Lunes, Martes, Miércoles, Jueves y Sábado."},
        {"LMXVS", "LUNES, MARTES, MIÉRCOLES, VIERNES y SÁBADO",
         "Lunes, Martes, Miércoles, Viernes y Sábado."},
        {"XJS", "MIÉRCOLES, JUEVES y SÁBADO.", "Miércoles Jueves y Sábado."},
        {"MJVD", "MARTES, JUEVES, VIERNES Y DOMINGO.", "Martes, Jueves, Viernes y Domingo."},
        {"LJD", "LUNES, JUEVES Y DOMINGO.", "Lunes, Jueves y Domingo."},
        {"LMSD", "LUNES, MARTES, SÁBADO y DOMINGO.", "Lunes, Martes, Sábado y Domingo"},
        {"LMXJSD", "LUNES, MARTES, MIÉRCOLES, JUEVES, SÁBADO y DOMINGO.", "L, M, X, J, S y D."},
        {"LMXVSD", "LUNES, MARTES, MIÉRCOLES, VIERNES, SÁBADO y DOMINGO.", "L, M, X, V, S y D."},
        {"MXJVSD", "MARTES, MIÉRCOLES, JUEVES, VIERNES, SÁBADO y DOMINGO.", "M, X, J, V, S y D."},
        {"LXJVSD", "LUNES, MIÉRCOLES, JUEVES, VIERNES, SÁBADO y DOMINGO.", "L, X, J, V, S y D."},
        {"LMXJVD", "LUNES, MARTES, MIÉRCOLES, JUEVES, VIERNES y DOMINGO.", "L, M, X, J, V y D."},
        {"LXJVD", "LUNES, MIÉRCOLES, JUEVES y VIERNES y DOMINGO.",
         "Lunes, Miércoles, Jueves, Viernes y Domingo."},
        {"XJSD", "MIÉRCOLES, JUEVES, SÁBADO y DOMINGO.", "Miércoles Jueves, Sábado y Domingo."},
    };
    for (const Case& c : cases) {
        const auto t = stats::weekdayTexts(ticks(c.days));
        ASSERT_TRUE(t) << c.days;
        EXPECT_EQ(t->sentence, s + c.sentence) << c.days;
        EXPECT_EQ(t->shortText, c.shortText) << c.days;
    }
}

TEST(WeekdayTexts, TheRuleFromOneToSevenDays)
{
    struct Case
    {
        const char* days;
        const char* sentence;
        const char* shortText;
    };
    const Case cases[] = {
        {"L", "sólo los números de los sorteos del LUNES.", "Lunes."},
        {"D", "sólo los números de los sorteos del DOMINGO.", "Domingo."},
        {"MJ", "sólo los números de los sorteos del MARTES y JUEVES.", "Martes y Jueves."},
        {"LJ", "sólo los números de los sorteos del LUNES y JUEVES.", "Lunes y Jueves."},
        {"XSD", "sólo los números de los sorteos del MIÉRCOLES, SÁBADO y DOMINGO.",
         "Miércoles, Sábado y Domingo."},
        {"LMJV", "sólo los números de los sorteos del LUNES, MARTES, JUEVES y VIERNES.",
         "Lunes, Martes, Jueves y Viernes."},
        {"LMJVD", "sólo los números de los sorteos del LUNES, MARTES, JUEVES, VIERNES y DOMINGO.",
         "Lunes, Martes, Jueves, Viernes y Domingo."},
        {"LMJVSD",
         "sólo los números de los sorteos del LUNES, MARTES, JUEVES, VIERNES, SÁBADO y DOMINGO.",
         "Lunes, Martes, Jueves, Viernes, Sábado y Domingo."},
        {"LMXJVSD", "TODOS los sorteos de la semana.", "Todos."},
    };
    for (const Case& c : cases) {
        const auto t = stats::weekdayTexts(ticks(c.days));
        ASSERT_TRUE(t) << c.days;
        EXPECT_EQ(t->sentence, c.sentence) << c.days;
        EXPECT_EQ(t->shortText, c.shortText) << c.days;
    }
    EXPECT_FALSE(stats::weekdayTexts(ticks("")));
}

TEST(WeekdayTexts, EveryOtherCombinationFollowsTheRule)
{
    const std::array<std::string, 7> upper{"LUNES",   "MARTES", "MIÉRCOLES", "JUEVES",
                                           "VIERNES", "SÁBADO", "DOMINGO"};
    int ruled = 0;
    for (unsigned mask = 1; mask < 127; ++mask) {
        stats::WeekdayTicks t{};
        std::vector<std::string> names;
        for (std::size_t d = 0; d < 7; ++d) {
            t[d] = (mask >> d) & 1U;
            if (t[d]) {
                names.push_back(upper[d]);
            }
        }
        std::string sentence = "sólo los números de los sorteos del " + names.front();
        for (std::size_t i = 1; i < names.size(); ++i) {
            sentence += (i + 1 == names.size() ? " y " : ", ") + names[i];
        }
        sentence += ".";
        const auto texts = stats::weekdayTexts(t);
        ASSERT_TRUE(texts);
        ruled += texts->sentence == sentence ? 1 : 0;
    }
    // 126 combinations of one to six days; 11 rows of the table reword the sentence.
    EXPECT_EQ(ruled, 126 - 11);
}

TEST(DescribeSelection, InitialStateAndPeriodPhrases)
{
    SelectionControls c = SelectionControls::initial();
    SelectionState s;
    s.selectedDrawCount = 3;
    s.selectionOldestDate = domain::dayCountFromCivil(2025, 1, 20);
    s.selectionNewestDate = domain::dayCountFromCivil(2025, 1, 22);
    stats::SelectionDescription d = stats::describeSelection(s, c, {});
    EXPECT_EQ(d.row,
              (stats::SorteosRow{s.selectionOldestDate, s.selectionNewestDate, 3, "Todos."}));
    EXPECT_EQ(d.summaryLine, "-Tiene seleccionados todos los sorteos. Desde el 20/01/2025 al "
                             "22/01/2025, en total, 3 sorteos en la base de datos.");
    EXPECT_EQ(d.weekdayLine, "-Ha seleccionado TODOS los sorteos de la semana.");

    (void)click(c, s, stats::kStatsTodosBox);
    d = stats::describeSelection(s, c, d.row);
    EXPECT_TRUE(d.summaryLine.starts_with(
        "-Tiene seleccionados sólo el último mes de sorteos, desde el 20/01/2025 al "))
        << d.summaryLine;
    (void)stats::monthsChange(c, stats::kStatsSlider, 6, kToday);
    d = stats::describeSelection(s, c, d.row);
    EXPECT_TRUE(
        d.summaryLine.starts_with("-Tiene seleccionados los últimos 6 meses de sorteos, desde el "))
        << d.summaryLine;

    c = withWeekdays("LJ");
    d = stats::describeSelection(s, c, d.row);
    EXPECT_EQ(d.weekdayLine,
              "-Ha seleccionado sólo los números de los sorteos del LUNES y JUEVES.");
    EXPECT_EQ(d.row.Diasajugar, "Lunes y Jueves.");
}

TEST(DescribeSelection, NothingSelected)
{
    const stats::SorteosRow previous{10, 20, 5, "Martes."};
    SelectionState s;
    s.selectionOldestDate = 10;
    s.selectionNewestDate = 20;
    // No weekday ticked: the short text stays, the 0-draw message shows.
    SelectionControls none = withWeekdays("");
    stats::DrawSelection walk = stats::selectDraws(dailyDraws(30), 0, none.weekdayFilter());
    stats::takeWalk(s, walk);
    stats::SelectionDescription d = stats::describeSelection(s, none, previous);
    EXPECT_EQ(d.row, (stats::SorteosRow{10, 20, 0, "Martes."}));
    EXPECT_EQ(d.weekdayLine, "¡¡Con 0 sorteos seleccionados no es posible continuar!!");
    // Weekdays ticked but no draw of theirs in the period: the short text follows the boxes.
    SelectionControls sundays = withWeekdays("D");
    walk = stats::selectDraws(dailyDraws(3), 0, sundays.weekdayFilter()); // Tuesday to Friday
    stats::takeWalk(s, walk);
    d = stats::describeSelection(s, sundays, previous);
    EXPECT_EQ(d.row.Total, 0);
    EXPECT_EQ(d.row.Diasajugar, "Domingo.");
    EXPECT_EQ(d.weekdayLine, stats::kNoDrawsLine);
}

TEST(DescribeSelection, OneDrawGivesOneDate)
{
    const std::vector<DrawRecord> one{{{3, 11, 25, 26, 40, 49, 1, 0}, kToday}};
    SelectionState s;
    stats::takeWalk(s, stats::selectDraws(one, 0));
    const auto d = stats::describeSelection(s, SelectionControls::initial(), {});
    EXPECT_EQ(d.row.Dia1, kToday);
    EXPECT_EQ(d.row.Dia2, kToday);
    EXPECT_EQ(d.row.Total, 1);
}

TEST(DescribeSelection, SorteosRowOverTheRealArchive)
{
    const std::vector<DrawRecord> real = kt::loadRealDraws();
    SelectionState s;
    const SelectionControls c = SelectionControls::initial();
    stats::takeWalk(s, stats::selectDraws(real, 0, c.weekdayFilter()));
    const auto d = stats::describeSelection(s, c, {});
    EXPECT_EQ(d.row.Dia1, real.front().drawDate);
    EXPECT_EQ(d.row.Dia2, real.back().drawDate);
    EXPECT_EQ(d.row.Total, static_cast<int>(real.size()));
    EXPECT_EQ(d.row.Diasajugar, "Todos.");
}

TEST(Tallies, TwentyFiveIsInBothHalves)
{
    const domain::DayCount wednesday = domain::dayCountFromCivil(2026, 12, 9);
    const std::vector<DrawRecord> one{{{3, 11, 25, 26, 40, 49, 7, 5}, wednesday}};
    const stats::NumberTallies t = stats::numberTallies(stats::selectDraws(one, 0));
    EXPECT_EQ(t.firstHalf[0].label, " 1");
    EXPECT_EQ(t.firstHalf[24].label, " 25");
    EXPECT_EQ(t.secondHalf[0].label, " 25");
    EXPECT_EQ(t.secondHalf[24].label, " 49");
    EXPECT_EQ(t.firstHalf[24], t.secondHalf[0]);
    EXPECT_EQ(t.secondHalf[0].count, 1);
    EXPECT_EQ(t.secondHalf[0].byWeekday, (std::array<int, 7>{0, 0, 1, 0, 0, 0, 0}));
    int total = 0;
    for (const auto* half : {&t.firstHalf, &t.secondHalf}) {
        for (const stats::TallyRow& row : *half) {
            const bool drawn = row.number == 3 || row.number == 11 || row.number == 25 ||
                               row.number == 26 || row.number == 40 || row.number == 49;
            EXPECT_EQ(row.count, drawn ? 1 : 0) << row.number;
            total += row.count;
        }
    }
    EXPECT_EQ(total, 7) << "25 is shown twice, the complementario never";

    const stats::ChartData plain = stats::chartData(t, 2, false);
    ASSERT_EQ(plain.series.size(), 1U);
    EXPECT_EQ(plain.labels.front(), " 25");
    EXPECT_EQ(plain.series[0].values[0], 1);
    EXPECT_EQ(plain.maximum, 1);
    const stats::ChartData byDay = stats::chartData(t, 2, true);
    ASSERT_EQ(byDay.series.size(), 7U);
    EXPECT_EQ(byDay.series[2].name, "Miércoles");
    EXPECT_EQ(byDay.series[2].values[0], 1);
    EXPECT_EQ(stats::chartData(t, 1, true).series[2].values[24], 1);
    EXPECT_EQ(byDay.series[0].values[0], 0);
}

TEST(Tallies, WeekdayColumnsAddUpOverTheRealArchive)
{
    const stats::DrawSelection walk = stats::selectDraws(kt::loadRealDraws(), 0);
    const stats::NumberTallies t = stats::numberTallies(walk);
    for (const auto* half : {&t.firstHalf, &t.secondHalf}) {
        for (const stats::TallyRow& row : *half) {
            int sum = 0;
            for (const int v : row.byWeekday) {
                sum += v;
            }
            EXPECT_EQ(sum, row.count) << row.number;
            EXPECT_EQ(row.count, walk.tallies[static_cast<std::size_t>(row.number)]);
        }
    }
}

TEST(Ranking, DescendingCountsAndAscendingNumbersForEqualCounts)
{
    const domain::DayCount d = kToday;
    const std::vector<DrawRecord> draws{{{3, 11, 25, 26, 40, 49, 1, 0}, d - 2},
                                        {{3, 11, 25, 30, 41, 48, 1, 0}, d - 1},
                                        {{3, 12, 26, 31, 42, 47, 1, 0}, d}};
    const stats::Ranking r = stats::rankNumbers(stats::numberTallies(stats::selectDraws(draws, 0)));
    // 3 three times; 11, 25, 26 twice; then the ones in ascending order; then the zeros.
    const std::array<std::int16_t, 12> head{3, 11, 25, 26, 12, 30, 31, 40, 41, 42, 47, 48};
    for (std::size_t i = 0; i < head.size(); ++i) {
        EXPECT_EQ(r.rankedNumbers[i], head[i]) << i;
    }
    EXPECT_EQ(r.rankedCounts[0], 3);
    EXPECT_EQ(r.rankedCounts[3], 2);
    EXPECT_EQ(r.rankedNumbers[12], 49);
    EXPECT_EQ(r.rankedCounts[12], 1);
    EXPECT_EQ(r.rankedNumbers[13], 1);
    EXPECT_EQ(r.rankedNumbers[48], 46);
    EXPECT_EQ(r.rankedCounts[48], 0);
    // Every number once.
    std::array<int, 50> seen{};
    for (const std::int16_t n : r.rankedNumbers) {
        ++seen[static_cast<std::size_t>(n)];
    }
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 49);
}

TEST(Ranking, NumerosRows)
{
    const std::vector<DrawRecord> one{{{3, 11, 25, 26, 40, 49, 1, 0}, kToday}};
    const stats::Ranking r = stats::rankNumbers(stats::numberTallies(stats::selectDraws(one, 0)));
    EXPECT_EQ(stats::numerosRows(r, 6), (std::vector<stats::NumerosRow>{
                                            {3, 1}, {11, 1}, {25, 1}, {26, 1}, {40, 1}, {49, 1}}));
    EXPECT_EQ(stats::numerosRows(r, 1), (std::vector<stats::NumerosRow>{{3, 1}}));
    const auto all = stats::numerosRows(r, 49);
    ASSERT_EQ(all.size(), 49U);
    EXPECT_EQ(all.back(), (stats::NumerosRow{48, 0}));
    EXPECT_TRUE(stats::numerosRows(r, 0).empty());
    EXPECT_EQ(stats::numerosRows(r, 60).size(), 49U);
}
