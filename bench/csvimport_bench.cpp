// Import of the shipped history (data/historico.csv) into an empty archive, as the first start
// does it: the file read, every line checked, the merge, and the one atomic rewrite of
// kalinume.dat (with its backup), against the bare bit-mask loop of the scrutiny benchmark.
//
//   csvimport_bench            (Release build: build-*/bench/csvimport_bench)
//
// The last line gives the import's time as a multiple of that loop, measured in the same run.

#include "domain/calendar.h"
#include "results/drawcsv.h"
#include "storage/drawarchive.h"
#include "tempdir.h"
#include "yardstick.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using kalibet::bench::BM_BareMaskLoop;

const std::filesystem::path kShipped =
    std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / kalibet::results::kShippedHistoryName;

void BM_ImportHistory(benchmark::State& state)
{
    const kalibet::domain::DayCount today = kalibet::domain::dayCountFromCivil(2100, 1, 1);
    std::size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<kalibet::testing::TempDir>();
        kalibet::storage::DrawArchive archive(dir->path());
        (void)archive.open();
        state.ResumeTiming();
        const kalibet::results::CsvImportSummary s =
            kalibet::results::importDrawsCsvFile(archive, kShipped, today);
        state.PauseTiming();
        if (!s.ok) {
            state.SkipWithError(s.error.c_str());
        }
        added = s.added;
        archive.close();
        dir.reset();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(added);
}

BENCHMARK(BM_BareMaskLoop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ImportHistory)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    kalibet::bench::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto bare = reporter.medians.find("BM_BareMaskLoop");
    const auto run = reporter.medians.find("BM_ImportHistory");
    if (bare == reporter.medians.end() || run == reporter.medians.end() || bare->second.cpu <= 0 ||
        bare->second.real <= 0) {
        std::printf("\nimport / bare mask loop: not measured (run BM_BareMaskLoop and "
                    "BM_ImportHistory)\n");
        return 0;
    }
    std::printf("\nwall clock: import / bare mask loop: %.2f (%.1f ms / %.1f ms)\n",
                run->second.real / bare->second.real, run->second.real, bare->second.real);
    std::printf("import / bare mask loop: %.2f (processor time %.1f ms / %.1f ms, limit 5)\n",
                run->second.cpu / bare->second.cpu, run->second.cpu, bare->second.cpu);
    return 0;
}
