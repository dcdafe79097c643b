/*
 * Runs the scrutiny on draws and peñas held in memory and checks what comes out: list rows with
 * their texts and colours, prize counters, Dia2, alert state and messages. A typical test builds
 * draws and peñas, adjusts an options value and calls runEscruta, which returns the lists and
 * changes the peña vector in place. That vector is the shared state: a second call on it sees the
 * Dia2 and counters left by the first, so the order of calls inside a test matters. Expected
 * counters come from small hand-worked bets, or over real draws from an independent count.
 */
#include "domain/calendar.h"
#include "domain/rules.h"
#include "scrutiny/breakdown.h"
#include "scrutiny/escruta.h"
#include "scrutiny/rowformatter.h"
#include "scrutinyfixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
using namespace kalibet::scrutiny;
using namespace kalibet::testing::scrutiny;
using storage::DrawRecord;
using storage::PenaRecord;

namespace {

using Bet = std::array<int, 6>;

// Gives the options most tests start from; count is the number of newest draws whose blocks are
// shown, not a limit on how many draws get counted.
ScrutinyOptions options(int count)
{
    ScrutinyOptions o;
    o.count = count;
    // Index 0 applies no name filter, so every peña takes part. Tests that filter must set both a
    // non-zero index and selectorText.
    o.selectorIndex = 0;
    return o;
}

/// Seven draws on consecutive days from Tuesday 8 December 2026, newest last.
std::vector<DrawRecord> week(std::array<int, 6> winning = {40, 41, 42, 43, 44, 45},
                             int complementario = 46)
{
    // The same numbers come up on all seven days, so a bet's expected counter is its prizes per
    // draw times the number of days that count for its peña.
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 7; ++i) {
        draws.push_back(makeDraw(kTuesday + i, winning, complementario));
    }
    return draws;
}

// Against week()'s default numbers 40 to 45 these bets hit none, three and four, so they feed no
// counter, Premios[3] and Premios[4]. None of them holds the complementario 46; changing those
// defaults breaks the expected counts in many tests.
const Bet kLoser = {1, 2, 3, 4, 5, 6};
const Bet kThree = {40, 41, 42, 1, 2, 3};
const Bet kFour = {40, 41, 42, 43, 1, 2};

} // namespace

// --- Simple bets -------------------------------------------------------------------------------

struct PrizeCase
{
    // Used twice: as the test's name suffix, where GoogleTest accepts only letters, digits and
    // underscores, and as the printed form of the parameter.
    const char* name;
    std::array<int, 6> winning;
    int complementario;
    const char* message;
    std::optional<Rgb> colour;
    unsigned redColumns; ///< bit p - 1 set when column p is red
    int counter;         ///< Premios index that grows, 0 for none
    // GoogleTest finds this function through the argument's type and prints the short name in
    // failure output instead of a dump of the object's bytes.
    friend void PrintTo(const PrizeCase& c, std::ostream* os) { *os << c.name; }
};

class SimplePrize : public ::testing::TestWithParam<PrizeCase>
{};

// A bet 1 2 3 4 5 6 against each kind of draw: its message, colours and counter.
TEST_P(SimplePrize, MessageColoursAndCounter)
{
    const PrizeCase& c = GetParam();
    const std::vector<DrawRecord> draws = {makeDraw(kTuesday, c.winning, c.complementario)};
    std::vector<PenaRecord> penas = {simplePena("Uno", {{1, 2, 3, 4, 5, 6}})};
    const ScrutinyResult r = runEscruta(draws, penas, options(1));

    // One draw and one bet give a full block of four rows: separator, peña name, date, then the
    // bet at index 3.
    ASSERT_EQ(r.simple.rowCount(), 4U);
    ASSERT_EQ(r.simple.row(3).kind, RowKind::Bet);
    const std::vector<Cell> cells = RowFormatter(r.simple).cells(3);
    ASSERT_EQ(cells.size(), 8U);
    EXPECT_EQ(cells[0], Cell{});
    for (int p = 1; p <= 6; ++p) {
        EXPECT_EQ(cells[static_cast<std::size_t>(p)].text, std::to_string(p));
        // Bit 0 stands for column 1. With 0b001111 columns 1 to 4 must be red and columns 5 and 6
        // must have no colour at all.
        const bool red = ((c.redColumns >> (p - 1)) & 1U) != 0;
        EXPECT_EQ(cells[static_cast<std::size_t>(p)].colour,
                  red ? std::optional<Rgb>(Rgb{255, 0, 0}) : std::nullopt)
            << "column " << p;
    }
    EXPECT_EQ(cells[7].text, c.message);
    EXPECT_EQ(cells[7].colour, c.colour);

    // The whole array is compared, so a prize that also raised a second counter would fail. For a
    // bet without a prize all eight entries must remain zero.
    std::array<std::int16_t, 8> expected{};
    if (c.counter != 0) {
        expected[static_cast<std::size_t>(c.counter)] = 1;
    }
    EXPECT_EQ(penas[0].Premios, expected);
}

