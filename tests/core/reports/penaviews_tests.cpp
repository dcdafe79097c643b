/*
 * Checks the texts, counts and chart values shown for a list of peñas, for one peña in detail and
 * for its weekly cost summary, then the messages and session state behind the commands. Builders
 * make the records in memory, all dated from one Monday so that play days and draws line up. The
 * same bet count field feeds every view: it is a number of simple bets or, from 501 to 506, the
 * code of a multiple. The summary also takes effectiveness and draw count as finished texts, in
 * the form the detail view shows them.
 */
#include "domain/calendar.h"
#include "domain/clock.h"
#include "domain/rules.h"
#include "manager/penacommands.h"
#include "manager/penaviews.h"
#include "reports/resumenpena.h"
#include "session/session.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace manager = kalibet::manager;
namespace reports = kalibet::reports;
namespace storage = kalibet::storage;
using storage::DrawRecord;
using storage::PenaRecord;

namespace {

// This has to be a Monday: the detail test counts the Mondays from here on, and the list test
// expects it as 07/12/2026.
const domain::DayCount kMonday = domain::dayCountFromCivil(2026, 12, 7);

// Bet b starts at b + 1 and goes up in steps of 8, wrapping after 49: bet 0 is 1, 9, 17, 25, 33,
// 41, while bet 10 ends in 2. The six numbers stay distinct because the offsets, 0 to 40, are
// below 49. `bets` must not exceed the 205 rows of the record. `days` is stored as given, so
// callers decide whether it is padded.
PenaRecord simple(int bets, const std::string& days, std::array<std::int16_t, 8> premios = {})
{
    PenaRecord p;
    p.Nombre = "Simple              ";
    p.Diasajugar = days;
    p.NumApuestas = static_cast<std::int16_t>(bets);
    p.Dia1 = kMonday;
    p.Premios = premios;
    for (int b = 0; b < bets; ++b) {
        for (int e = 0; e < 6; ++e) {
            p.Apuestas[static_cast<std::size_t>(b)][static_cast<std::size_t>(e)] =
                static_cast<std::int16_t>((b + e * 8) % 49 + 1);
        }
    }
    return p;
}

// A multiple keeps its one bet in row 0, and `code` decides how many numbers it has: 504 gives
// nine, from 1 to 33. Steps of 4 keep even the eleven numbers of 506 within range, ending at 41.
PenaRecord multiple(int code, const std::string& days = "Todos")
{
    PenaRecord p;
    p.Nombre = "Multiple";
    p.Diasajugar = days;
    p.NumApuestas = static_cast<std::int16_t>(code);
    p.Dia1 = kMonday;
    for (int e = 0; e < domain::cuantos(code); ++e) {
        p.Apuestas[0][static_cast<std::size_t>(e)] = static_cast<std::int16_t>(e * 4 + 1);
    }
    return p;
}

/// One draw a day from `first` for `days` days.
std::vector<DrawRecord> dailyDraws(domain::DayCount first, int days)
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < days; ++i) {
        DrawRecord d;
        // The same numbers serve for each draw, since the expected values here depend only on
        // dates and on how many draws there are.
        d.numbers = {1, 2, 3, 4, 5, 6, 7, 0};
        d.drawDate = first + i;
        draws.push_back(d);
    }
    return draws;
}

} // namespace

// Numbers below ten get a leading blank, so each takes two characters. The order is kept: the 9
// after 40 stays there.
TEST(PenaViews, BetLineSpacesNumbersBelowTen)
{
    const std::int16_t a[] = {5, 12, 23, 34, 41, 49};
    EXPECT_EQ(manager::betLine(a), " 5-12-23-34-41-49");
    const std::int16_t b[] = {1, 2, 3, 10, 20, 30, 40, 9, 49};
    EXPECT_EQ(manager::betLine(b), " 1- 2- 3-10-20-30-40- 9-49");
}

