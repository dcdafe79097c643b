// The design search behind the reduced-system catalogue: its bit helpers, the symmetry it can
// impose, and that what it gives back is valid, repeatable and made of whole orbits.

#include "lottodesign.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using namespace kalibet::tools;

BetMask maskOf(std::initializer_list<int> positions)
{
    BetMask m = 0;
    for (const int p : positions) {
        m |= BetMask{1} << static_cast<unsigned>(p - 1);
    }
    return m;
}

TEST(SubsetsOfLowBits, GivesEveryRSubsetOnceInIncreasingOrder)
{
    const auto subsets = subsetsOfLowBits(7, 3);
    ASSERT_EQ(subsets.size(), 35U);
    EXPECT_TRUE(std::is_sorted(subsets.begin(), subsets.end()));
    EXPECT_EQ(std::set<BetMask>(subsets.begin(), subsets.end()).size(), subsets.size());
    for (const BetMask s : subsets) {
        EXPECT_EQ(std::popcount(s), 3);
        EXPECT_LT(s, BetMask{1} << 7U);
    }
    EXPECT_EQ(subsetsOfLowBits(4, 0), std::vector<BetMask>{0});
    EXPECT_TRUE(subsetsOfLowBits(3, 4).empty());
}

TEST(DepositBits, SpreadsLowBitsOverTheMask)
{
    struct Case
    {
        BetMask bits, mask, expected;
    };
    const Case cases[] = {
        {0b101, 0b11010, 0b10010}, // 1st and 3rd set bits of the mask
        {0b111, 0b11010, 0b11010}, // every set bit
        {0b000, 0b11010, 0b00000}, //
        {0b1, 0x80000000, 0x80000000},
        {0b10, 0b1, 0}, // more bits than the mask holds: the extra ones are lost
    };
    for (const auto& c : cases) {
        EXPECT_EQ(depositBits(c.bits, c.mask), c.expected) << c.bits << " over " << c.mask;
    }
}

TEST(Symmetry, TurnsEachCycleAndFixesTheRest)
{
    const int cycles[] = {6, 6, 6};
    const Symmetry threeSixes(18, cycles);
    EXPECT_EQ(threeSixes.order(), 6);
    EXPECT_EQ(threeSixes.apply(1, maskOf({1, 6, 7, 18})), maskOf({2, 1, 8, 13}));
    EXPECT_EQ(threeSixes.apply(6, maskOf({3, 9, 17})), maskOf({3, 9, 17}));
    EXPECT_EQ(threeSixes.apply(2, maskOf({5})), maskOf({1}));

    const int twoSevens[] = {7, 7};
    const Symmetry sevens(18, twoSevens);
    EXPECT_EQ(sevens.order(), 7);
    EXPECT_EQ(sevens.apply(3, maskOf({15, 16, 17, 18})), maskOf({15, 16, 17, 18}));
    EXPECT_EQ(sevens.apply(1, maskOf({7, 14})), maskOf({1, 8}));

    const int mixed[] = {2, 3};
    EXPECT_EQ(Symmetry(9, mixed).order(), 6);
    EXPECT_EQ(Symmetry(9, {}).order(), 1);
}

TEST(UnmetCount, CountsDrawsNoBetMeetsInTPositions)
{
    const BetMask firstSix = maskOf({1, 2, 3, 4, 5, 6});
    // Seven numbers: every 6-subset shares at least 5 with any bet; only the bet itself has 6.
    EXPECT_EQ(unmetCount(7, 5, std::vector{firstSix}), 0);
    EXPECT_EQ(unmetCount(7, 6, std::vector{firstSix}), 6);
    // Twelve numbers, t = 3: the two halves form a design (one half holds 3 of any six).
    const std::vector halves{firstSix, maskOf({7, 8, 9, 10, 11, 12})};
    EXPECT_EQ(unmetCount(12, 3, halves), 0);
    // One half alone misses the draws with at most 2 numbers in it: C(6,0..2) C(6,6..4).
    EXPECT_EQ(unmetCount(12, 3, std::vector{firstSix}), 1 + 6 * 6 + 15 * 15);
}

TEST(GreedyDesign, IsAlwaysValid)
{
    const std::pair<int, int> cells[] = {{9, 4}, {12, 5}, {15, 3}, {16, 4}};
    for (const auto& [n, t] : cells) {
        const auto design = greedyDesign(n, t, 7);
        EXPECT_FALSE(design.empty());
        EXPECT_EQ(unmetCount(n, t, design), 0) << "N=" << n << " t=" << t;
    }
}