// The complementario matters only beside five hits. FivePlusComplementario has 1 to 5 drawn and 6
// as complementario, which goes to Premios[7]; with four, three or two hits, holding it changes
// neither message nor counter. Its column is not red either: in FourHoldingComplementario the 5
// stays uncoloured.
INSTANTIATE_TEST_SUITE_P(
    Escruta, SimplePrize,
    ::testing::Values(
        PrizeCase{"FivePlusComplementario",
                  {1, 2, 3, 4, 5, 7},
                  6,
                  "¡¡ Premio !! 5 + COMPLEMENTARIO",
                  Rgb{192, 64, 0},
                  0b011111,
                  7},
        PrizeCase{"Five",
                  {1, 2, 3, 4, 5, 8},
                  9,
                  "¡¡ Premio !! Has acertado 5 números.",
                  Rgb{64, 0, 64},
                  0b011111,
                  5},
        PrizeCase{"FourHoldingComplementario",
                  {1, 2, 3, 4, 10, 11},
                  5,
                  "¡¡ Premio !! Has acertado 4 números.",
                  Rgb{0, 0, 255},
                  0b001111,
                  4},
        PrizeCase{"Three",
                  {1, 2, 3, 10, 11, 12},
                  4,
                  "¡¡ Premio !! Has acertado 3 números.",
                  Rgb{0, 192, 0},
                  0b000111,
                  3},
        PrizeCase{"SixInAnyOrder",
                  {6, 5, 4, 3, 2, 1},
                  7,
                  "¡¡ Premio !! Has acertado 6 números.",
                  Rgb{255, 0, 0},
                  0b111111,
                  6},
        PrizeCase{"TwoIsNoPrize", {1, 2, 10, 11, 12, 13}, 3, "", std::nullopt, 0b000011, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Blocks come newest draw first, peñas in file order; headings carry their texts and colours.
TEST(Escruta, BlocksAndHeadings)
{
    // Keeping the first two draws leaves Tuesday 8 and Wednesday 9, so Wednesday's blocks must
    // come first in the list.
    std::vector<DrawRecord> draws = week();
    draws.resize(2);
    std::vector<PenaRecord> penas = {simplePena("Peña Uno", {kLoser, kThree}),
                                     simplePena("Dos", {kFour})};
    const ScrutinyResult r = runEscruta(draws, penas, options(2));

    // A name that starts with the word itself does not get it twice.
    const std::string uno = padded("Peña Uno");
    const std::string dos = "PEÑA " + padded("Dos");
    const std::string three = "¡¡ Premio !! Has acertado 3 números.";
    const std::string four = "¡¡ Premio !! Has acertado 4 números.";
    // Uno has two bets and takes 3 + 2 = 5 rows, Dos takes 3 + 1 = 4, so each draw fills 9 rows
    // and the list has 18. The losing bet keeps its row, with an empty comment.
    const std::vector<std::string> want = {"", uno, "09/12/2026 Miércoles", "",   three, //
                                           "", dos, "09/12/2026 Miércoles", four,        //
                                           "", uno, "08/12/2026 Martes",    "",   three, //
                                           "", dos, "08/12/2026 Martes",    four};
    EXPECT_EQ(lastColumn(r.simple), want);
    EXPECT_EQ(uno, "Peña Uno            ");
    EXPECT_EQ(dos, "PEÑA Dos                 ");

    const RowFormatter f(r.simple);
    // Headings sit only in the last column: the name row is dark red, the date row green, the
    // separator uncoloured, and the other columns of a heading row are empty cells.
    EXPECT_EQ(f.cell(1, 7).colour, (Rgb{128, 0, 0}));
    EXPECT_EQ(f.cell(2, 7).colour, (Rgb{0, 128, 0}));
    EXPECT_EQ(f.cell(0, 7).colour, std::nullopt);
    EXPECT_EQ(f.cell(1, 3), Cell{});
    // The second draw's rows start at 9, so row 13 is Uno's second bet and row 17 Dos's only one.
    // Peña and bet are stored as positions counted from 0.
    EXPECT_EQ(r.simple.row(13), (Row{RowKind::Bet, 0, 0, 1, 0}));
    EXPECT_EQ(r.simple.row(17), (Row{RowKind::Bet, 1, 0, 0, 0}));
    EXPECT_EQ(RowFormatter::headerText(ListKind::Simple, 7), "Comentario");
    EXPECT_EQ(RowFormatter::headerText(ListKind::Simple, 6), "");
    EXPECT_EQ(RowFormatter::headerText(ListKind::Multiple, 12), "Comentario");
    EXPECT_EQ(f.columnCount(), 8);
    // Row 18 is one past the last row. The formatter must answer with eight empty cells there
    // instead of reading outside the list.
    EXPECT_EQ(f.cells(18), std::vector<Cell>(8)); // past the end: empty
}

// --- Counter rule ------------------------------------------------------------------------------

// Every draw newer than Dia2 is counted once; a second run over the same draws counts nothing;
// a newer draw is counted by the next run.
TEST(Escruta, EachDrawCountedOnce)
{
    std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree, kFour})};

    // Each of the seven draws gives one bet three hits and the other four, hence 7 and 7. Dia2
    // ends on the newest draw's date, and that date is what keeps the next run from counting these
    // draws again.
    runEscruta(draws, penas, options(7));
    EXPECT_EQ(premios(penas[0]), (std::array<int, 5>{7, 7, 0, 0, 0}));
    EXPECT_EQ(penas[0].Dia2, kTuesday + 6);

    const ScrutinyResult again = runEscruta(draws, penas, options(7));
    EXPECT_EQ(premios(penas[0]), (std::array<int, 5>{7, 7, 0, 0, 0}));
    EXPECT_TRUE(again.updatedPenas.empty());

    // Only this draw is later than Dia2, so both counters go from 7 to 8. The run over eight draws
    // that follows must leave them there.
    draws.push_back(makeDraw(kTuesday + 7, {40, 41, 42, 43, 44, 45}, 46));
    const ScrutinyResult next = runEscruta(draws, penas, options(1));
    EXPECT_EQ(premios(penas[0]), (std::array<int, 5>{8, 8, 0, 0, 0}));
    // updatedPenas holds peña numbers counted from 1, unlike the pena field of a row, which counts
    // from 0.
    EXPECT_EQ(next.updatedPenas, std::vector<int>{1});
    runEscruta(draws, penas, options(8));
    EXPECT_EQ(premios(penas[0]), (std::array<int, 5>{8, 8, 0, 0, 0}));
}

