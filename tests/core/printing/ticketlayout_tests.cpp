#include "printing/ticketlayout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace printing = kalibet::printing;
namespace op = kalibet::printing::op;
using kalibet::storage::PenaRecord;
using printing::PaperKind;
using printing::Point;
using printing::PrintJob;
using printing::PrintOp;
using printing::TicketOptions;

namespace {

constexpr double kEps = 1e-9;

PenaRecord pena(const std::string& name, const std::vector<std::vector<int>>& bets,
                const std::string& days = "Lunes", int numApuestas = -1)
{
    PenaRecord p;
    p.Nombre = name + std::string(name.size() < 20 ? 20 - name.size() : 0, ' ');
    p.Diasajugar = days + std::string(15 - std::min<std::size_t>(days.size(), 15), ' ');
    p.NumApuestas =
        static_cast<std::int16_t>(numApuestas >= 0 ? numApuestas : static_cast<int>(bets.size()));
    for (std::size_t b = 0; b < bets.size(); ++b) {
        for (std::size_t i = 0; i < bets[b].size(); ++i) {
            p.Apuestas[b][i] = static_cast<std::int16_t>(bets[b][i]);
        }
    }
    return p;
}

/// `count` bets; bet b (1-based) is the six numbers from ((b - 1) mod 44) + 1 on.
std::vector<std::vector<int>> runs(int count)
{
    std::vector<std::vector<int>> bets;
    for (int b = 1; b <= count; ++b) {
        const int k = (b - 1) % 44 + 1;
        bets.push_back({k, k + 1, k + 2, k + 3, k + 4, k + 5});
    }
    return bets;
}

/// The "X" marks of a job, page by page, in the order printed.
std::vector<std::vector<Point>> marksByPage(const PrintJob& job)
{
    std::vector<std::vector<Point>> pages(1);
    for (const PrintOp& o : job.operations()) {
        if (std::holds_alternative<op::NewPage>(o)) {
            pages.emplace_back();
        } else if (const auto* t = std::get_if<op::Text>(&o); t != nullptr && t->text == "X") {
            pages.back().push_back({t->x, t->y});
        }
    }
    return pages;
}

void expectOps(const PrintJob& job, const std::vector<PrintOp>& want)
{
    const auto& got = job.operations();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const bool sameKind = got[i].index() == want[i].index();
        bool same = got[i] == want[i];
        if (sameKind && !same) {
            // Positions are sums of millimetres: compare them to a hair.
            if (const auto* g = std::get_if<op::Text>(&got[i])) {
                const auto& w = std::get<op::Text>(want[i]);
                same =
                    g->text == w.text && std::abs(g->x - w.x) < kEps && std::abs(g->y - w.y) < kEps;
            } else if (const auto* gr = std::get_if<op::FillRect>(&got[i])) {
                const auto& w = std::get<op::FillRect>(want[i]);
                same = std::abs(gr->x - w.x) < kEps && std::abs(gr->y - w.y) < kEps &&
                       gr->width == w.width && gr->height == w.height && gr->colour == w.colour;
            }
        }
        EXPECT_TRUE(same) << "operation " << i << ": got " << printing::describe(got[i])
                          << ", want " << printing::describe(want[i]);
    }
}

op::Text mark(double x, double y)
{
    return op::Text{x, y, "X"};
}

const op::SetFont kFont{"Arial", 11.5, true};
const printing::Rgb kBlack{0, 0, 0};

} // namespace

// --- Whole jobs, operation by operation
// -----------------------------------------------------------

