#pragma once

// The yardstick of the benchmarks: the bare bit-mask loop of scrutiny_bench.cpp (the hits of 20
// peñas of 205 random bets and one multiple of each code against every real draw, tallied and
// nothing else), built from the same seed so that it does the same work. Benchmarks print their
// figures as ratios to it, measured in the same run.

#include "domain/rules.h"
#include "realdraws.h"
#include "scrutiny/popcntclones.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <ctime>
#include <numeric>
#include <random>
#include <vector>

namespace kalibet::bench {

struct YardstickData
{
    std::vector<storage::DrawRecord> draws;
    std::vector<std::uint64_t> masks;
};

inline std::uint64_t maskOf(const std::int16_t* numbers, int count)
{
    std::uint64_t m = 0;
    for (int i = 0; i < count; ++i) {
        m |= std::uint64_t{1} << numbers[i];
    }
    return m;
}

/// The real draws and the masks of the scrutiny benchmark's bets (same seed, same order).
inline const YardstickData& yardstickData()
{
    static const YardstickData data = [] {
        YardstickData d;
        d.draws = testing::loadRealDraws();
        std::mt19937 rng(1988);
        std::vector<int> pool(49);
        std::iota(pool.begin(), pool.end(), 1);
        std::array<std::int16_t, 20> bet{};
        for (int j = 0; j < 20 * 205; ++j) {
            std::shuffle(pool.begin(), pool.end(), rng);
            std::copy_n(pool.begin(), 6, bet.begin());
            d.masks.push_back(maskOf(bet.data(), 6));
        }
        for (int code = 501; code <= 506; ++code) {
            const int n = domain::multipleNumberCount(code);
            std::shuffle(pool.begin(), pool.end(), rng);
            std::copy_n(pool.begin(), n, bet.begin());
            d.masks.push_back(maskOf(bet.data(), n));
        }
        return d;
    }();
    return data;
}

/// One run of the bare loop.
KALIBET_POPCNT_CLONES
static std::array<std::int64_t, 12> bareMaskLoop(const std::vector<storage::DrawRecord>& draws,
                                                 const std::vector<std::uint64_t>& masks)
{
    std::array<std::int64_t, 12> tally{};
    for (const storage::DrawRecord& d : draws) {
        const std::uint64_t winning = maskOf(d.numbers.data(), 6);
        for (const std::uint64_t m : masks) {
            ++tally[static_cast<std::size_t>(std::popcount(m & winning))];
        }
    }
    return tally;
}

/// Processor seconds of one run of the bare loop: the median of five runs.
inline double yardstickSeconds()
{
    const YardstickData& d = yardstickData();
    std::array<double, 5> runs{};
    for (double& r : runs) {
        const std::clock_t start = std::clock();
        volatile std::int64_t sink = bareMaskLoop(d.draws, d.masks)[6];
        (void)sink;
        r = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

} // namespace kalibet::bench