// Draws that arrived together (an update, an import) are all counted by the next run, whatever
// window the slider gives it; a later run over a wider window counts nothing more.
TEST(Escruta, DrawsOlderThanTheWindowAreCountedOnceWhenTheyArrive)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree})};
    // The window shows two draws, yet all seven are newer than the initial Dia2 and must be
    // counted now. Dia2 then jumps to the newest date, so any draw skipped here would be lost to
    // later runs.
    runEscruta(draws, penas, options(2));
    EXPECT_EQ(penas[0].Premios[3], 7);
    EXPECT_EQ(penas[0].Dia2, kTuesday + 6);
    runEscruta(draws, penas, options(7));
    EXPECT_EQ(penas[0].Premios[3], 7);
    // Draws before Dia1 and on other days are still left out.
    std::vector<PenaRecord> late = {simplePena("Dos", {kThree}, "Jueves", kTuesday + 1)};
    // The peña starts on Wednesday 9 and plays Thursdays, so only the draw of Thursday 10 counts.
    // That draw also lies outside the one-draw window, which shows only Monday 14.
    runEscruta(draws, late, options(1));
    EXPECT_EQ(late[0].Premios[3], 1);
}

// A CSV import of 69 real draws up to 09/08/2025 with the views showing only the newest one: a
// multiple of 8 that wins a 5 + C on 05/08/2025 and a simple peña get every prize of the 69 draws,
// the same as a run whose window holds them all, and a second run adds nothing.
TEST(Escruta, AnImportOfManyDrawsCountsEveryDrawItBrought)
{
    const std::vector<DrawRecord> all = realDraws();
    // The test reads the draw 70 places from the end, so a shorter archive would index before its
    // start.
    ASSERT_GE(all.size(), 70u);
    const DrawRecord& first = all[all.size() - 69];
    const DrawRecord& before = all[all.size() - 70];
    // 05/08/2025: 6 9 13 21 27 45, complementario 2.
    std::vector<PenaRecord> penas = {multiplePena("Ocho", 502, {2, 6, 9, 10, 11, 13, 21, 27},
                                                  "Todos", first.drawDate, before.drawDate),
                                     simplePena("Seis",
                                                {{6, 9, 13, 20, 31, 40}, {3, 4, 12, 22, 24, 36}},
                                                "Todos", first.drawDate, before.drawDate)};
    std::vector<PenaRecord> wholeWindow = penas;
    runEscruta(all, wholeWindow, options(69));
    // Makes sure the reference run really found the 5 + C; otherwise the comparisons below could
    // pass with two sets of empty counters.
    ASSERT_GE(wholeWindow[0].Premios[7], 1);

    runEscruta(all, penas, options(1));
    EXPECT_EQ(premios(penas[0]), premios(wholeWindow[0]));
    EXPECT_EQ(premios(penas[1]), premios(wholeWindow[1]));
    EXPECT_GT(premios(penas[1])[0], 0);
    EXPECT_EQ(penas[0].Dia2, all.back().drawDate);

    // A copy is taken because the next two runs write to the same vector; the counters must match
    // it after both the narrow and the wide window.
    const std::vector<PenaRecord> once = penas;
    const ScrutinyResult again = runEscruta(all, penas, options(1));
    EXPECT_TRUE(again.updatedPenas.empty());
    runEscruta(all, penas, options(69));
    EXPECT_EQ(premios(penas[0]), premios(once[0]));
    EXPECT_EQ(premios(penas[1]), premios(once[1]));
}

// "Histórico" shows the draws before Dia1 but never counts them; without it they get no block,
// and Dia2 moves all the same.
TEST(Escruta, CreationDateAndHistorico)
{
    const std::vector<DrawRecord> draws = week();
    // Dia1 itself is included: the draws at +4, +5 and +6 count, which gives three blocks and a
    // counter of 3.
    const domain::DayCount created = kTuesday + 4;

    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree}, "Todos", created)};
    ScrutinyResult r = runEscruta(draws, penas, options(7));
    EXPECT_EQ(r.simple.blockCount(), 3U);
    EXPECT_EQ(penas[0].Premios[3], 3);

    // The peña is built afresh because the first run moved its Dia2 to the newest draw. With the
    // old one, the historico run would count nothing and its counter would prove nothing.
    penas = {simplePena("Uno", {kThree}, "Todos", created)};
    ScrutinyOptions o = options(7);
    o.historico = true;
    r = runEscruta(draws, penas, o);
    EXPECT_EQ(r.simple.blockCount(), 7U);
    EXPECT_EQ(penas[0].Premios[3], 3);

    // Created after the newest draw: nothing shown, nothing counted, Dia2 moved.
    penas = {simplePena("Uno", {kThree}, "Todos", kTuesday + 10)};
    // Dia2 ends up earlier than Dia1 here. It records how far the draws have been examined, not
    // the last draw the peña played.
    r = runEscruta(draws, penas, options(7));
    EXPECT_EQ(r.simple.rowCount(), 0U);
    EXPECT_EQ(penas[0].Premios[3], 0);
    EXPECT_EQ(penas[0].Dia2, kTuesday + 6);
}