// One bet on an official ticket with adjustments (10, 20): number 10 of block 1 at (13.8, 20),
// number 1 at (10, 25), the peña's line 5 mm right and 7 mm above the adjustments.
TEST(TicketLayout, OfficialOneBet)
{
    const PenaRecord p = pena("Uno", {{1, 10, 25, 33, 40, 49}});
    const PrintJob job = printing::layTickets(p, {PaperKind::Official, 10, 20, false});
    expectOps(job,
              {kFont, mark(10, 25), mark(13.8, 20), mark(17.6, 45), mark(21.4, 35), mark(25.2, 20),
               mark(25.2, 65), op::Text{15, 13, "PEÑA Uno (1/1)     Kalibet v.2.1.60"}});
    EXPECT_EQ(job.pageCount(), 1);
}

// A multiple of 11 on plain paper, played on Wednesdays, with the extra box: the frame and guide
// marks, 11 marks in block 1, the texts, the kind mark 10 mm below number 19 of block 3 and the
// extra mark below number 9 of block 8.
TEST(TicketLayout, PlainMultipleOfElevenWithExtraBox)
{
    const PenaRecord p =
        pena("Grande", {{1, 2, 10, 19, 20, 27, 33, 38, 41, 45, 49}}, "Miércoles", 506);
    const PrintJob job = printing::layTickets(p, {PaperKind::Plain, 10, 20, true});
    // Participation 1: top 0, grid at (25.8, 45); the adjustments do not apply.
    expectOps(job, {kFont,
                    op::Rect{20, 20, 160.5, 104},
                    op::FillRect{23.8, 117.3, 2.5, 3.0, kBlack},
                    op::FillRect{174.5, 117.3, 2.5, 3.0, kBlack},
                    op::FillRect{22.5, 44, 1.0, 4.0, kBlack},
                    op::FillRect{22.5, 68, 1.0, 4.0, kBlack},
                    op::FillRect{22.5, 98, 1.0, 4.0, kBlack},
                    mark(25.8, 50), // 1
                    mark(25.8, 55), // 2
                    mark(29.6, 45), // 10
                    mark(29.6, 90), // 19
                    mark(33.4, 45), // 20
                    mark(33.4, 80), // 27
                    mark(37.2, 60), // 33
                    mark(37.2, 85), // 38
                    mark(41.0, 50), // 41
                    mark(41.0, 70), // 45
                    mark(41.0, 90), // 49
                    op::Text{32, 37, "PEÑA Grande (1/1)"},
                    op::Text{110, 97, "Participación para: "},
                    op::Text{110, 102, "MIÉRCOLES"},
                    op::SetFont{"Arial", 18, true},
                    op::Text{72.5, 25, "KALIBET V.2.1.60"},
                    kFont,
                    mark(25.8 + 41.2, 100),    // kind of 11: below 19 of block 3
                    mark(25.8 + 130.9, 100)}); // extra box: below 9 of block 8
    EXPECT_EQ(job.pageCount(), 1);
}

// --- Marks and page breaks of a table of peñas ---------------------------------------------------

struct Spot
{
    std::size_t page;  ///< 0-based page
    std::size_t index; ///< 0-based mark of the page, in print order
    Point at;
};

struct LayoutCase
{
    const char* what;
    PenaRecord pena;
    TicketOptions options;
    std::vector<std::size_t> marksPerPage;
    std::vector<Spot> spots;
};

std::vector<std::size_t> pages(std::size_t count, std::size_t marks, std::size_t lastMarks)
{
    std::vector<std::size_t> out(count - 1, marks);
    out.push_back(lastMarks);
    return out;
}

class LayoutTable : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P(LayoutTable, MarksAndPages)
{
    const LayoutCase& c = GetParam();
    const PrintJob job = printing::layTickets(c.pena, c.options);
    const auto got = marksByPage(job);
    std::vector<std::size_t> counts;
    for (const auto& page : got) {
        counts.push_back(page.size());
    }
    EXPECT_EQ(counts, c.marksPerPage);
    EXPECT_EQ(job.pageCount(), static_cast<int>(c.marksPerPage.size()));
    for (const Spot& s : c.spots) {
        ASSERT_LT(s.page, got.size());
        ASSERT_LT(s.index, got[s.page].size());
        const Point at = got[s.page][s.index];
        EXPECT_NEAR(at.x, s.at.x, kEps) << "page " << s.page << " mark " << s.index;
        EXPECT_NEAR(at.y, s.at.y, kEps) << "page " << s.page << " mark " << s.index;
    }
}

