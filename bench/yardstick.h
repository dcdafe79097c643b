#pragma once

// The yardstick every benchmark is measured against: a bare loop that counts the hits of the
// scrutiny benchmark's bets (20 simple peñas of 205 bets and one multiple peña of each code)
// against every real draw with bit masks. Each benchmark runs it in the same run and prints its
// own time as a ratio to it.

#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kalibet::bench {

struct Fixture
{
    std::vector<storage::DrawRecord> draws;
    std::vector<storage::PenaRecord> penas; ///< as created: nothing counted yet
    std::vector<std::uint64_t> masks;       ///< every bet of every peña (a multiple's as one)
};

/// The real draws and the peñas, built once (same seed every run).
const Fixture& fixture();

/// The reference: hits of every bet against every draw by bit masks, tallied, nothing else.
std::array<std::int64_t, 12> bareMaskLoop(const std::vector<storage::DrawRecord>& draws,
                                          const std::vector<std::uint64_t>& masks);

/// The benchmark of the yardstick; register it with BENCHMARK(kalibet::bench::BM_BareMaskLoop).
void BM_BareMaskLoop(benchmark::State& state);

/// Keeps the median times of each benchmark for the summary. The processor time is the one that
/// counts on a shared machine; the wall-clock time is shown beside it.
class Reporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    struct Times
    {
        double cpu = 0;
        double real = 0;
    };
    std::map<std::string, Times> medians;
};

} // namespace kalibet::bench
