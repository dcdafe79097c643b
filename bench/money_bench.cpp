// The money walk with the real archive: 20 simple peñas of 205 bets and one multiple peña of each
// code, every draw of the archive played and priced; and the same with a history of 20 changes
// per peña (its bets, count and play days) and 20 price changes over the archive.
//
//   money_bench            (Release build: build-*/bench/money_bench)
//
// The last line gives the time of the walk of every peña (the draws priced once, then each peña's
// walk) as a multiple of the bare bit-mask loop of the scrutiny benchmark (bench/scrutinyfixture.h)
// that counts the hits of the same bets against the same draws, measured in the same run.

#include "medianreporter.h"
#include "money/moneywalk.h"
#include "scrutinyfixture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

namespace k = kalibet;

/// Made-up amounts for every draw of the archive.
const k::money::AmountsByDate& everyDrawPriced()
{
    static const k::money::AmountsByDate amounts = [] {
        k::money::AmountsByDate a;
        for (const k::storage::DrawRecord& d : k::bench::scrutinyFixture().draws) {
            a[d.drawDate] = k::money::PrizeAmounts{
                {60000000 + d.drawDate, 6000000, 150000 + d.drawDate % 1000, 3000, 400}};
        }
        return a;
    }();
    return amounts;
}

std::int64_t walkAll(const k::money::AmountsByDate& amounts)
{
    const auto& f = k::bench::scrutinyFixture();
    const k::money::PricedDraws priced(f.draws, amounts);
    std::int64_t total = 0;
    for (const k::storage::PenaRecord& p : f.penas) {
        total += k::money::moneyWalk(priced, p, 50).balanceCents();
    }
    return total;
}

/// Each peña's history: 20 versions spread over the archive, the first its bets of the fixture,
/// each next one with one number of every bet moved and, every fifth, another play day; and 20
/// price changes.
struct Histories
{
    std::vector<k::money::PenaTimeline> timelines;
    k::money::PriceTimeline prices{50, {}};
};

const Histories& histories()
{
    static const Histories h = [] {
        constexpr int kChanges = 20;
        const auto& f = k::bench::scrutinyFixture();
        const double first = f.draws.front().drawDate;
        const double span = f.draws.back().drawDate - first;
        Histories out;
        for (const k::storage::PenaRecord& p : f.penas) {
            k::money::PenaTimeline t;
            k::storage::PenaRecord changed = p;
            for (int v = 0; v < kChanges; ++v) {
                const double since = v == 0 ? 0 : first + span * v / kChanges + 0.5;
                t.versions.push_back(k::money::playOf(changed, since));
                const int bets = p.NumApuestas > 500 ? 1 : p.NumApuestas;
                for (int b = 0; b < bets; ++b) {
                    auto& bet = changed.Apuestas[static_cast<std::size_t>(b)];
                    // A number of the bet moves to one it does not hold.
                    std::int16_t next = static_cast<std::int16_t>(bet[0] % 49 + 1);
                    while (std::find(bet.begin(), bet.end(), next) != bet.end()) {
                        next = static_cast<std::int16_t>(next % 49 + 1);
                    }
                    bet[0] = next;
                }
                changed.Diasajugar = v % 5 == 4 ? (v % 10 == 4 ? "Martes" : "Todos") : p.Diasajugar;
            }
            out.timelines.push_back(std::move(t));
        }
        for (int c = 1; c <= kChanges; ++c) {
            out.prices.changes.push_back({first + span * c / (kChanges + 1) + 0.3, 50 + c});
        }
        return out;
    }();
    return h;
}

std::int64_t walkAllWithHistories(const k::money::AmountsByDate& amounts)
{
    const auto& f = k::bench::scrutinyFixture();
    const Histories& h = histories();
    const k::money::PricedDraws priced(f.draws, amounts);
    std::int64_t total = 0;
    for (std::size_t i = 0; i < f.penas.size(); ++i) {
        total += k::money::moneyWalk(priced, f.penas[i], h.timelines[i], h.prices).balanceCents();
    }
    return total;
}

void BM_MoneyWalk(benchmark::State& state)
{
    const auto& amounts = everyDrawPriced();
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkAll(amounts));
    }
}

// With the balance series the chart draws, for every peña.
void BM_MoneyWalkWithSeries(benchmark::State& state)
{
    const auto& f = k::bench::scrutinyFixture();
    const auto& amounts = everyDrawPriced();
    for (auto _ : state) {
        const k::money::PricedDraws priced(f.draws, amounts);
        std::size_t points = 0;
        for (const k::storage::PenaRecord& p : f.penas) {
            points += k::money::moneyWalk(priced, p, 50, true).series.size();
        }
        benchmark::DoNotOptimize(points);
    }
}

// With a history of 20 changes per peña and 20 price changes.
void BM_MoneyWalkWithHistories(benchmark::State& state)
{
    const auto& amounts = everyDrawPriced();
    for (auto _ : state) {
        benchmark::DoNotOptimize(walkAllWithHistories(amounts));
    }
}

BENCHMARK(k::bench::bareMaskLoopBenchmark)
    ->Name("BM_BareMaskLoop")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly();
BENCHMARK(BM_MoneyWalk)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly();
BENCHMARK(BM_MoneyWalkWithHistories)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly();
BENCHMARK(BM_MoneyWalkWithSeries)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    // Built before the timing starts.
    (void)everyDrawPriced();
    (void)histories();
    k::bench::MedianReporter reporter;
    if (!k::bench::runBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    const auto& f = k::bench::scrutinyFixture();
    std::printf("\n%zu draws, all priced; %zu peñas, %zu bet checks per walk\n", f.draws.size(),
                f.penas.size(), f.masks.size() * f.draws.size());
    reporter.printRatio("money walk with series", "BM_MoneyWalkWithSeries", "1.5");
    reporter.printRatio("money walk", "BM_MoneyWalk", "1.5");
    reporter.printRatio("money walk with histories of 20 changes", "BM_MoneyWalkWithHistories",
                        "1.5");
    return 0;
}