// A peña played on "Martes" gets blocks for Tuesday draws only; every peña's Dia2 still moves,
// multiples and peñas created after the newest draw included.
TEST(Escruta, OnlyThePlayDay)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {
        simplePena("Uno", {kThree}, "Martes"),
        multiplePena("Multi", 501, {40, 41, 42, 1, 2, 3, 4}, "Martes"),
        multiplePena("Nueva", 501, {40, 41, 42, 1, 2, 3, 4}, "Todos", kTuesday + 10)};
    // Only Tuesday 8 counts for the first two peñas. The multiple has three of its seven numbers
    // drawn, and a bet of six keeps all three hits only when the number left out is one of the
    // other four, so Premios[3] becomes 4.
    const ScrutinyResult r = runEscruta(draws, penas, options(7));
    ASSERT_EQ(r.simple.blockCount(), 1U);
    EXPECT_EQ(lastColumn(r.simple)[2], "08/12/2026 Martes");
    ASSERT_EQ(r.multiple.blockCount(), 1U);
    // A row's pena is the position in the whole peña vector, not among the multiples: the first
    // multiple block points at index 1.
    EXPECT_EQ(r.multiple.row(0).pena, 1);
    EXPECT_EQ(lastColumn(r.multiple)[2], "08/12/2026 Martes");
    EXPECT_EQ(penas[0].Premios[3], 1);
    EXPECT_EQ(penas[1].Premios[3], 4);
    EXPECT_EQ(penas[2].Premios[3], 0);
    for (const PenaRecord& p : penas) {
        EXPECT_EQ(p.Dia2, kTuesday + 6) << p.Nombre;
    }
}

// Dia2 later than the newest draw (draws were deleted) goes back to the newest draw's date, so a
// draw merged again later is counted again.
TEST(Escruta, Dia2LaterThanTheNewestDraw)
{
    std::vector<DrawRecord> draws = week();
    draws.resize(3);
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree}, "Todos", 0, kTuesday + 6)};
    ScrutinyResult r = runEscruta(draws, penas, options(3));
    // Dia2 falls back from +6 to +2 while the counter is left alone, and that change of date is
    // enough to list the peña as updated.
    EXPECT_EQ(penas[0].Dia2, kTuesday + 2);
    EXPECT_EQ(penas[0].Premios[3], 0);
    EXPECT_EQ(r.updatedPenas, std::vector<int>{1});

    // This draw is dated +3, before the old Dia2 of +6. It is counted only because the previous
    // run moved Dia2 back.
    draws.push_back(makeDraw(kTuesday + 3, {40, 41, 42, 43, 44, 45}, 46));
    runEscruta(draws, penas, options(1));
    EXPECT_EQ(penas[0].Premios[3], 1);
    EXPECT_EQ(penas[0].Dia2, kTuesday + 3);
}

// A counter at 32 767 stays there and the run goes on.
TEST(Escruta, SimpleCounterStopsAt32767)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree, kFour}),
                                     simplePena("Dos", {kThree})};
    // With room for one more prize, seven winning draws would reach 32773; the counter is a signed
    // 16-bit value and must hold at 32767. The other counter, the other peña and all 14 blocks
    // must come out complete.
    penas[0].Premios[3] = 32766;
    const ScrutinyResult r = runEscruta(draws, penas, options(7));
    EXPECT_EQ(penas[0].Premios[3], 32767);
    EXPECT_EQ(penas[0].Premios[4], 7);
    EXPECT_EQ(penas[1].Premios[3], 7);
    EXPECT_EQ(r.simple.blockCount(), 14U);
}

// --- "Ver sólo si hay premio"
// ---------------------------------------------------------------------

// Only the winning bets stay; a block without a prize goes whole, separator included.
TEST(Escruta, SoloPremioKeepsOnlyWinners)
{
    const std::vector<DrawRecord> draws = {makeDraw(kTuesday, {40, 41, 42, 43, 44, 45}, 46)};
    std::vector<PenaRecord> penas = {simplePena("Uno", {kLoser, kThree, kLoser, kFour}),
                                     simplePena("Dos", {kLoser, kLoser}),
                                     simplePena("Tres", {kFour, kLoser, kLoser})};
    ScrutinyOptions o = options(1);
    o.soloPremio = true;
    const ScrutinyResult r = runEscruta(draws, penas, o);
    // Uno gives 3 headings and 2 winning bets, Dos nothing, Tres 3 headings and 1 bet: 5 + 0 + 4 =
    // 9 rows.
    ASSERT_EQ(r.simple.rowCount(), 9U);
    EXPECT_EQ(r.simple.row(3), (Row{RowKind::Bet, 0, 0, 1, 0}));
    // A filtered row keeps the bet's own position in the peña, here 3, not its place in the
    // shortened list. The formatter needs that position to find the right numbers.
    EXPECT_EQ(r.simple.row(4), (Row{RowKind::Bet, 0, 0, 3, 0}));
    EXPECT_EQ(r.simple.row(5), (Row{RowKind::Separator, 2, 0, 0, 0}));
    EXPECT_EQ(r.simple.row(8), (Row{RowKind::Bet, 2, 0, 0, 0}));
    EXPECT_EQ(lastColumn(r.simple)[4], "¡¡ Premio !! Has acertado 4 números.");
    // What is shown never changes what is counted.
    EXPECT_EQ(premios(penas[0]), (std::array<int, 5>{1, 1, 0, 0, 0}));
    // Dos leaves no row, yet its Dia2 moves: hiding a block does not mean the draw went
    // unexamined.
    EXPECT_EQ(penas[1].Dia2, kTuesday);
}

// --- Peña selector -------------------------------------------------------------------------------