TEST(PenaViews, OneDecimalRoundsHalvesToEvenWithAComma)
{
    const std::pair<double, const char*> cases[] = {
        {50.0, "50"}, {12.25, "12,2"}, {0.25, "0,2"},  {0.75, "0,8"}, {100.0 / 3.0, "33,3"},
        {0.0, "0"},   {250.0, "250"},  {99.96, "100"}, {0.04, "0"},   {114.2857, "114,3"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(manager::oneDecimal(value), text) << value;
    }
}

TEST(PenaViews, EmptyListShowsTheNeverWonSummary)
{
    const manager::PenaList list = manager::penaList({}, 0);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_FALSE(list.commandsEnabled);
    EXPECT_EQ(list.summary.label13, "0");
    EXPECT_EQ(list.summary.text4, "¡Nunca has acertado nada!");
    EXPECT_EQ(list.summary.text5, "");
    EXPECT_EQ(list.summary.chart, (manager::ChartData{1, 0}));

    // Without a peña the draws are not counted: three are passed, yet the label is "-". The chart
    // is {0, 0} here, against {1, 0} for the empty list.
    const manager::PenaDetail none = manager::penaDetail(nullptr, dailyDraws(kMonday, 3));
    EXPECT_TRUE(none.bets.empty());
    EXPECT_EQ(none.label17, "-");
    EXPECT_EQ(none.label16, "-");
    EXPECT_EQ(none.label28, "-Apuestas sencillas.");
    EXPECT_EQ(none.label3[0], "0");
    EXPECT_EQ(none.chart, (manager::ChartData{0, 0}));
}

TEST(PenaViews, ListRowsAndSummaryEffectiveness)
{
    struct Case
    {
        std::vector<std::array<std::int16_t, 8>> premios; // one per peña
        int drawsPlayed;
        const char* label13;
        const char* text4;
        manager::ChartData chart;
    };
    // Prizes are added over all peñas and divided by the draws, which are not multiplied by the
    // number of peñas: 3 + 2 over 10 is 50%. The percentage stops at 100. The chart holds draws
    // minus prizes, not below 0, and then the prizes; with neither draws nor prizes it is {1, 0}.
    // A list with peñas but no prizes says 0%, not the never-won text of the empty list.
    const Case cases[] = {
        // 3 and 2 prizes over 10 draws: 50%.
        {{{0, 0, 0, 3, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 0, 0, 0}},
         10,
         "5",
         "50% de efectividad en premios",
         {5, 5}},
        // More prizes than draws: 100%.
        {{{0, 0, 0, 9, 2, 1, 0, 1}}, 4, "13", "100% de efectividad en premios", {0, 13}},
        // Nothing won in 7 draws.
        {{std::array<std::int16_t, 8>{}, std::array<std::int16_t, 8>{}},
         7,
         "0",
         "0% de efectividad en premios",
         {7, 0}},
        // Nothing won, nothing played.
        {{std::array<std::int16_t, 8>{}}, 0, "0", "0% de efectividad en premios", {1, 0}},
        // 1 of 3: 33,3%.
        {{{0, 0, 0, 0, 0, 0, 1, 0}}, 3, "1", "33,3% de efectividad en premios", {2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<PenaRecord> penas;
        for (const auto& p : c.premios) {
            penas.push_back(simple(2, "Lunes", p));
        }
        const manager::PenaList list = manager::penaList(penas, c.drawsPlayed);
        EXPECT_TRUE(list.commandsEnabled);
        EXPECT_EQ(list.rows.size(), penas.size());
        EXPECT_EQ(list.summary.label13, c.label13);
        EXPECT_EQ(list.summary.text4, c.text4);
        EXPECT_EQ(list.summary.text5, "en " + std::to_string(c.drawsPlayed) + " sorteos");
        EXPECT_EQ(list.summary.chart, c.chart);
    }
}

TEST(PenaViews, ListColumnsShowCuantosDateAndDays)
{
    // The bets column shows how many simple bets a multiple is worth. Nine numbers make 84 groups
    // of six and eleven make 462; five numbers can be completed with any of the other 44. Name and
    // days keep their padding, as the first row shows.
    std::vector<PenaRecord> penas = {simple(12, "Martes         "), multiple(504), multiple(503),
                                     multiple(506, "Sábado")};
    const manager::PenaList list = manager::penaList(penas, 0);
    ASSERT_EQ(list.rows.size(), 4U);
    EXPECT_EQ(list.rows[0], (manager::PenaListRow{"Simple              ", "12", "07/12/2026",
                                                  "Martes         "}));
    EXPECT_EQ(list.rows[1].apuestas, "84");
    EXPECT_EQ(list.rows[2].apuestas, "44");
    EXPECT_EQ(list.rows[3].apuestas, "462");
    EXPECT_EQ(list.rows[3].dias, "Sábado");
}

TEST(PenaViews, DetailOfEachKind)
{
    // The draws run from two weeks before Dia1 to 13 days after it. The 14 from Dia1 on can count,
    // and two of those are Mondays.
    const std::vector<DrawRecord> draws = dailyDraws(kMonday - 14, 28); // 4 Mondays from Dia1 on
    {
        const PenaRecord p = simple(8, "Lunes", {0, 0, 0, 1, 0, 0, 0, 0});
        const manager::PenaDetail d = manager::penaDetail(&p, draws);
        ASSERT_EQ(d.bets.size(), 8U);
        EXPECT_EQ(d.bets[0], manager::betLine(std::span(p.Apuestas[0]).first(6)));
        EXPECT_EQ(d.label28, "-Apuestas sencillas.");
        EXPECT_EQ(d.label29, "");
        EXPECT_EQ(d.label17, "2"); // Mondays on or after Dia1: 7 and 14 December
        EXPECT_EQ(d.label16, "50 %");
        EXPECT_EQ(d.chart, (manager::ChartData{1, 1}));
        EXPECT_EQ(d.listHeightTwips, 8 * 225);
    }
    {
        const PenaRecord p = multiple(504);
        const manager::PenaDetail d = manager::penaDetail(&p, draws);
        ASSERT_EQ(d.bets.size(), 1U);
        EXPECT_EQ(d.bets[0], " 1- 5- 9-13-17-21-25-29-33");
        EXPECT_EQ(d.label28, "-Apuesta múltiple de 9 nºs.");
        EXPECT_EQ(d.label17, "14"); // every day from Dia1
        EXPECT_EQ(d.label16, "0 %");
        EXPECT_EQ(d.listHeightTwips, 225 + 100);
    }
    {
        PenaRecord p = simple(30, "Todos", {0, 0, 0, 10, 5, 1, 0, 0});
        p.RedNumeros = 10;
        p.RedGarantia = 4;
        const std::int16_t chosen[] = {2, 5, 9, 14, 21, 27, 33, 38, 42, 49};
        std::copy(std::begin(chosen), std::end(chosen), p.RedElegidos.begin());
        const manager::PenaDetail d = manager::penaDetail(&p, draws);
        EXPECT_EQ(d.bets.size(), 30U);
        EXPECT_EQ(d.label28, "-Reducida de 10 nºs al 4:");
        // Unlike the bet lines, this list has no blank before numbers below ten.
        EXPECT_EQ(d.label29, "2-5-9-14-21-27-33-38-42-49");
        EXPECT_EQ(d.label3, (std::array<std::string, 5>{"10", "5", "1", "0", "0"}));
        // The detail view does not stop at 100 as the list summary does; only the chart's first
        // value is held at 0.
        EXPECT_EQ(d.label16, "114,3 %"); // 16 prizes in 14 draws: above 100
        EXPECT_EQ(d.chart, (manager::ChartData{0, 16}));
        EXPECT_EQ(d.listHeightTwips, 4935);
    }
}

// label3[i] shows Premios[i + 3]. The five counts differ so that a swapped pair would be noticed.
TEST(PenaViews, DetailCountersFollowTheirCaptions)
{
    PenaRecord p = simple(1, "Todos", {0, 0, 0, 3, 4, 5, 6, 7});
    const manager::PenaDetail d = manager::penaDetail(&p, {});
    // Index 3 beside "-Aciertos de 6: " is Premios[6]; index 4 beside "5+C" is Premios[7].
    EXPECT_EQ(d.label3, (std::array<std::string, 5>{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(d.label17, "0");
    EXPECT_EQ(d.label16, "100 %"); // empty archive, prizes counted
    EXPECT_EQ(d.chart, (manager::ChartData{0, 25}));
    // With no draws to divide by, the text depends on the prizes: some give "100 %", none gives
    // "-".
    p.Premios = {};
    EXPECT_EQ(manager::penaDetail(&p, {}).label16, "-");
}

TEST(PenaViews, ListHeightFollowsTheRows)
{
    // The heights are 225 twips a row, plus 100 up to 3 rows and minus 150 from 15 rows: 3 rows
    // give 675 + 100 and 22 give 4950 - 150. They stop at 4935, because 23 rows would come to
    // 5025. The pairs sit on both sides of each change.
    const std::pair<int, int> cases[] = {{1, 325},   {3, 775},   {4, 900},   {14, 3150},
                                         {15, 3225}, {22, 4800}, {23, 4935}, {205, 4935}};
    for (const auto& [rows, twips] : cases) {
        const PenaRecord p = simple(rows, "Lunes");
        EXPECT_EQ(manager::penaDetail(&p, {}).listHeightTwips, twips) << rows;
    }
}

TEST(PenaViews, DamagedCountsStayInsideTheRecord)
{
    PenaRecord p = simple(3, "Lunes");
    p.NumApuestas = 400; // beyond 205
    p.RedNumeros = 90;
    // Only 3 bets were filled in, yet 205 lines come back: the count is cut to the rows of the
    // record, not to the rows in use.
    EXPECT_EQ(manager::penaDetail(&p, {}).bets.size(), 205U);
    p.NumApuestas = 520; // an unknown multiple code: no numbers
    // 520 is taken as a multiple although its code is unknown, so there is one line, with empty
    // text, rather than 205.
    const manager::PenaDetail d = manager::penaDetail(&p, {});
    ASSERT_EQ(d.bets.size(), 1U);
    EXPECT_EQ(d.bets[0], "");
}

TEST(ResumenPena, WeeklyCostAndRow)
{
    struct Case
    {
        PenaRecord pena;
        float price;
        float dinero;
        const char* label37;
    };
    const Case cases[] = {
        {simple(8, "Martes"), 0.5F, 4.0F, "4 euros."},
        {simple(8, "Todos"), 0.5F, 28.0F, "28 euros."},
        {multiple(505, "Todos"), 0.5F, 735.0F, "735 euros."},
        {multiple(503, "Miércoles      "), 0.5F, 22.0F, "22 euros."},
        {simple(1, "Lunes"), 0.5F, 0.5F, "0,5 euros."},
        // The single-precision product is 0.90000004: the label shows 7 significant digits.
        {simple(3, "Lunes"), 0.3F, 0.3F * 3.0F, "0,9 euros."},
        {simple(7, "Todos"), 0.1F, 0.1F * 7.0F * 7.0F, "4,9 euros."},
        {simple(3, "Lunes"), 1.15F, 1.15F * 3.0F, "3,45 euros."},
        {multiple(506, "Todos"), 1000.0F, 3234000.0F, "3234000 euros."},
        {simple(1, "Lunes"), 0.123456789F, 0.123456789F, "0,1234568 euros."},
    };
    for (const Case& c : cases) {
        const reports::Resumen r = reports::resumenPena(c.pena, c.price, "12,5 %", "8");
        // The amount may differ in its last bits, since multiplying in another order rounds
        // differently; the label has to match exactly.
        EXPECT_FLOAT_EQ(r.row.Dinero, c.dinero);
        EXPECT_EQ(r.label37, c.label37);
    }
}

TEST(ResumenPena, RowFieldsFromThePenaAndTheLabels)
{
    // Five different prize counts make a column filled from the wrong index show up.
    PenaRecord p = simple(2, "Sábado         ", {0, 0, 0, 1, 2, 3, 4, 5});
    p.Nombre = "Los del bar         ";
    p.Dia2 = kMonday + 5;
    reports::Resumen r = reports::resumenPena(p, 0.5F, "40 %", "12");
    // The days lose their padding in the row, while the name keeps it.
    EXPECT_EQ(r.row.Diasajugar, "Sábado");
    EXPECT_EQ(r.row.Nombre, "Los del bar         ");
    EXPECT_EQ(r.row.Dia1, kMonday);
    EXPECT_EQ(r.row.Dia2, kMonday + 5);
    EXPECT_EQ(r.row.Aciertos, "40 %");
    EXPECT_EQ(r.row.Sorteos, 12);
    EXPECT_EQ(r.row.Premio3, 1);
    EXPECT_EQ(r.row.Premio4, 2);
    EXPECT_EQ(r.row.Premio5, 3);
    EXPECT_EQ(r.row.Premio5C, 5); // "5C" is Premios[7]
    EXPECT_EQ(r.row.Premio6, 4);  // "6" is Premios[6]
    // Never counted: the creation date in both; "-" draws count as 0.
    p.Dia2 = 0;
    r = reports::resumenPena(p, 0.5F, "-", "-");
    EXPECT_EQ(r.row.Dia2, kMonday);
    EXPECT_EQ(r.row.Sorteos, 0);
}

// Selections count from 1, so 0 means none and 4 is past a list of 3. A valid selection returns no
// message.
TEST(PenaCommands, SelectionCheckAndMessages)
{
    EXPECT_EQ(manager::checkSelection(0, 3), manager::noSelectionMessage());
    EXPECT_EQ(manager::checkSelection(4, 3), manager::noSelectionMessage());
    EXPECT_FALSE(manager::checkSelection(3, 3));
    EXPECT_EQ(manager::noSelectionMessage().text, "Seleccione una peña primero...");
    EXPECT_EQ(manager::noSelectionMessage().title, "¡Nooooo!");
    // The name is trimmed on both sides, so the question mark follows it directly.
    const auto q = manager::deleteQuestion("  Los del bar        ");
    EXPECT_EQ(q.text, "¿Seguro que quieres eliminar la Peña Los del bar?");
    EXPECT_EQ(q.title, "Borrar...");
    EXPECT_EQ(q.icon, kalibet::session::Icon::Question);
}

// Editing takes the record as an argument but its number from the session, so selectedPena must be
// set before the call. nextPenaRecord then changes from 5 to the selected 2, and newPenaType is
// the multiple's code less 500: 505 gives 5.
TEST(PenaCommands, StartEditSetsTheSharedState)
{
    const kalibet::testing::TempDir dir;
    const domain::FixedClock clock(kMonday);
    kalibet::session::Session s(dir.path(), clock);
    s.selectedPena = 2;
    s.nextPenaRecord = 5;
    EXPECT_FALSE(manager::startEdit(s, multiple(505)));
    EXPECT_EQ(s.newPenaType, 5);
    EXPECT_EQ(s.editingPena, 1);
    EXPECT_EQ(s.editorPrefilled, 1);
    EXPECT_EQ(s.nextPenaRecord, 2);
    PenaRecord reduced = simple(6, "Lunes");
    // RedNumeros alone marks the record as reduced. The returned warning does not stop the edit
    // from being set up: newPenaType still goes from 5 to 0, the type for simple bets.
    reduced.RedNumeros = 8;
    EXPECT_EQ(manager::startEdit(s, reduced), manager::reducedEditWarning());
    EXPECT_EQ(s.newPenaType, 0);
}
