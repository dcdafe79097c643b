// Scrutiny speed and list memory with the real archive: 20 simple peñas of 205 bets and one
// multiple peña of each code, every draw of the archive examined and counted.
//
//   scrutiny_bench            (Release build: build-*/bench/scrutiny_bench)
//
// The last two lines give the time of escruta as a multiple of a bare loop that only counts the
// hits of the same bets against the same draws with bit masks, measured in the same run, and the
// bytes the result lists keep per row.

#include "medianreporter.h"
#include "realdraws.h"
#include "scrutiny/escruta.h"
#include "scrutinyfixture.h"
#include "storage/drawarchive.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

using kalibet::bench::bareMaskLoop;
using kalibet::bench::everyDraw;
using kalibet::scrutiny::ScrutinyOptions;
using kalibet::scrutiny::ScrutinyResult;
using kalibet::storage::PenaRecord;

const kalibet::bench::ScrutinyFixture& fixture()
{
    return kalibet::bench::scrutinyFixture();
}

void runEscruta(benchmark::State& state, bool soloPremio)
{
    const auto& f = fixture();
    const ScrutinyOptions o = everyDraw(soloPremio);
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PenaRecord> penas = f.penas; // nothing counted yet: every draw is counted
        state.ResumeTiming();
        ScrutinyResult r = kalibet::scrutiny::runEscruta(f.draws, penas, o);
        rows = r.simple.rowCount() + r.multiple.rowCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_Escruta(benchmark::State& state)
{
    runEscruta(state, false);
}

void BM_EscrutaSoloPremio(benchmark::State& state)
{
    runEscruta(state, true);
}

// The same run on the data files: peña file read, run, counters stored in one atomic rewrite.
void BM_EscrutaOnFiles(benchmark::State& state)
{
    const auto& f = fixture();
    const kalibet::testing::TempDir dir;
    dir.write("kalinume.dat", kalibet::testing::encodeArchive(f.draws));
    const std::vector<std::uint8_t> penaBytes = kalibet::storage::encodePenas(f.penas);
    kalibet::storage::DrawArchive archive(dir.path());
    (void)archive.open();
    kalibet::storage::PenaFile penaFile(dir.path());
    const ScrutinyOptions o = everyDraw();
    for (auto _ : state) {
        state.PauseTiming();
        penaFile.close();
        dir.write("kaliapu.dat", penaBytes);
        (void)penaFile.open();
        state.ResumeTiming();
        ScrutinyResult r = kalibet::scrutiny::escruta(archive, penaFile, o);
        benchmark::DoNotOptimize(r);
        if (!r.saved) {
            state.SkipWithError("the counters were not stored");
        }
    }
}

BENCHMARK(kalibet::bench::bareMaskLoopBenchmark)
    ->Name("BM_BareMaskLoop")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_Escruta)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_EscrutaSoloPremio)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_EscrutaOnFiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

struct ListMemory
{
    std::size_t rows = 0;
    std::size_t bytes = 0;
};

ListMemory listMemory(bool soloPremio)
{
    const auto& f = fixture();
    std::vector<PenaRecord> penas = f.penas;
    const ScrutinyResult r = kalibet::scrutiny::runEscruta(f.draws, penas, everyDraw(soloPremio));
    return {r.simple.rowCount() + r.multiple.rowCount(),
            r.simple.rowDataBytes() + r.multiple.rowDataBytes()};
}

} // namespace

int main(int argc, char** argv)
{
    kalibet::bench::MedianReporter reporter;
    if (!kalibet::bench::runBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    const auto& f = fixture();
    const ListMemory all = listMemory(false);
    const ListMemory winners = listMemory(true);
    std::printf("\n%zu draws, %zu peñas, %zu bet checks per run\n", f.draws.size(), f.penas.size(),
                f.masks.size() * f.draws.size());
    std::printf("winners only: %zu rows, %.3f bytes per row\n", winners.rows,
                winners.rows == 0
                    ? 0.0
                    : static_cast<double>(winners.bytes) / static_cast<double>(winners.rows));
    const auto bare = reporter.medians.find("BM_BareMaskLoop");
    const auto run = reporter.medians.find("BM_Escruta");
    if (bare != reporter.medians.end() && run != reporter.medians.end() && bare->second.cpu > 0 &&
        bare->second.real > 0) {
        std::printf("wall clock: escruta / bare mask loop: %.2f (%.1f ms / %.1f ms)\n",
                    run->second.real / bare->second.real, run->second.real, bare->second.real);
        std::printf("escruta / bare mask loop: %.2f (processor time %.1f ms / %.1f ms, limit 2)\n",
                    run->second.cpu / bare->second.cpu, run->second.cpu, bare->second.cpu);
    } else {
        std::printf(
            "escruta / bare mask loop: not measured (run BM_BareMaskLoop and BM_Escruta)\n");
    }
    std::printf("list row data: %.3f bytes per row (%zu rows, %zu bytes, limit 16)\n",
                static_cast<double>(all.bytes) / static_cast<double>(all.rows), all.rows,
                all.bytes);
    return 0;
}