// Selecting a name shows every peña of that name and updates them all; the others get neither
// rows, counters nor Dia2.
TEST(Escruta, SelectorComparesNames)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree}), simplePena("Dos", {kThree}),
                                     simplePena("Uno", {kFour})};
    ScrutinyOptions o = options(7);
    // The index only switches the filter on; the text decides who matches. Both peñas called Uno
    // take part, giving 2 x 7 = 14 blocks.
    o.selectorIndex = 1;
    o.selectorText = padded("Uno");
    const ScrutinyResult r = runEscruta(draws, penas, o);
    EXPECT_EQ(r.simple.blockCount(), 14U);
    for (std::size_t i = 0; i < r.simple.rowCount(); ++i) {
        EXPECT_NE(r.simple.row(i).pena, 1);
    }
    EXPECT_EQ(penas[0].Premios[3], 7);
    EXPECT_EQ(penas[2].Premios[4], 7);
    EXPECT_EQ(penas[0].Dia2, kTuesday + 6);
    EXPECT_EQ(penas[2].Dia2, kTuesday + 6);
    EXPECT_EQ(penas[1].Premios[3], 0);
    EXPECT_EQ(penas[1].Dia2, 0);
    EXPECT_EQ(r.updatedPenas, (std::vector<int>{1, 3}));

    // The left-out peña is counted by a later run that includes it.
    runEscruta(draws, penas, options(7));
    // Dos still had Dia2 at 0, so this run counts all seven draws for it, while Uno was already up
    // to date and stays at 7.
    EXPECT_EQ(penas[1].Premios[3], 7);
    EXPECT_EQ(penas[0].Premios[3], 7);
}

// The selector's text is compared with the whole stored field, padding included.
TEST(Escruta, SelectorTextIsTheFullField)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree})};
    ScrutinyOptions o = options(7);
    o.selectorIndex = 1;
    o.selectorText = "Uno";
    // A text that matches no peña is not an error: the run gives an empty list and leaves counters
    // and Dia2 untouched.
    EXPECT_EQ(runEscruta(draws, penas, o).simple.rowCount(), 0U);
    EXPECT_EQ(penas[0].Dia2, 0);
}

// --- View switch and prize alert -----------------------------------------------------------------

// A peña chosen in the selector brings up the list that holds it (view button: the alert stops).
TEST(Escruta, SelectorShowsTheChosenList)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree}),
                                     multiplePena("Multi", 501, {40, 41, 1, 2, 3, 4, 5})};
    ScrutinyOptions o = options(1);
    o.selectorUsed = true;
    o.selectorIndex = 1;
    o.selectorText = padded("Uno");
    // The fields are, in order, the visible list, the alert mode, whether the alert is running,
    // and whether the new-draws notice is shown.
    o.screen = {ListKind::Multiple, 1, true, true};
    ScrutinyResult r = runEscruta(draws, penas, o);
    // Showing the chosen list stops the alert and clears the notice but keeps the mode. The notice
    // being cleared also explains why kThree's prize in this same run does not start the alert
    // again.
    EXPECT_EQ(r.screen, (ScreenState{ListKind::Simple, 1, false, false}));

    o.selectorText = padded("Multi");
    o.screen = {ListKind::Simple, 0, false, false};
    r = runEscruta(draws, penas, o);
    EXPECT_EQ(r.screen.visibleList, ListKind::Multiple);

    // Without the selector click the visible list stays.
    o.selectorUsed = false;
    // The filter on Multi is still active, so the rows are the same as in the run before; only
    // selectorUsed decides whether the visible list changes.
    r = runEscruta(draws, penas, o);
    EXPECT_EQ(r.screen.visibleList, ListKind::Simple);
}

struct AlertCase
{
    // The screen state goes in through before; alertMode and running are the values expected after
    // the run.
    const char* name;
    ScreenState before;
    bool simpleWins;
    bool multipleWins;
    int alertMode;
    bool running;
    friend void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }
};

class PrizeAlert : public ::testing::TestWithParam<AlertCase>
{};

TEST_P(PrizeAlert, StartsOnlyWithTheNewDrawsNotice)
{
    const AlertCase& c = GetParam();
    const std::vector<DrawRecord> draws = week();
    // Each kind of peña is made to win or lose on its own: three of 40 to 45 for a prize, none of
    // them for no prize.
    std::vector<PenaRecord> penas = {simplePena("Uno", {c.simpleWins ? kThree : kLoser}),
                                     multiplePena("Multi", 501,
                                                  c.multipleWins
                                                      ? std::vector<int>{40, 41, 42, 1, 2, 3, 4}
                                                      : std::vector<int>{1, 2, 3, 4, 5, 6, 7})};
    ScrutinyOptions o = options(3);
    o.screen = c.before;
    const ScrutinyResult r = runEscruta(draws, penas, o);
    EXPECT_EQ(r.screen.alertMode, c.alertMode);
    EXPECT_EQ(r.screen.alertRunning, c.running);
    // The run reads the notice but neither clears it nor switches lists; compare the selector
    // test, where both change.
    EXPECT_EQ(r.screen.noticeShown, c.before.noticeShown);
    EXPECT_EQ(r.screen.visibleList, c.before.visibleList);
}

// Without the notice no prize starts the alert. From mode 0, a simple prize gives 1, a multiple
// one 2 and both 3. An alert already running in mode 2 stays at 2 when both win, while one in mode
// 1 goes to 3 when a multiple wins.
INSTANTIATE_TEST_SUITE_P(
    Escruta, PrizeAlert,
    ::testing::Values(
        AlertCase{"SimplePrize", {ListKind::Simple, 0, false, true}, true, false, 1, true},
        AlertCase{"NoNotice", {ListKind::Simple, 0, false, false}, true, true, 0, false},
        AlertCase{"NoPrize", {ListKind::Simple, 0, false, true}, false, false, 0, false},
        AlertCase{"MultiplePrize", {ListKind::Simple, 0, false, true}, false, true, 2, true},
        AlertCase{"Both", {ListKind::Simple, 0, false, true}, true, true, 3, true},
        AlertCase{"MultipleKeepsTwo", {ListKind::Simple, 2, true, true}, true, true, 2, true},
        AlertCase{"SimpleOnThenMultiple", {ListKind::Simple, 1, true, true}, false, true, 3, true}),
    [](const auto& p) { return std::string(p.param.name); });

