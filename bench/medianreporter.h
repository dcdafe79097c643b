#pragma once

// What the Google Benchmark programs share: the yardstick as a benchmark of its own and a
// reporter that keeps the medians for the summary lines printed as ratios to it.

#include "scrutinyfixture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace kalibet::bench {

/// The yardstick as a benchmark: register it as BM_BareMaskLoop in each program.
inline void bareMaskLoopBenchmark(benchmark::State& state)
{
    const ScrutinyFixture& f = scrutinyFixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareMaskLoop(f.draws, f.masks));
    }
    state.counters["bets"] = static_cast<double>(f.masks.size() * f.draws.size());
}

/// Keeps the median times of each benchmark for the summary lines. The processor time is the one
/// that counts on a shared machine; the wall-clock time is kept beside it.
class MedianReporter final : public benchmark::ConsoleReporter
{
public:
    struct Times
    {
        double cpu = 0;
        double real = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                medians[r.run_name.function_name] = {r.GetAdjustedCPUTime(),
                                                     r.GetAdjustedRealTime()};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// Prints "<what> / bare mask loop: <ratio>" for two measured benchmarks, with the limit.
    void printRatio(const char* what, const std::string& run, const char* limit) const
    {
        const auto bare = medians.find("BM_BareMaskLoop");
        const auto it = medians.find(run);
        if (bare == medians.end() || it == medians.end() || bare->second.cpu <= 0) {
            std::printf("%s / bare mask loop: not measured (run BM_BareMaskLoop and %s)\n", what,
                        run.c_str());
            return;
        }
        std::printf("%s / bare mask loop: %.4f (processor time %.3f ms / %.1f ms, limit %s)\n",
                    what, it->second.cpu / bare->second.cpu, it->second.cpu, bare->second.cpu,
                    limit);
    }

    std::map<std::string, Times> medians;
};

/// Runs the benchmarks the command line asks for (all by default) into `reporter`; false, with
/// the complaint printed, for an argument Google Benchmark does not know.
inline bool runBenchmarks(int& argc, char** argv, MedianReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace kalibet::bench
