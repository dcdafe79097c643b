/*
 * Tests the checker for reduction table files from three sides: the shipped catalogue must pass it
 * and stay within fixed bet counts, a fixture with one altered bet must fail it, and small texts
 * edited from one valid sample must each produce a particular problem. The checker returns the
 * tables it read together with the problems it found, and the tests look a problem up by table,
 * bet, line and wording. The helpers that find an unmet draw and compute a lower bound are also
 * called directly, with figures that can be worked out by hand.
 */
#include "storage/reductiontables.h"
#include "tablecheck.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kalibet::tools::checkTablesFile;
using kalibet::tools::checkTablesText;
using kalibet::tools::TableProblem;
using kalibet::tools::TablesCheck;

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(KALIBET_SOURCE_DIR) / "data" / "tablas.bin";
const fs::path kBrokenFixture =
    fs::path(KALIBET_SOURCE_DIR) / "tests" / "core" / "fixtures" / "tablas-broken.bin";

// Joins the problem texts, one per line, so that a failing assertion shows what the checker found.
std::string describe(const TablesCheck& check)
{
    std::string all;
    for (const auto& p : check.problems) {
        all += p.text + "\n";
    }
    return all;
}

// ---------------------------------------------------------------- the shipped catalogue

TEST(ShippedTables, EveryTablePassesTheVerifier)
{
    const TablesCheck check = checkTablesFile(kShipped);
    EXPECT_TRUE(check.ok()) << describe(check);
    // Keeps a run that read no tables at all from counting as a pass.
    EXPECT_FALSE(check.tables.empty());
}

// The most bets each cell may take: what a one-minute search reached, or a published figure where
// that is smaller. A cell may also be served by a table of the same N with a higher guarantee.
struct Ceiling
{
    int n;
    // Least number of hits the table must guarantee when all six drawn numbers are among the n.
    int t;
    int bets;
};

// Only the cells listed are demanded. (7, 3) and (7, 4) can be absent because one bet on 7 numbers
// already gives 5 hits; from 16 numbers up, no table with 5 hits is asked for.
constexpr Ceiling kCeilings[] = {
    {7, 5, 1},   {8, 4, 1},   {8, 5, 4},    {9, 3, 1},   {9, 4, 3},   {9, 5, 7},   {10, 3, 2},
    {10, 4, 3},  {10, 5, 14}, {11, 3, 2},   {11, 4, 5},  {11, 5, 22}, {12, 3, 2},  {12, 4, 6},
    {12, 5, 38}, {13, 3, 2},  {13, 4, 10},  {13, 5, 61}, {14, 3, 4},  {14, 4, 14}, {14, 5, 99},
    {15, 3, 4},  {15, 4, 19}, {15, 5, 170}, {16, 3, 5},  {16, 4, 26}, {17, 3, 6},  {17, 4, 38},
    {18, 3, 8},  {18, 4, 42}, {19, 3, 10},  {19, 4, 65}, {20, 3, 12}, {20, 4, 83},
};

TEST(ShippedTables, EveryCellIsWithinItsCeiling)
{
    const TablesCheck check = checkTablesFile(kShipped);
    ASSERT_FALSE(check.tables.empty());
    for (const Ceiling& c : kCeilings) {
        // 0 stands for no table found. It would slip through the EXPECT_LE below, so the EXPECT_NE
        // has to catch it.
        int best = 0;
        for (const auto& table : check.tables) {
            const auto& h = table.header;
            // A higher guarantee serves a lower cell too: for (9, 3), tables for 9 with 3, 4 or 5
            // hits compete and the smallest bet count wins.
            if (h.numberCount == c.n && h.guaranteedHits >= c.t &&
                (best == 0 || h.betCount < best)) {
                best = h.betCount;
            }
        }
        EXPECT_NE(best, 0) << "no table for N=" << c.n << " with " << c.t << " aciertos";
        EXPECT_LE(best, c.bets) << "N=" << c.n << ", " << c.t << " aciertos";
    }
}

