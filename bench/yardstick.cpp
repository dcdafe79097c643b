#include "yardstick.h"

#include "domain/rules.h"
#include "realdraws.h"
#include "scrutiny/popcntclones.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>
#include <span>

namespace kalibet::bench {

namespace {

constexpr int kSimplePenas = 20;
constexpr int kBetsPerPena = 205;

std::uint64_t maskOf(const std::int16_t* numbers, int count)
{
    std::uint64_t m = 0;
    for (int i = 0; i < count; ++i) {
        m |= std::uint64_t{1} << numbers[i];
    }
    return m;
}

Fixture makeFixture()
{
    Fixture f;
    f.draws = testing::loadRealDraws();
    std::mt19937 rng(1988);
    std::vector<int> pool(49);
    std::iota(pool.begin(), pool.end(), 1);
    const auto newPena = [](const std::string& name, int numApuestas) {
        storage::PenaRecord p;
        p.Nombre = name + std::string(20 - name.size(), ' ');
        p.Diasajugar = "Todos          ";
        p.NumApuestas = static_cast<std::int16_t>(numApuestas);
        return p;
    };
    for (int j = 0; j < kSimplePenas; ++j) {
        storage::PenaRecord p = newPena("Sencilla " + std::to_string(j + 1), kBetsPerPena);
        for (auto& bet : std::span(p.Apuestas).first(kBetsPerPena)) {
            std::shuffle(pool.begin(), pool.end(), rng);
            std::copy_n(pool.begin(), 6, bet.begin());
            f.masks.push_back(maskOf(bet.data(), 6));
        }
        f.penas.push_back(p);
    }
    for (int code = 501; code <= 506; ++code) {
        storage::PenaRecord p = newPena("Multiple " + std::to_string(code), code);
        const int n = domain::multipleNumberCount(code);
        std::shuffle(pool.begin(), pool.end(), rng);
        std::copy_n(pool.begin(), n, p.Apuestas[0].begin());
        f.masks.push_back(maskOf(p.Apuestas[0].data(), n));
        f.penas.push_back(p);
    }
    return f;
}

} // namespace

const Fixture& fixture()
{
    static const Fixture f = makeFixture();
    return f;
}

// Compiled like the scrutiny's own bet loop, so the ratio compares like with like.
KALIBET_POPCNT_CLONES
std::array<std::int64_t, 12> bareMaskLoop(const std::vector<storage::DrawRecord>& draws,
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

void BM_BareMaskLoop(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareMaskLoop(f.draws, f.masks));
    }
    state.counters["bets"] = static_cast<double>(f.masks.size() * f.draws.size());
}

void Reporter::ReportRuns(const std::vector<Run>& runs)
{
    for (const Run& r : runs) {
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
            medians[r.run_name.function_name] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()};
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

} // namespace kalibet::bench
