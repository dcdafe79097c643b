// Speed of the statistics' selection walk with the real archive: one walk over every draw with
// the draw list rows and the tallies by half and weekday, against the bare bit-mask loop of the
// scrutiny benchmark measured in the same run.
//
//   stats_bench            (Release build: build-*/bench/stats_bench)

#include "medianreporter.h"
#include "realdraws.h"
#include "scrutinyfixture.h"
#include "stats/selection.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using kalibet::storage::DrawRecord;
namespace stats = kalibet::stats;

const std::vector<DrawRecord>& draws()
{
    static const std::vector<DrawRecord> d = kalibet::testing::loadRealDraws();
    return d;
}

/// A box click's walk: every draw examined, the selected ones listed and tallied.
void walk(benchmark::State& state, const stats::SelectionControls& controls)
{
    stats::SelectionState selection;
    for (auto _ : state) {
        const stats::DrawSelection w = stats::selectDraws(draws(), 0, controls.weekdayFilter());
        stats::takeWalk(selection, w);
        stats::NumberTallies t = stats::numberTallies(w);
        benchmark::DoNotOptimize(t);
    }
    state.counters["selected"] = selection.selectedDrawCount;
}

void BM_SelectionWalk(benchmark::State& state)
{
    walk(state, stats::SelectionControls::initial());
}

void BM_SelectionWalkTwoDays(benchmark::State& state)
{
    stats::SelectionControls c = stats::SelectionControls::initial();
    for (std::size_t d = 2; d < 7; ++d) {
        c.ticked[static_cast<std::size_t>(stats::kStatsWeekdayBoxes[d])] = false;
    }
    walk(state, c);
}

BENCHMARK(kalibet::bench::bareMaskLoopBenchmark)
    ->Name("BM_BareMaskLoop")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_SelectionWalk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SelectionWalkTwoDays)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    kalibet::bench::MedianReporter reporter;
    if (!kalibet::bench::runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::printf("\n%zu draws\n", draws().size());
    reporter.printRatio("selection walk with tallies", "BM_SelectionWalk", "0.05");
    reporter.printRatio("selection walk of two weekdays", "BM_SelectionWalkTwoDays", "0.05");
    return 0;
}