TEST(ShippedTables, ListAllReductionTablesGivesThemInOrder)
{
    const auto headers = kalibet::storage::listAllReductionTables(kShipped);
    ASSERT_TRUE(headers.has_value()) << headers.error().message;
    // An ASSERT, because front() and back() further down need a list that is not empty.
    ASSERT_GE(headers->size(), std::size(kCeilings));
    for (std::size_t i = 0; i < headers->size(); ++i) {
        const auto& h = (*headers)[i];
        // Ordinals are positions in the file counted from 0, the numbering that the checker's
        // problems use as well.
        EXPECT_EQ(h.tableOrdinal, static_cast<int>(i));
        // The guarantee panel appends " apuestas.": "4 aciertos con 14 apuestas."
        EXPECT_EQ(h.guaranteeText,
                  std::to_string(h.guaranteedHits) + " aciertos con " + std::to_string(h.betCount));
        if (i > 0) {
            const auto& prev = (*headers)[i - 1];
            // Pairs compare by amount of numbers first and then by hits: (8, 4), (8, 5), (9, 3).
            // Being strict, the order also rules out two tables for the same cell.
            EXPECT_LT(std::pair(prev.numberCount, prev.guaranteedHits),
                      std::pair(h.numberCount, h.guaranteedHits))
                << "tables " << i - 1 << " and " << i;
        }
    }
    EXPECT_EQ(headers->front().numberCount, 7);
    EXPECT_EQ(headers->back().numberCount, 20);

    // Asking for one amount filters the tables but not the range, which still spans the whole
    // file. The tables for 14 arrive with 3, 4 and 5 hits, in that order.
    const auto fourteen = kalibet::storage::listReductionTables(kShipped, 14);
    ASSERT_TRUE(fourteen.has_value());
    EXPECT_EQ(fourteen->firstNumberCount, 7);
    EXPECT_EQ(fourteen->lastNumberCount, 20);
    ASSERT_EQ(fourteen->tables.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(fourteen->tables[i].guaranteedHits, 3 + static_cast<int>(i));
    }
}

// tablas-broken.bin is a copy of a shipped catalogue with one position of one bet changed
// (table 20, N=14 with 5 aciertos, bet 40: position 12 became 2); the positions stay distinct
// and in range, so only the guarantee check can catch it.
TEST(BrokenTables, OnePositionChangedIsRejectedNamingTableAndBet)
{
    // The damaged bet has to appear in nearBets: a draw that the intact bet met in 5 positions is
    // still met in at least 4 after one position changes. Bet 30 happens to be as close to the
    // unmet draws, so the checker can narrow the fault to two bets but not to one.
    const TablesCheck check = checkTablesFile(kBrokenFixture);
    ASSERT_EQ(check.problems.size(), 1U) << describe(check);
    const TableProblem& p = check.problems.front();
    // Counted from 0 in the order of kCeilings, (14, 5) is cell 20, after 18 and 19 for 3 and 4
    // hits on 14 numbers.
    EXPECT_EQ(p.tableOrdinal, 20);
    EXPECT_NE(p.text.find("table 20 (N=14, 5 aciertos)"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("guarantee broken"), std::string::npos) << p.text;
    // Only bets 30 and 40 meet every draw left unmet in 4 positions: the damaged one is 40.
    EXPECT_EQ(p.nearBets, (std::vector<int>{30, 40})) << p.text;
}

// ---------------------------------------------------------------- layout rules

// Three small valid tables: (7, 5) and (8, 4) with one bet, (10, 3) with two.
const std::string kValid = "7\r\n5 aciertos con 1\r\n1\r\n010203040506\r\n"
                           "8\r\n4 aciertos con 1\r\n1\r\n010203040506\r\n"
                           "10\r\n3 aciertos con 2\r\n2\r\n010203040506\r\n050607080910\r\n";

// Changes the first match only, which matters because the bet 010203040506 occurs in all three
// tables of kValid. A pattern that is not found is reported as a failure and the text comes back
// as it was.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string manyBets(int count)
{
    std::string text =
        "20\r\n3 aciertos con " + std::to_string(count) + "\r\n" + std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i) {
        text += "010203040506\r\n";
    }
    return text;
}