TEST(SearchDesign, ComesDownToKnownSizesReportingEverySmallerDesign)
{
    struct Cell
    {
        int n, t, bets;
    };
    // Nine numbers 5 if 6 takes 7 bets at least; the others are sizes the catalogue holds,
    // well below where the greedy start leaves them.
    for (const Cell& c : {Cell{9, 5, 7}, Cell{10, 5, 14}, Cell{12, 4, 6}}) {
        DesignSearch search;
        search.n = c.n;
        search.t = c.t;
        search.seed = 5;
        search.maxMoves = 2'000'000;
        search.target = c.bets;
        std::vector<std::size_t> sizes;
        search.onDesign = [&](std::span<const BetMask> design, std::uint64_t) {
            EXPECT_EQ(unmetCount(c.n, c.t, design), 0);
            sizes.push_back(design.size());
        };
        const auto result = searchDesign(search);
        EXPECT_EQ(result.design.size(), static_cast<std::size_t>(c.bets)) << "N=" << c.n;
        EXPECT_EQ(unmetCount(c.n, c.t, result.design), 0);
        ASSERT_FALSE(sizes.empty());
        EXPECT_GT(sizes.front(), sizes.back()) << "N=" << c.n << ": the annealing did nothing";
        // Each report is smaller than the one before, the last is the result.
        EXPECT_EQ(std::adjacent_find(sizes.begin(), sizes.end(), std::less_equal<>()), sizes.end());
        EXPECT_EQ(sizes.back(), result.design.size());
    }
}

TEST(SearchDesign, StartsFromAGivenDesignCompletedForTheNewPosition)
{
    // A design for eleven numbers, 4 if 6: a twelfth number needs more bets first.
    const std::vector<BetMask> start = greedyDesign(11, 4, 3);
    ASSERT_GT(unmetCount(12, 4, start), 0);
    DesignSearch search;
    search.n = 12;
    search.t = 4;
    search.seed = 2;
    search.maxMoves = 2'000'000;
    search.target = 6;
    search.start = start;
    std::vector<std::vector<BetMask>> reported;
    search.onDesign = [&](std::span<const BetMask> design, std::uint64_t) {
        reported.emplace_back(design.begin(), design.end());
    };
    const auto result = searchDesign(search);
    ASSERT_FALSE(reported.empty());
    const auto& first = reported.front();
    EXPECT_GT(first.size(), start.size());
    EXPECT_EQ(unmetCount(12, 4, first), 0);
    for (const BetMask b : start) {
        EXPECT_NE(std::find(first.begin(), first.end(), b), first.end()) << "start bet " << b;
    }
    EXPECT_EQ(result.design.size(), 6U);
    EXPECT_EQ(unmetCount(12, 4, result.design), 0);
}

TEST(SearchDesign, SameSeedAndMovesGiveTheSameDesign)
{
    DesignSearch search;
    search.n = 12;
    search.t = 5;
    search.seed = 11;
    search.maxMoves = 300'000;
    const auto first = searchDesign(search);
    const auto second = searchDesign(search);
    EXPECT_EQ(first.design, second.design);
    EXPECT_EQ(first.moves, second.moves);
    EXPECT_EQ(unmetCount(12, 5, first.design), 0);
}

TEST(SearchDesign, WithCyclesGivesAValidDesignOfWholeOrbits)
{
    for (const std::vector<int>& cycles :
         {std::vector{6, 6}, std::vector{4, 4, 4}, std::vector{11}}) {
        DesignSearch search;
        search.n = 12;
        search.t = 4;
        search.seed = 3;
        search.maxMoves = 20'000;
        search.cycles = cycles;
        const auto result = searchDesign(search);
        ASSERT_FALSE(result.design.empty());
        EXPECT_EQ(unmetCount(12, 4, result.design), 0);
        const Symmetry group(12, cycles);
        const std::set<BetMask> bets(result.design.begin(), result.design.end());
        EXPECT_EQ(bets.size(), result.design.size()) << "repeated bets";
        for (const BetMask b : result.design) {
            EXPECT_EQ(std::popcount(b), kBetSize);
            EXPECT_TRUE(bets.contains(group.apply(1, b))) << "orbit of " << b << " broken";
        }
    }
}

} // namespace
