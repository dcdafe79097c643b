#include "domain/rules.h"
#include "scrutiny/breakdown.h"
#include "scrutiny/rowformatter.h"
#include "storage/drawrecord.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace domain = kalibet::domain;
using namespace kalibet::scrutiny;

namespace {

const std::array<int, 6> kCodes = {501, 502, 503, 504, 505, 506};

/// Counts per Premios index of the equivalent simple bets of a multiple, enumerated one by one
/// and classed like any simple bet. The multiple holds the first h winning numbers, the
/// complementario when c, and numbers that were not drawn.
std::array<int, 8> enumerate(int code, int h, bool c)
{
    const int n = domain::multipleNumberCount(code);
    const std::array<int, 6> winning = {1, 2, 3, 4, 5, 6};
    const int complementario = 7;
    std::vector<int> numbers(winning.begin(), winning.begin() + h);
    if (c) {
        numbers.push_back(complementario);
    }
    for (int x = 10; static_cast<int>(numbers.size()) < n; ++x) {
        numbers.push_back(x);
    }
    std::vector<std::vector<int>> bets;
    if (code == 503) {
        for (int x = 1; x <= 49; ++x) {
            if (std::find(numbers.begin(), numbers.end(), x) == numbers.end()) {
                std::vector<int> bet = numbers;
                bet.push_back(x);
                bets.push_back(bet);
            }
        }
    } else {
        std::vector<bool> pick(static_cast<std::size_t>(n), false);
        std::fill(pick.begin(), pick.begin() + 6, true);
        do {
            std::vector<int> bet;
            for (int i = 0; i < n; ++i) {
                if (pick[static_cast<std::size_t>(i)]) {
                    bet.push_back(numbers[static_cast<std::size_t>(i)]);
                }
            }
            bets.push_back(bet);
        } while (std::prev_permutation(pick.begin(), pick.end()));
    }
    EXPECT_EQ(static_cast<int>(bets.size()), domain::equivalentBets(code));
    std::array<int, 8> counts{};
    for (const auto& bet : bets) {
        int hits = 0;
        bool withC = false;
        for (const int x : bet) {
            hits += std::find(winning.begin(), winning.end(), x) != winning.end() ? 1 : 0;
            withC = withC || x == complementario;
        }
        const int index = domain::premiosIndex(domain::prizeClass(hits, withC));
        if (index != 0) {
            ++counts[static_cast<std::size_t>(index)];
        }
    }
    return counts;
}

bool feasible(int code, int h, bool c)
{
    // The complementario can only be one of the multiple's numbers that were not drawn.
    const int n = domain::multipleNumberCount(code);
    return h <= std::min(n, 6) && (!c || n - h >= 1);
}

std::array<int, 8> tableAmounts(std::span<const BreakdownLine> lines)
{
    std::array<int, 8> a{};
    for (const BreakdownLine& l : lines) {
        a[static_cast<std::size_t>(domain::premiosIndex(l.prize))] += l.amount;
    }
    return a;
}

} // namespace

// The rule, checked against every equivalent simple bet, for every code, h and c.
TEST(Breakdown, RuleMatchesTheEquivalentSimpleBets)
{
    for (const int code : kCodes) {
        for (int h = 0; h <= 6; ++h) {
            for (const bool c : {false, true}) {
                if (!feasible(code, h, c)) {
                    continue;
                }
                SCOPED_TRACE(std::to_string(code) + " h=" + std::to_string(h) +
                             " c=" + std::to_string(c));
                EXPECT_EQ(breakdownCounts(code, h, c), enumerate(code, h, c));
            }
        }
    }
}

