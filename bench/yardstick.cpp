/*
 * Makes a repeatable set of bets as bit masks and counts their hits against the draws.
 * makeYardstickBets turns each bet into a mask through maskOf; bareMaskLoop does the same for each
 * draw's six numbers, so one AND and one bit count give the hits of a bet.
 */
#include "yardstick.h"

#include "domain/rules.h"
#include "scrutiny/popcntclones.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

namespace kalibet::bench {

std::uint64_t maskOf(const std::int16_t* numbers, int count)
{
    std::uint64_t m = 0;
    for (int i = 0; i < count; ++i) {
        m |= std::uint64_t{1} << numbers[i];
    }
    return m;
}

YardstickBets makeYardstickBets()
{
    YardstickBets b;
    std::mt19937 rng(1988);
    std::vector<int> pool(49);
    std::iota(pool.begin(), pool.end(), 1);
    for (int j = 0; j < kSimplePenas * kBetsPerPena; ++j) {
        // The pool is never put back in order: each shuffle starts from the last one's result.
        // Adding, removing or reordering a shuffle therefore changes the bets that follow, even
        // with the same seed.
        std::shuffle(pool.begin(), pool.end(), rng);
        std::array<std::int16_t, 6> bet{};
        std::copy_n(pool.begin(), 6, bet.begin());
        b.simple.push_back(bet);
        b.masks.push_back(maskOf(bet.data(), 6));
    }
    for (int code = 501; code <= 506; ++code) {
        const int n = domain::multipleNumberCount(code);
        std::shuffle(pool.begin(), pool.end(), rng);
        std::vector<std::int16_t> numbers(pool.begin(), pool.begin() + n);
        // The mask is taken before the numbers are moved away on the next line.
        b.masks.push_back(maskOf(numbers.data(), n));
        b.multiples.push_back(std::move(numbers));
    }
    return b;
}

// Compiled like the scrutiny's own bet loop, so that ratios compare like with like.
KALIBET_POPCNT_CLONES
std::array<std::int64_t, 12> bareMaskLoop(const std::vector<storage::DrawRecord>& draws,
                                          const std::vector<std::uint64_t>& masks)
{
    std::array<std::int64_t, 12> tally{};
    for (const storage::DrawRecord& d : draws) {
        const std::uint64_t winning = maskOf(d.numbers.data(), 6);
        for (const std::uint64_t m : masks) {
            // Bets 1 to 6 against a draw of 4 to 9 share three bits and add to slot 3.
            ++tally[static_cast<std::size_t>(std::popcount(m & winning))];
        }
    }
    return tally;
}

} // namespace kalibet::bench