// --- Multiple peñas ------------------------------------------------------------------------------

struct MultipleCase
{
    const char* name;
    int code;
    std::vector<int> numbers;
    std::array<int, 6> winning;
    int complementario;
    std::vector<std::string> texts; ///< column 12 from the bet row on
    std::array<int, 5> premios;     ///< Premios 3, 4, 5, 6, 7
    unsigned redColumns;
    friend void PrintTo(const MultipleCase& c, std::ostream* os) { *os << c.name; }
};

class MultipleBlock : public ::testing::TestWithParam<MultipleCase>
{};

TEST_P(MultipleBlock, BreakdownRowsAndCounters)
{
    const MultipleCase& c = GetParam();
    // Both filter settings must give the same counters, and the same rows whenever the draw brings
    // a prize.
    for (const bool soloPremio : {false, true}) {
        SCOPED_TRACE(soloPremio ? "solo premio" : "all");
        const std::vector<DrawRecord> draws = {makeDraw(kTuesday, c.winning, c.complementario)};
        std::vector<PenaRecord> penas = {multiplePena("Multi", c.code, c.numbers)};
        ScrutinyOptions o = options(1);
        o.soloPremio = soloPremio;
        const ScrutinyResult r = runEscruta(draws, penas, o);
        EXPECT_EQ(r.simple.rowCount(), 0U);
        EXPECT_EQ(premios(penas[0]), c.premios);
        // A lone empty text means a block without a prize; this is the Eleven_h2 case, whose block
        // must vanish completely under soloPremio.
        const bool prize = c.texts.size() > 1 || !c.texts[0].empty();
        if (soloPremio && !prize) {
            EXPECT_EQ(r.multiple.rowCount(), 0U);
            continue;
        }
        std::vector<std::string> want = {"", "PEÑA Multi               ", "08/12/2026 Martes"};
        want.insert(want.end(), c.texts.begin(), c.texts.end());
        EXPECT_EQ(lastColumn(r.multiple), want);

        // Row 3 carries the numbers: an empty column 0, eleven number columns and the comment.
        // Columns beyond the peña's own numbers stay empty, so a multiple of seven leaves 8 to 11
        // blank.
        const std::vector<Cell> bet = RowFormatter(r.multiple).cells(3);
        ASSERT_EQ(bet.size(), 13U);
        for (std::size_t p = 1; p <= 11; ++p) {
            const bool used = p <= c.numbers.size();
            EXPECT_EQ(bet[p].text, used ? std::to_string(c.numbers[p - 1]) : "") << p;
            const bool red = ((c.redColumns >> (p - 1)) & 1U) != 0;
            EXPECT_EQ(bet[p].colour, red ? std::optional<Rgb>(Rgb{255, 0, 0}) : std::nullopt) << p;
        }
        // Rows after the bet row carry only further breakdown text; repeating the numbers there
        // would make one multiple look like several bets.
        for (std::size_t i = 4; i < r.multiple.rowCount(); ++i) {
            EXPECT_EQ(r.multiple.row(i).kind, RowKind::Continuation);
            const std::vector<Cell> cells = RowFormatter(r.multiple).cells(i);
            EXPECT_TRUE(std::all_of(cells.begin(), cells.end() - 1,
                                    [](const Cell& x) { return x == Cell{}; }));
        }
    }
}

// Seven_h5_c1 makes seven bets by leaving one number out: without a hit, 5 bets of 4; without the
// 7, one plain 5; without the 6, one 5 + C. In Five_h4_c1 each of the 44 other numbers completes
// the bet: 20 and 21 give 5 + C, the other 42 give 4. Eight_h6_c1 has 28 bets: 15 with 4 hits, 6
// with 5, 6 with 5 + C and 1 with 6.
INSTANTIATE_TEST_SUITE_P(
    Escruta, MultipleBlock,
    ::testing::Values(MultipleCase{"Seven_h5_c1",
                                   501,
                                   {1, 2, 3, 4, 5, 6, 7},
                                   {1, 2, 3, 4, 5, 10},
                                   7,
                                   {"¡¡ Premio !! Tienes 5 apuestas de 4 aciertos.",
                                    "¡¡ Premio !! Tienes 1 apuesta de 5 aciertos.",
                                    "¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C."},
                                   {0, 5, 1, 0, 1},
                                   0b0011111},
                      MultipleCase{"Five_h2",
                                   503,
                                   {1, 2, 3, 4, 5},
                                   {1, 2, 20, 21, 22, 23},
                                   30,
                                   {"¡¡ Premio !! Tienes 4 apuestas de 3 aciertos.", ""},
                                   {4, 0, 0, 0, 0},
                                   0b00011},
                      MultipleCase{"Five_h4_c1",
                                   503,
                                   {1, 2, 3, 4, 9},
                                   {1, 2, 3, 4, 20, 21},
                                   9,
                                   {"¡¡ Premio !! Tienes 42 apuestas de 4 aciertos.",
                                    "¡¡ Premio !! Tienes 2 apuesta de 5 aciertos + C.", ""},
                                   {0, 42, 0, 0, 2},
                                   0b01111},
                      MultipleCase{"Eleven_h2",
                                   506,
                                   {1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18},
                                   {1, 2, 20, 21, 22, 23},
                                   10,
                                   {""},
                                   {0, 0, 0, 0, 0},
                                   0b11},
                      MultipleCase{"Eight_h6_c1",
                                   502,
                                   {1, 2, 3, 4, 5, 6, 7, 8},
                                   {8, 1, 2, 3, 4, 5},
                                   7,
                                   {"¡¡ Premio !! Tienes 15 apuestas de 4 aciertos.",
                                    "¡¡ Premio !! Tienes 6 apuestas de 5 aciertos.",
                                    "¡¡ Premio !! Tienes 6 apuestas de 5 aciertos + C.",
                                    "¡¡ Premio !! Tienes 1 apuesta de 6 aciertos."},
                                   {0, 15, 6, 1, 6},
                                   0b10011111}),
    [](const auto& p) { return std::string(p.param.name); });