TEST(TablesLayout, ValidTablesPass)
{
    // The sample keeps its guarantees. The bet 1 to 6 shares at least 5 positions with any six of
    // 7 and at least 4 with any six of 8. On 10 numbers, a draw with fewer than 3 of 1 to 6 must
    // hold all of 7 to 10, which gives the second bet 4 hits.
    const TablesCheck check = checkTablesText(kValid);
    EXPECT_TRUE(check.ok()) << describe(check);
    EXPECT_EQ(check.tables.size(), 3U);
    // The last line may end at the end of the file.
    EXPECT_TRUE(checkTablesText(kValid.substr(0, kValid.size() - 2)).ok());
}

struct LayoutCase
{
    const char* name;
    std::string text;
    int ordinal; ///< table the problem must name (-1: none)
    int bet;     ///< bet it must name (0: none)
    int line;    ///< line it must name (0: none)
    // Matched as a part of the message, so the wording around it may change.
    const char* says;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name with it;
// otherwise it would dump the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class TablesLayoutFault : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P(TablesLayoutFault, IsReportedWhereItIs)
{
    const LayoutCase& c = GetParam();
    const TablesCheck check = checkTablesText(c.text);
    // One edit can cause several problems, so the expected one need not be first or alone, but all
    // four values must match within the same problem.
    const bool found =
        std::any_of(check.problems.begin(), check.problems.end(), [&](const auto& p) {
            return p.tableOrdinal == c.ordinal && p.bet == c.bet && p.line == c.line &&
                   p.text.find(c.says) != std::string::npos;
        });
    EXPECT_TRUE(found) << c.name << " not reported as expected; found:\n" << describe(check);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TablesLayoutFault,
    ::testing::Values(
        LayoutCase{"line ending with LF only",
                   replaced(kValid, "5 aciertos con 1\r\n", "5 aciertos con 1\n"), -1, 0, 2,
                   "not CR LF"},
        LayoutCase{"blank line between tables",
                   replaced(kValid, "010203040506\r\n8", "010203040506\r\n\r\n8"), -1, 0, 5,
                   "blank"},
        LayoutCase{"blank line at the end", kValid + "\r\n", -1, 0, 14, "blank"},
        LayoutCase{"count of numbers below 6",
                   replaced(kValid, "7\r\n5 aciertos", "5\r\n5 aciertos"), 0, 0, 1, "6 to 20"},
        LayoutCase{"count of numbers above 20", kValid + manyBets(1).replace(0, 2, "21"), 3, 0, 14,
                   "6 to 20"},
        LayoutCase{"more than 205 bets", kValid + manyBets(206), 3, 0, 16, "1 to 205"},
        LayoutCase{"count of numbers with words",
                   replaced(kValid, "8\r\n4 aciertos", "8 numeros\r\n4 aciertos"), 1, 0, 5,
                   "plain digits"},
        LayoutCase{"tables not in ascending N",
                   "8\r\n4 aciertos con 1\r\n1\r\n010203040506\r\n"
                   "7\r\n5 aciertos con 1\r\n1\r\n010203040506\r\n",
                   1, 0, 0, "ascending N"},
        LayoutCase{"repeated position", replaced(kValid, "050607080910", "050607080905"), 2, 2, 13,
                   "repeated"},
        LayoutCase{"position 0", replaced(kValid, "050607080910", "000607080910"), 2, 2, 13,
                   "position 0 is outside 1..10"},
        LayoutCase{"position above N",
                   replaced(kValid, "1\r\n010203040506\r\n8", "1\r\n010203040508\r\n8"), 0, 1, 4,
                   "position 8 is outside 1..7"},
        LayoutCase{"field of one character", replaced(kValid, "050607080910", " 50607080910"), 2, 2,
                   13, "six fields of two digits"},
        LayoutCase{"bet line too long", replaced(kValid, "050607080910", "0506070809101"), 2, 2, 13,
                   "six fields of two digits"},
        LayoutCase{"guarantee line without the bets",
                   replaced(kValid, "3 aciertos con 2", "3 aciertos"), 2, 0, 10,
                   "should read \"3 aciertos con 2\""},
        LayoutCase{"guarantee line with another count",
                   replaced(kValid, "3 aciertos con 2", "3 aciertos con 3"), 2, 0, 10,
                   "should read"},
        LayoutCase{"fewer bet lines than announced",
                   replaced(kValid, "3 aciertos con 2\r\n2", "3 aciertos con 3\r\n3"), -1, 0, 0,
                   "incompleta"},
        LayoutCase{"header cut short at the end", kValid + "11\r\n3 aciertos con 2\r\n", -1, 0, 14,
                   "not a whole table"},
        LayoutCase{"dominated table",
                   replaced(kValid, "8\r\n", "8\r\n3 aciertos con 1\r\n1\r\n010203040506\r\n8\r\n"),
                   1, 0, 0, "dominated by table 2"},
        LayoutCase{"guarantees below the first prize",
                   replaced(kValid, "5 aciertos con 1", "2 aciertos con 1"), 0, 0, 2,
                   "prizes start at 3"},
        LayoutCase{"guarantee the bets do not give",
                   replaced(kValid, "3 aciertos con 2\r\n2\r\n010203040506",
                            "3 aciertos con 1\r\n1\r\n010203040506"),
                   2, 0, 0, "guarantee broken: 15 winning combinations"}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) {
        // GoogleTest wants generated names to be unique and made of letters, digits and
        // underscores, so "position 0" becomes "position_0". Case names that differ just in
        // punctuation would collide.
        std::string name = param.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

// ---------------------------------------------------------------- guarantee and bound

TEST(Guarantee, FindsTheOnlyUnmetDraw)
{
    // Every 6-subset of 7 positions but {2..7} as bets, asked for 6 hits: exactly that one
    // draw is unmet.
    const std::vector<std::array<int, 6>> bets = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7},
                                                  {1, 2, 3, 4, 6, 7}, {1, 2, 3, 5, 6, 7},
                                                  {1, 2, 4, 5, 6, 7}, {1, 3, 4, 5, 6, 7}};
    // With 6 hits asked, only an identical bet meets a draw, so the answer is the one 6-subset
    // missing from the list, the one without position 1.
    const auto draw = kalibet::tools::findUnmetDraw(7, 6, bets);
    ASSERT_TRUE(draw.has_value());
    EXPECT_EQ(*draw, (std::array<int, 6>{2, 3, 4, 5, 6, 7}));

    auto all = bets;
    // The seventh subset completes the set, and an empty result means that every draw is met.
    all.push_back({2, 3, 4, 5, 6, 7});
    EXPECT_FALSE(kalibet::tools::findUnmetDraw(7, 6, all).has_value());
    // With 5 hits asked, one bet is enough for 7 positions.
    EXPECT_FALSE(kalibet::tools::findUnmetDraw(7, 5, std::span(bets).first(1)).has_value());
}

TEST(Guarantee, CountingLowerBound)
{
    struct Case
    {
        int n, t;
        std::int64_t bound;
    };
    // ceil(C(n,6) / sum_{i>=t} C(6,i) C(n-6,6-i)), worked by hand.
    for (const Case c : {Case{7, 5, 1}, Case{9, 5, 5}, Case{10, 3, 2}, Case{14, 5, 62},
                         Case{17, 5, 185}, Case{20, 4, 27}, Case{20, 3, 5}}) {
        // For N=10 and t=3 one bet meets 80 + 90 + 24 + 1 = 195 of the 210 draws, and 210 / 195
        // rounds up to 2. For N=7 and t=5 the division is exact, 7 / 7, and must stay 1. The bound
        // can lie well under the ceilings above: 5 against 12 for (20, 3).
        EXPECT_EQ(kalibet::tools::countingLowerBound(c.n, c.t), c.bound)
            << "N=" << c.n << " t=" << c.t;
    }
}

} // namespace