PenaRecord reduced205()
{
    PenaRecord p = pena("Reducida", runs(205), "Todos");
    p.RedNumeros = 20;
    p.RedGarantia = 4;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Tickets, LayoutTable,
    ::testing::Values(
        LayoutCase{"one bet, no adjustments",
                   pena("A", {{5, 12, 23, 34, 41, 49}}),
                   {PaperKind::Official, 0, 0, false},
                   {6},
                   {{0, 0, {0, 25}}, {0, 1, {3.8, 10}}, {0, 5, {15.2, 45}}}},
        // Eight bets fill one ticket: bet 8 in block 8, 130.9 mm right of block 1. Number 49 of
        // bet 8 with adjustments (10, 20) is at (10 + 130.9 + 15.2, 65).
        LayoutCase{"a full ticket",
                   pena("B", {{1, 2, 3, 4, 5, 6},
                              {1, 2, 3, 4, 5, 6},
                              {1, 2, 3, 4, 5, 6},
                              {1, 2, 3, 4, 5, 6},
                              {1, 2, 3, 4, 5, 6},
                              {1, 2, 3, 4, 5, 6},
                              {1, 2, 3, 4, 5, 6},
                              {10, 20, 30, 40, 44, 49}}),
                   {PaperKind::Official, 10, 20, false},
                   {48},
                   {{0, 6, {28.7, 25}}, {0, 42, {144.7, 20}}, {0, 47, {156.1, 65}}}},
        // Nine bets: the ninth goes to block 1 of a second ticket, on a new page.
        LayoutCase{"one bet over a ticket",
                   pena("C", runs(9)),
                   {PaperKind::Official, 0, 0, false},
                   {48, 6},
                   {{0, 42, {130.9, 40}}, {1, 0, {0, 45}}, {1, 1, {3.8, 0}}, {1, 5, {3.8, 20}}}},
        // 17 bets need 3 tickets; the third holds bet 17 in block 1 (numbers 17..22).
        LayoutCase{"seventeen bets",
                   pena("D", runs(17)),
                   {PaperKind::Official, 2.5, 4, false},
                   {48, 48, 6},
                   {{2, 0, {6.3, 39}}, {2, 5, {10.1, 14}}}},
        // A multiple of 7: one bet of 7 numbers and its kind mark 10 mm below 39 of block 1.
        LayoutCase{"a multiple of seven",
                   pena("E", {{3, 9, 15, 22, 30, 38, 46}}, "Lunes", 501),
                   {PaperKind::Official, 0, 0, false},
                   {8},
                   {{0, 6, {15.2, 30}}, {0, 7, {11.4, 55}}}},
        // Multiple of 5 with the extra box: the kind mark below 19 of block 1, then the extra.
        LayoutCase{"a multiple of five with the extra box",
                   pena("F", {{1, 2, 3, 4, 5}}, "Lunes", 503),
                   {PaperKind::Official, 0, 0, true},
                   {7},
                   {{0, 5, {3.8, 55}}, {0, 6, {130.9, 55}}}},
        LayoutCase{"a multiple of eight",
                   pena("G", {{1, 2, 3, 4, 5, 6, 7, 8}}, "Lunes", 502),
                   {PaperKind::Official, 1, 1, false},
                   {9},
                   {{0, 8, {19.7, 56}}}},
        LayoutCase{"a multiple of nine",
                   pena("H", {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, "Lunes", 504),
                   {PaperKind::Official, 0, 0, false},
                   {10},
                   {{0, 9, {26.3, 55}}}},
        LayoutCase{"a multiple of ten",
                   pena("I", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, "Lunes", 505),
                   {PaperKind::Official, 0, 0, false},
                   {11},
                   {{0, 10, {33.9, 55}}}},
        // 205 bets of a reduced system: 25 full tickets and a 26th with bets 201..205.
        // Bet 201 runs from 25 (block 1); bet 205 from 29 (block 5: 74.8 + 7.6 for 29).
        LayoutCase{"a reduced system of 205 bets",
                   reduced205(),
                   {PaperKind::Official, 0, 0, false},
                   pages(26, 48, 30),
                   {{25, 0, {7.6, 25}}, {25, 5, {11.4, 0}}, {25, 24, {82.4, 45}}}},
        // The extra box adds one mark to every ticket, below 9 of block 8.
        LayoutCase{"205 bets with the extra box",
                   reduced205(),
                   {PaperKind::Official, 3, 7, true},
                   pages(26, 49, 31),
                   {{0, 48, {133.9, 62}}, {25, 30, {133.9, 62}}}},
        // Plain paper: two participations a sheet; the second one's grid 104 mm lower; the
        // third starts a new sheet at the top.
        LayoutCase{"seventeen bets on plain paper",
                   pena("J", runs(17), "Martes"),
                   {PaperKind::Plain, 10, 20, false},
                   {96, 6},
                   {{0, 0, {25.8, 50}}, {0, 48, {25.8, 149 + 45}}, {1, 0, {29.6, 80}}}},
        LayoutCase{"two participations fill one sheet",
                   pena("K", runs(16), "Martes"),
                   {PaperKind::Plain, 0, 0, true},
                   {98},
                   // the extra mark of participation 2 lies inside it: below 9 of its block 8
                   {{0, 97, {25.8 + 130.9, 104 + 45 + 55}}}},
        LayoutCase{"205 bets on plain paper",
                   reduced205(),
                   {PaperKind::Plain, 0, 0, false},
                   pages(13, 96, 78),
                   // sheet 13: bet 193 (from 17) tops participation 25, bet 201 (from 25)
                   // participation 26
                   {{12, 0, {29.6, 80}}, {12, 48, {33.4, 104 + 45 + 25}}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) {
        std::string name;
        for (const char* c = param.param.what; *c != 0; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
        }
        return name;
    });

// --- Play days ----------------------------------------------------------------------------------

struct DaysCase
{
    const char* days;
    const char* shown;
    std::vector<double> guideTops; ///< tops of the 1 x 4 mm guide marks
};

class PlayDays : public ::testing::TestWithParam<DaysCase>
{};

TEST_P(PlayDays, GuideMarksAndTheDaysInCapitals)
{
    const DaysCase& c = GetParam();
    const PenaRecord p = pena("Dias", runs(9), c.days);
    const PrintJob job = printing::layTickets(p, {PaperKind::Plain, 0, 0, false});
    std::vector<double> guides;
    std::vector<std::string> dayTexts;
    for (const PrintOp& o : job.operations()) {
        if (const auto* r = std::get_if<op::FillRect>(&o); r != nullptr && r->width == 1.0) {
            guides.push_back(r->y);
        }
        if (const auto* t = std::get_if<op::Text>(&o);
            t != nullptr && t->x == 110 && t->text != "Participación para: ") {
            dayTexts.push_back(t->text);
        }
    }
    std::vector<double> want = c.guideTops;
    for (const double top : c.guideTops) {
        want.push_back(top + 104); // the second participation of the sheet
    }
    EXPECT_EQ(guides, want);
    EXPECT_EQ(dayTexts, (std::vector<std::string>{c.shown, c.shown}));

    // Official slips carry no days: the same peña prints the same marks whatever its days.
    const PenaRecord monday = pena("Dias", runs(9), "Lunes");
    EXPECT_EQ(printing::layTickets(p, {PaperKind::Official, 4, 9, true}),
              printing::layTickets(monday, {PaperKind::Official, 4, 9, true}));
}

INSTANTIATE_TEST_SUITE_P(Days, PlayDays,
                         ::testing::Values(DaysCase{"Lunes", "LUNES", {44, 68, 98}},
                                           DaysCase{"Martes", "MARTES", {44, 68, 98}},
                                           DaysCase{"Miércoles", "MIÉRCOLES", {44, 68, 98}},
                                           DaysCase{"Jueves", "JUEVES", {44, 68, 98}},
                                           DaysCase{"Viernes", "VIERNES", {44, 68, 98}},
                                           DaysCase{"Sábado", "SÁBADO", {44, 68, 98}},
                                           DaysCase{"Domingo", "DOMINGO", {44, 68, 98}},
                                           DaysCase{"Todos", "TODOS", {44, 62, 80, 92, 98}}),
                         [](const ::testing::TestParamInfo<DaysCase>& param) {
                             return "day" + std::to_string(param.index);
                         });

// --- Counts, texts and damaged records ----------------------------------------------------------

TEST(TicketLayout, TicketCountsAndWindowTexts)
{
    EXPECT_EQ(printing::ticketCount(pena("x", runs(1))), 1);
    EXPECT_EQ(printing::ticketCount(pena("x", runs(8))), 1);
    EXPECT_EQ(printing::ticketCount(pena("x", runs(9))), 2);
    EXPECT_EQ(printing::ticketCount(pena("x", runs(16))), 2);
    EXPECT_EQ(printing::ticketCount(pena("x", runs(17))), 3);
    EXPECT_EQ(printing::ticketCount(pena("x", runs(205))), 26);

    const printing::TicketSummary simple =
        printing::ticketSummary(pena("  Los de casa", runs(17), "Sábado"));
    EXPECT_EQ(simple.name, "Los de casa");
    EXPECT_EQ(simple.totalBets, "17");
    EXPECT_EQ(simple.ticketCount, "3");
    EXPECT_EQ(simple.days, "Sábado");

    const printing::TicketSummary multiple =
        printing::ticketSummary(pena("M", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}, "Todos", 506));
    EXPECT_EQ(multiple.totalBets, "1");
    EXPECT_EQ(multiple.ticketCount, "1");
}

// A damaged record never puts a mark outside its block, and nothing prints for a record that
// holds no bet.
TEST(TicketLayout, DamagedRecords)
{
    const PenaRecord outOfRange = pena("Rota", {{0, 50, -3, 7, 99, 49}});
    const auto marks = marksByPage(printing::layTickets(outOfRange, {}));
    EXPECT_EQ(marks, (std::vector<std::vector<Point>>{{{0, 35}, {15.2, 45}}}));

    EXPECT_TRUE(printing::layTickets(pena("Cero", {}, "Lunes", 0), {}).empty());
    EXPECT_EQ(printing::ticketCount(pena("Neg", {}, "Lunes", -4)), 0);
    EXPECT_EQ(printing::ticketCount(pena("Desconocido", {{1, 2, 3}}, "Lunes", 507)), 0);
    EXPECT_EQ(printing::ticketCount(pena("Grande", runs(205), "Lunes", 300)), 26);
}

// Every mark of a big job lies inside the grid cell of its number in its block.
TEST(TicketLayout, EveryMarkInsideItsCell)
{
    std::vector<std::vector<int>> bets;
    for (int b = 0; b < 205; ++b) {
        bets.push_back({(b * 7) % 49 + 1, (b * 11 + 3) % 49 + 1, (b * 13 + 5) % 49 + 1,
                        (b * 17 + 9) % 49 + 1, (b * 19 + 20) % 49 + 1, (b * 23 + 40) % 49 + 1});
    }
    const PenaRecord p = pena("Todas", bets);
    const double ox = 12.5;
    const double oy = 30.25;
    const auto got = marksByPage(printing::layTickets(p, {PaperKind::Official, ox, oy, false}));
    ASSERT_EQ(got.size(), 26U);
    for (std::size_t page = 0; page < got.size(); ++page) {
        for (std::size_t i = 0; i < got[page].size(); ++i) {
            const std::size_t bet = page * 8 + i / 6;
            const int n = bets[bet][i % 6];
            const double blockLeft = ox + 18.7 * static_cast<double>(bet % 8);
            EXPECT_NEAR(got[page][i].x, blockLeft + 3.8 * (n / 10), kEps);
            EXPECT_NEAR(got[page][i].y, oy + 5 * (n % 10), kEps);
            EXPECT_LE(got[page][i].x + printing::kMarkWidthMm, blockLeft + 18.7);
        }
    }
}

// --- Paper ---------------------------------------------------------------------------------------

TEST(TicketLayout, PaperNeededAndFit)
{
    const PenaRecord one = pena("P", runs(1));
    const double markH = 11.5 * 1.15 * 25.4 / 72;
    // Official: 49 of block 8 at 146.1 plus the mark's width; below-grid marks at 55.
    const Point need = printing::paperNeeded(one, {PaperKind::Official, 10, 20, false});
    EXPECT_NEAR(need.x, 10 + 146.1 + 3.0, kEps);
    EXPECT_NEAR(need.y, 20 + 55 + markH, kEps);

    const Point a4{210, 297};
    EXPECT_TRUE(printing::fitsPaper(one, {PaperKind::Official, 60.9, 237.3, false}, a4));
    EXPECT_FALSE(printing::fitsPaper(one, {PaperKind::Official, 61, 0, false}, a4));
    EXPECT_FALSE(printing::fitsPaper(one, {PaperKind::Official, 0, 237.4, false}, a4));
    EXPECT_FALSE(printing::fitsPaper(one, {PaperKind::Official, -0.5, 0, false}, a4));
    EXPECT_FALSE(printing::fitsPaper(one, {PaperKind::Official, 0, std::nan(""), false}, a4));
    // The peña's line stands 7 mm above the grid: a smaller Y prints it above the paper.
    EXPECT_FALSE(printing::fitsPaper(one, {PaperKind::Official, 10, 6.9, false}, a4));
    EXPECT_FALSE(printing::fitsPaper(one, {PaperKind::Official, 10, 0, false}, a4));
    EXPECT_TRUE(printing::fitsPaper(one, {PaperKind::Official, 10, 7, false}, a4));

    // Plain: the frame (20 + 160.5 wide); one participation 124 high, two 228.
    const Point plainOne = printing::paperNeeded(one, {PaperKind::Plain, 0, 0, false});
    EXPECT_NEAR(plainOne.x, 180.5, kEps);
    EXPECT_NEAR(plainOne.y, 124, kEps);
    EXPECT_NEAR(printing::paperNeeded(pena("P", runs(9)), {PaperKind::Plain, 0, 0, false}).y, 228,
                kEps);
    // Plain paper ignores the adjustments, even bad ones.
    EXPECT_TRUE(printing::fitsPaper(one, {PaperKind::Plain, -5, -5, false}, a4));
    EXPECT_FALSE(
        printing::fitsPaper(pena("P", runs(9)), {PaperKind::Plain, 0, 0, false}, Point{148, 210}));
}

// Official slips are calibrated from the printer's printable corner; plain paper is laid out on
// the whole sheet.
TEST(TicketLayout, OfficialSlipsMeasureFromThePrintableArea)
{
    const PenaRecord one = pena("P", runs(1));
    EXPECT_EQ(printing::layTickets(one, {PaperKind::Official, 10, 20, false}).origin(),
              printing::Origin::PrintableArea);
    EXPECT_EQ(printing::layTickets(one, {PaperKind::Plain, 10, 20, false}).origin(),
              printing::Origin::PaperEdge);
    EXPECT_EQ(printing::PrintJob().origin(), printing::Origin::PaperEdge);
}