// Two runs over the same draws: the second adds nothing.
TEST(Escruta2, SameDrawsTwiceAddNothing)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {multiplePena("Multi", 502, {40, 41, 42, 1, 2, 3, 4, 5})};
    runEscruta(draws, penas, options(7));
    // Three hits and five other numbers give 10 bets with exactly three hits, the ways to choose
    // three of the five; over seven draws that is 70.
    EXPECT_EQ(premios(penas[0]), (std::array<int, 5>{70, 0, 0, 0, 0}));
    const ScrutinyResult again = runEscruta2(draws, penas, options(1));
    EXPECT_EQ(premios(penas[0]), (std::array<int, 5>{70, 0, 0, 0, 0}));
    EXPECT_TRUE(again.updatedPenas.empty());
    EXPECT_FALSE(again.simpleRan);
    // The block of the newest draw is still shown, three headings and one bet row, although
    // nothing is left to count.
    EXPECT_EQ(again.multiple.rowCount(), 4U);
}

// A multiple counter that would pass 32 767 stops there, and the run goes on for the other peñas
// and draws (rows, counters and Dia2 all complete).
TEST(Escruta2, CounterCapDoesNotStopTheRun)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {multiplePena("Uno", 502, {40, 41, 42, 1, 2, 3, 4, 5}),
                                     multiplePena("Dos", 501, {40, 41, 42, 43, 1, 2, 3}),
                                     simplePena("Tres", {kThree})};
    // Each draw adds 10, so the limit is already reached on the first one: 32760 + 10 would be
    // 32770. The six later draws must still give their rows.
    penas[0].Premios[3] = 32760;
    const ScrutinyResult r = runEscruta(draws, penas, options(7));
    EXPECT_EQ(penas[0].Premios[3], 32767);
    // Dos has four hits among seven numbers. Leaving out a hit gives 4 bets of three, leaving out
    // another number gives 3 bets of four; over seven draws, 28 and 21.
    EXPECT_EQ(premios(penas[1]), (std::array<int, 5>{28, 21, 0, 0, 0}));
    EXPECT_EQ(penas[2].Premios[3], 7);
    for (const PenaRecord& p : penas) {
        EXPECT_EQ(p.Dia2, kTuesday + 6);
    }
    EXPECT_EQ(r.multiple.blockCount(), 14U);
    // Uno has one prize class and fits in four rows; Dos has two classes and needs a continuation
    // row, so 28 + 35 = 63.
    EXPECT_EQ(r.multiple.rowCount(), 7U * (4 + 0) + 7U * (4 + 1));
}

// Over real draws, a multiple's counters equal those of its equivalent simple bets, and a simple
// peña's equal an independent count.
TEST(Escruta, RealDrawsMatchEquivalentSimpleBets)
{
    const std::vector<DrawRecord> all = realDraws();
    const int count = 1500;
    // Taking the last 1500 requires an archive at least that long, since span does not check the
    // length for us.
    const std::span<const DrawRecord> window = std::span(all).last(count);
    // The fixed seed gives the same peñas on every run with a given standard library, so a failure
    // can be repeated.
    std::mt19937 rng(2026);
    std::vector<PenaRecord> penas;
    std::vector<std::vector<std::vector<int>>> equivalent;
    for (const int code : {501, 502, 503, 504, 505, 506}) {
        std::vector<int> pool(49);
        std::iota(pool.begin(), pool.end(), 1);
        std::shuffle(pool.begin(), pool.end(), rng);
        const int n = domain::multipleNumberCount(code);
        std::vector<int> numbers(pool.begin(), pool.begin() + n);
        penas.push_back(multiplePena("M" + std::to_string(code), code, numbers));
        std::vector<std::vector<int>> bets;
        // This code plays five numbers, and the sixth is each of the other 44 in turn. The
        // shuffled pool has the five at the front, so the rest starts at index 5.
        if (code == 503) {
            for (std::size_t i = 5; i < pool.size(); ++i) {
                std::vector<int> b = numbers;
                b.push_back(pool[i]);
                bets.push_back(b);
            }
        } else {
            // The mask starts with its six marks at the front, the highest arrangement, so
            // prev_permutation visits every choice of six once and then returns false. Eight
            // numbers give 28 bets, eleven give 462.
            std::vector<bool> pick(static_cast<std::size_t>(n), false);
            std::fill(pick.begin(), pick.begin() + 6, true);
            do {
                std::vector<int> b;
                for (std::size_t i = 0; i < pick.size(); ++i) {
                    if (pick[i]) {
                        b.push_back(numbers[i]);
                    }
                }
                bets.push_back(b);
            } while (std::prev_permutation(pick.begin(), pick.end()));
        }
        // equivalent[j] must describe penas[j], so both vectors are filled in the same order, the
        // simple peña last.
        equivalent.push_back(bets);
    }
    std::vector<Bet> simpleBets;
    for (int b = 0; b < 120; ++b) {
        std::vector<int> pool(49);
        std::iota(pool.begin(), pool.end(), 1);
        std::shuffle(pool.begin(), pool.end(), rng);
        simpleBets.push_back({pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]});
    }
    penas.push_back(simplePena("Sencilla", simpleBets));
    std::vector<std::vector<int>> simpleAsVectors;
    for (const Bet& b : simpleBets) {
        simpleAsVectors.emplace_back(b.begin(), b.end());
    }
    equivalent.push_back(simpleAsVectors);

    // Created with the window's first draw: every draw it played is in the window.
    for (PenaRecord& p : penas) {
        // With Dia1 on the window's first draw, earlier draws in the archive are not counted;
        // otherwise the run would count more draws than the loop below looks at.
        p.Dia1 = window.front().drawDate;
    }
    std::vector<PenaRecord> before = penas;
    runEscruta(all, penas, options(count));

    for (std::size_t j = 0; j < penas.size(); ++j) {
        std::array<int, 8> want{};
        for (const DrawRecord& d : window) {
            for (const auto& bet : equivalent[j]) {
                int hits = 0;
                bool withC = false;
                for (const int x : bet) {
                    // Only the first six entries are hits. The complementario is tracked apart,
                    // because it changes the class without being a hit.
                    hits += std::count(d.numbers.begin(), d.numbers.begin() + 6, x) > 0 ? 1 : 0;
                    withC = withC || x == d.complementario();
                }
                ++want[static_cast<std::size_t>(
                    domain::premiosIndex(domain::prizeClass(hits, withC)))];
            }
        }
        // Indexes 3 to 7 are the prize counters. The expected count is cut at 32767 because the
        // stored counters stop there, while the plain sum here could go past it.
        for (std::size_t i = 3; i <= 7; ++i) {
            EXPECT_EQ(penas[j].Premios[i], std::min(want[i], 32767))
                << penas[j].Nombre << " Premios[" << i << "]";
        }
        EXPECT_EQ(penas[j].Dia2, all.back().drawDate);
    }
}

