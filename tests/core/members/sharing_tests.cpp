// Cents shared among members in proportion to their shares: the parts add up to the whole, the
// leftover cents go by the largest fraction with what each was given before counted, and nobody
// drifts away from his exact share over many draws.

#include "members/sharing.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

using kalibet::members::Holder;
using kalibet::members::shareCents;

std::vector<Holder> holders(std::initializer_list<std::pair<std::int64_t, int>> sharesAndJoined)
{
    static const char* names[] = {"Ana", "Blas", "Carmen", "Dani", "Eva", "Fede"};
    std::vector<Holder> out;
    for (const auto& [shares, joined] : sharesAndJoined) {
        out.push_back(
            {shares, joined, names[out.size()], static_cast<std::int64_t>(out.size() + 1), 0});
    }
    return out;
}

std::vector<std::size_t> everyone(const std::vector<Holder>& h)
{
    std::vector<std::size_t> all(h.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    return all;
}

struct FirstShare
{
    const char* what;
    std::int64_t total;
    std::vector<Holder> holders;
    std::vector<std::int64_t> parts;
};

TEST(ShareCents, OneDrawByTheLargestFractionThenTheTies)
{
    const FirstShare cases[] = {
        // 100 over 1 + 2 + 3 = 6 shares: 16,67 / 33,33 / 50: whole cents 16 + 33 + 50 = 99; the
        // leftover cent to the largest fraction, Ana's 0,67.
        {"100 over 1, 2, 3", 100, holders({{1, 0}, {2, 0}, {3, 0}}), {17, 33, 50}},
        // 2480 over 6 shares: 413,33 / 826,67 / 1240: the cent to Blas's 0,67.
        {"2480 over 1, 2, 3", 2480, holders({{1, 0}, {2, 0}, {3, 0}}), {413, 827, 1240}},
        // 1 over two equal members who joined the same day: both claim 0,5; by name, Ana.
        {"tie by name", 1, holders({{1, 0}, {1, 0}}), {1, 0}},
        // The same, Blas joined first: he takes it.
        {"tie by the day joined", 1, holders({{1, 5}, {1, 2}}), {0, 1}},
        // 2 over 1 + 3 shares: 0,5 / 1,5: both fractions 0,5; the one with most shares takes it.
        {"tie by shares", 2, holders({{1, 0}, {3, 0}}), {0, 2}},
        // Shares that divide the whole leave nothing over.
        {"exact", 600, holders({{1, 0}, {2, 0}, {3, 0}}), {100, 200, 300}},
        // Nothing to share.
        {"zero", 0, holders({{1, 0}, {2, 0}}), {0, 0}},
        // A negative whole is the same cents the other way.
        {"negative", -100, holders({{1, 0}, {2, 0}, {3, 0}}), {-17, -33, -50}},
    };
    for (FirstShare c : cases) {
        const std::vector<std::size_t> all = everyone(c.holders);
        const std::vector<std::int64_t> parts = shareCents(c.total, c.holders, all);
        EXPECT_EQ(parts, c.parts) << c.what;
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::int64_t{0}), c.total) << c.what;
    }
}

TEST(ShareCents, TheLeftoverCentGoesRoundAndNobodyDrifts)
{
    // 100 cents a draw over 1, 2, 3 shares (exact 16,67 / 33,33 / 50):
    //   draw 1: Ana's fraction 0,67 beats Blas's 0,33: 17 / 33 / 50; Ana is 0,33 over, Blas 0,33
    //           under.
    //   draw 2: Ana claims 0,67 - 0,33 = 0,33, Blas 0,33 + 0,33 = 0,67: 16 / 34 / 50.
    //   draw 3: Ana is 0,33 under (claims 1), Blas 0,33 over (claims 0): 17 / 33 / 50, and both
    //           are even again: 50 and 100 over three draws, their exact 3 x 16,67 and 3 x 33,33.
    // Over 16 draws: five rounds and one more draw: 267 / 533 / 800 (exact 266,67 / 533,33 /
    // 800). Always giving Ana the cent would make her pay 16 x 17 = 272.
    std::vector<Holder> h = holders({{1, 0}, {2, 0}, {3, 0}});
    const std::vector<std::size_t> all = everyone(h);
    EXPECT_EQ(shareCents(100, h, all), (std::vector<std::int64_t>{17, 33, 50}));
    EXPECT_EQ(shareCents(100, h, all), (std::vector<std::int64_t>{16, 34, 50}));
    EXPECT_EQ(shareCents(100, h, all), (std::vector<std::int64_t>{17, 33, 50}));
    std::vector<std::int64_t> sum = {50, 100, 150};
    for (int draw = 4; draw <= 16; ++draw) {
        const std::vector<std::int64_t> parts = shareCents(100, h, all);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            sum[k] += parts[k];
        }
    }
    EXPECT_EQ(sum, (std::vector<std::int64_t>{267, 533, 800}));
}

/// Random wholes of 0..49,99 over six members of 1, 2, 3, 1, 5 and 7 shares, all of them in
/// every draw or a random group of them (members coming and going): returns the largest distance
/// between what one was given and the sum of his exact parts, checking that each draw adds up.
long double largestDrift(bool everyDraw)
{
    std::mt19937_64 rng(38);
    std::vector<Holder> h = holders({{1, 0}, {2, 1}, {3, 2}, {1, 3}, {5, 4}, {7, 5}});
    std::vector<long double> exact(h.size(), 0);
    std::vector<std::int64_t> given(h.size(), 0);
    long double largest = 0;
    for (int draw = 0; draw < 20000; ++draw) {
        std::vector<std::size_t> active;
        for (std::size_t i = 0; i < h.size(); ++i) {
            if (everyDraw || rng() % 3 != 0) {
                active.push_back(i);
            }
        }
        const std::int64_t total = static_cast<std::int64_t>(rng() % 5000);
        const std::vector<std::int64_t> parts = shareCents(total, h, active);
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::int64_t{0}),
                  active.empty() ? 0 : total);
        std::int64_t shares = 0;
        for (const std::size_t i : active) {
            shares += h[i].shares;
        }
        for (std::size_t k = 0; k < active.size(); ++k) {
            EXPECT_GE(parts[k], 0);
            given[active[k]] += parts[k];
            exact[active[k]] += static_cast<long double>(total) *
                                static_cast<long double>(h[active[k]].shares) /
                                static_cast<long double>(shares);
        }
        for (std::size_t i = 0; i < h.size(); ++i) {
            largest = std::max(largest, std::abs(static_cast<long double>(given[i]) - exact[i]));
        }
    }
    return largest;
}

TEST(ShareCents, OverManyDrawsNobodyDriftsFromHisExactShare)
{
    // The same members in every draw: each stays less than a cent from his exact share.
    EXPECT_LT(largestDrift(true), 1.0L);
    // Members coming and going: what one carried when he left stays with him, so the others can
    // drift a little further, never two cents (always giving the cent by a fixed order would
    // drift without end).
    EXPECT_LT(largestDrift(false), 2.0L);
}

} // namespace
