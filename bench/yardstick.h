#pragma once

// The yardstick every benchmark reports against: a bare loop that counts the hits of fixed bets
// against every real draw with bit masks. The bets are the scrutiny benchmark's: 20 simple peñas
// of 205 random bets, then one multiple of each code, all from one seeded generator.

#include "storage/drawrecord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kalibet::bench {

inline constexpr int kSimplePenas = 20;
inline constexpr int kBetsPerPena = 205;

struct YardstickBets
{
    /// kSimplePenas x kBetsPerPena bets of six, peña after peña.
    std::vector<std::array<std::int16_t, 6>> simple;
    /// One multiple bet for each code 501..506, in that order.
    std::vector<std::vector<std::int16_t>> multiples;
    /// The mask of every simple bet, then of every multiple, in the same order.
    std::vector<std::uint64_t> masks;
};

/// The bets, always the same ones.
YardstickBets makeYardstickBets();

/// The bit mask of some numbers (bit n for number n).
std::uint64_t maskOf(const std::int16_t* numbers, int count);

/// The reference: hits of every mask against every draw, tallied by hit count, nothing else.
std::array<std::int64_t, 12> bareMaskLoop(const std::vector<storage::DrawRecord>& draws,
                                          const std::vector<std::uint64_t>& masks);

} // namespace kalibet::bench
