#pragma once

// The work of the scrutiny benchmarks: the real archive, 20 simple peñas of 205 bets and one
// multiple peña of each code, and the yardstick every benchmark is measured against: a bare loop
// that counts the hits of the same bets against the same draws with bit masks.

#include "scrutiny/escruta.h"
#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kalibet::bench {

inline constexpr int kSimplePenas = 20;
inline constexpr int kBetsPerPena = 205;

struct ScrutinyFixture
{
    std::vector<storage::DrawRecord> draws;
    std::vector<storage::PenaRecord> penas; ///< as created: nothing counted yet
    std::vector<std::uint64_t> masks; ///< every bet of every peña (a multiple's numbers as one)
};

/// Built once, from the real results and a fixed seed.
const ScrutinyFixture& scrutinyFixture();

/// Scrutiny options that examine every draw of the fixture for all peñas.
scrutiny::ScrutinyOptions everyDraw(bool soloPremio = false);

/// The yardstick: hits of every bet against every draw by bit masks, tallied, nothing else.
std::array<std::int64_t, 12> bareMaskLoop(const std::vector<storage::DrawRecord>& draws,
                                          const std::vector<std::uint64_t>& masks);

/// Processor time of the calling process, in seconds.
double processSeconds();

/// Median processor time of `runs` calls of the yardstick, in seconds.
double yardstickSeconds(int runs = 5);

} // namespace kalibet::bench