// Every row of the table holds against the rule: what it adds, line by line, is what the rule
// counts, and no category the rule counts is missing.
TEST(Breakdown, EveryTableRowAgreesWithTheRule)
{
    ASSERT_EQ(breakdownTable().size(), 35U);
    std::size_t lines = 0;
    for (const BreakdownEntry& e : breakdownTable()) {
        SCOPED_TRACE(std::to_string(e.code) + " h=" + std::to_string(e.hits) +
                     " c=" + std::to_string(e.complementario));
        lines += e.lines.size();
        std::vector<bool> cs;
        if (e.complementario == kAnyComplementario) {
            cs = {false, true};
        } else {
            cs = {e.complementario == 1};
        }
        for (const bool c : cs) {
            EXPECT_EQ(tableAmounts(e.lines), breakdownCounts(e.code, e.hits, c)) << "c=" << c;
        }
        // Each class appears once.
        std::set<domain::PrizeClass> seen;
        for (const BreakdownLine& l : e.lines) {
            EXPECT_TRUE(seen.insert(l.prize).second);
        }
    }
    EXPECT_EQ(lines, 96U);
}

// The texts say what the line counts: "¡¡ Premio !! Tienes N apuesta(s) de K aciertos[ + C]."
TEST(Breakdown, TextsNameTheirAmountAndCategory)
{
    for (const BreakdownEntry& e : breakdownTable()) {
        for (const BreakdownLine& l : e.lines) {
            const std::string t(l.text);
            const std::string prefix =
                "¡¡ Premio !! Tienes " + std::to_string(l.amount) + " apuesta";
            ASSERT_EQ(t.rfind(prefix, 0), 0U) << t;
            std::string rest = t.substr(prefix.size());
            if (l.amount == 1) {
                EXPECT_EQ(rest[0], ' ') << t; // "1 apuesta", never "1 apuestas"
            } else if (rest[0] == 's') {
                rest.erase(0, 1);
            }
            const char* expected = "";
            switch (l.prize) {
            case domain::PrizeClass::Three:
                expected = " de 3 aciertos.";
                break;
            case domain::PrizeClass::Four:
                expected = " de 4 aciertos.";
                break;
            case domain::PrizeClass::Five:
                expected = " de 5 aciertos.";
                break;
            case domain::PrizeClass::FivePlusC:
                expected = " de 5 aciertos + C.";
                break;
            case domain::PrizeClass::Six:
                expected = " de 6 aciertos.";
                break;
            case domain::PrizeClass::None:
                ADD_FAILURE() << t;
            }
            EXPECT_EQ(rest, expected) << t;
        }
    }
    // The singular forms after a plural count are kept as they stand.
    EXPECT_EQ(breakdownLines(502, 5, true)[2].text, "¡¡ Premio !! Tienes 2 apuesta de 5 aciertos.");
    EXPECT_EQ(breakdownLines(503, 4, true)[1].text,
              "¡¡ Premio !! Tienes 2 apuesta de 5 aciertos + C.");
}

// Lines exist exactly for the combinations with a prize.
TEST(Breakdown, LinesExactlyForPrizes)
{
    for (const int code : kCodes) {
        for (int h = 0; h <= 6; ++h) {
            for (const bool c : {false, true}) {
                if (!feasible(code, h, c)) {
                    continue;
                }
                const bool prize = multipleHasPrize(code, h);
                EXPECT_EQ(!breakdownLines(code, h, c).empty(), prize)
                    << code << " h=" << h << " c=" << c;
                EXPECT_EQ(prize, h >= 3 || (code == 503 && h == 2));
            }
        }
    }
    EXPECT_TRUE(breakdownLines(500, 4, false).empty());
    EXPECT_TRUE(breakdownLines(507, 4, false).empty());
    EXPECT_EQ(breakdownCounts(507, 4, false), (std::array<int, 8>{}));
}

TEST(Breakdown, LineColoursFollowTheCategory)
{
    const auto lines = breakdownLines(504, 6, true);
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(prizeColour(lines[0].prize), (Rgb{0, 192, 0}));
    EXPECT_EQ(prizeColour(lines[1].prize), (Rgb{0, 0, 255}));
    EXPECT_EQ(prizeColour(lines[2].prize), (Rgb{64, 0, 64}));
    EXPECT_EQ(prizeColour(lines[3].prize), (Rgb{192, 64, 0}));
    EXPECT_EQ(prizeColour(lines[4].prize), (Rgb{255, 0, 0}));
}