// --- Runs without draws
// ---------------------------------------------------------------------------

TEST(Escruta, EmptyArchiveEndsAtOnce)
{
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree}),
                                     multiplePena("Multi", 501, {1, 2, 3, 4, 5, 6, 7})};
    ScrutinyOptions o = options(5);
    // Printing is requested on purpose: with no draws the run must give the empty-listing message
    // and no print job, and leave Dia2 at 0 so that later draws still count.
    o.printMode = true;
    const ScrutinyResult r = runEscruta({}, penas, o);
    EXPECT_EQ(r.simple.rowCount(), 0U);
    EXPECT_EQ(r.multiple.rowCount(), 0U);
    EXPECT_FALSE(r.printJob.has_value());
    EXPECT_EQ(r.messages, std::vector<kalibet::session::Message>{emptyListingMessage()});
    EXPECT_EQ(penas[0].Dia2, 0);
    EXPECT_EQ(emptyListingMessage().text, "Listado vacío. No hay datos para imprimir,");
    EXPECT_EQ(emptyListingMessage().title, "No hay datos");
}

// The progress bar gets one step per draw; a count beyond the archive is held to it.
TEST(Escruta, ProgressAndCount)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree})};
    std::vector<std::pair<int, int>> steps;
    ScrutinyOptions o = options(50);
    // The callback writes into a local vector by reference, which is fine because the vector
    // outlives the run. Steps count from 1, so the last call reports 7 of 7.
    o.progress = [&steps](int done, int total) { steps.emplace_back(done, total); };
    const ScrutinyResult r = runEscruta(draws, penas, o);
    EXPECT_EQ(r.progressMaximum, 7);
    ASSERT_EQ(steps.size(), 7U);
    EXPECT_EQ(steps.front(), std::make_pair(1, 7));
    EXPECT_EQ(steps.back(), std::make_pair(7, 7));
    EXPECT_EQ(r.simple.blockCount(), 7U);
}

// With no multiple peña left, the multiple list is emptied rather than left showing old rows.
TEST(Escruta, NoMultiplePenaEmptiesTheMultipleList)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Uno", {kThree})};
    const ScrutinyResult r = runEscruta(draws, penas, options(3));
    EXPECT_EQ(r.multiple.rowCount(), 0U);
    // The emptied list still knows it is the multiple one, which decides its columns and header
    // texts.
    EXPECT_EQ(r.multiple.kind(), ListKind::Multiple);
}

// Damaged bets (a repeated number, a number outside 1..49) are compared entry by entry, with no
// crash; the whole list stays compact.
TEST(Escruta, OddBetsAndRowStorage)
{
    const std::vector<DrawRecord> draws = week();
    std::vector<PenaRecord> penas = {simplePena("Rara", {{40, 40, 41, 0, 99, -3}, kFour})};
    // Only two bets were given, but each block now shows 205 bet rows; the unfilled ones must win
    // nothing, or the exact counts of 7 below would fail.
    penas[0].NumApuestas = 300; // more than the matrix holds: the 205 bets are read
    const ScrutinyResult r = runEscruta(draws, penas, options(7));
    EXPECT_EQ(penas[0].Premios[3], 7); // 40 twice and 41: three entries hit
    EXPECT_EQ(penas[0].Premios[4], 7);
    EXPECT_EQ(r.simple.rowCount(), 7U * (3 + 205));
    // Rows hold positions, not text, which the formatter builds on request. At 7 x 208 = 1456
    // rows, the limit of 16 bytes each keeps the row data under 24 KB.
    EXPECT_LE(r.simple.rowDataBytes(), r.simple.rowCount() * 16);
}
