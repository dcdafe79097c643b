/*
 * Builds the benchmark's bets once and times a bare counting loop over them. makeFixture loads the
 * draws, fills the peñas with random bets and records the mask of each bet as it goes.
 * scrutinyFixture keeps that result for the life of the process, and everyDraw and
 * yardstickSeconds both read it. The first call pays for loading and shuffling, so
 * yardstickSeconds fetches the fixture before it starts the clock.
 */
#include "scrutinyfixture.h"

#include "domain/rules.h"
#include "realdraws.h"
#include "scrutiny/popcntclones.h"

#include <algorithm>
#include <bit>
#include <ctime>
#include <numeric>
#include <random>
#include <span>
#include <string>

namespace kalibet::bench {

namespace {

std::uint64_t maskOf(const std::int16_t* numbers, int count)
{
    std::uint64_t m = 0;
    for (int i = 0; i < count; ++i) {
        // Number n sets bit n, so 1 and 3 give binary 1010. Numbers must lie in 0..63 for the
        // shift to be defined, and a repeated number counts once.
        m |= std::uint64_t{1} << numbers[i];
    }
    return m;
}

ScrutinyFixture makeFixture()
{
    ScrutinyFixture f;
    f.draws = testing::loadRealDraws();
    std::mt19937 rng(1988);
    std::vector<int> pool(49);
    std::iota(pool.begin(), pool.end(), 1);
    const auto newPena = [](const std::string& name, int numApuestas) {
        storage::PenaRecord p;
        // Pads to 20 characters: "Sencilla 20" has 11 and gets 9 spaces. A name longer than 20
        // would make the unsigned subtraction wrap round.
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
        // A multiple adds a single mask with n bits set, so the masks number 20 x 205 + 6 = 4106.
        f.masks.push_back(maskOf(p.Apuestas[0].data(), n));
        f.penas.push_back(p);
    }
    return f;
}

} // namespace

const ScrutinyFixture& scrutinyFixture()
{
    static const ScrutinyFixture f = makeFixture();
    return f;
}

scrutiny::ScrutinyOptions everyDraw(bool soloPremio)
{
    scrutiny::ScrutinyOptions o;
    o.count = static_cast<int>(scrutinyFixture().draws.size());
    o.selectorIndex = 0;
    o.soloPremio = soloPremio;
    return o;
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
            // The winning mask has at most six bits set, so the index stays in 0..6 and the slots
            // above remain zero.
            ++tally[static_cast<std::size_t>(std::popcount(m & winning))];
        }
    }
    return tally;
}

double processSeconds()
{
    timespec t{};
    // Processor time leaves out the time spent waiting, so other load on the machine disturbs the
    // figure less than wall time would.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double yardstickSeconds(int runs)
{
    const ScrutinyFixture& f = scrutinyFixture();
    std::vector<double> times;
    std::int64_t sink = 0;
    for (int i = 0; i < runs; ++i) {
        const double start = processSeconds();
        sink += bareMaskLoop(f.draws, f.masks)[3];
        times.push_back(processSeconds() - start);
    }
    // Keeps the loop from being optimised away.
    if (sink < 0) {
        times.push_back(0);
    }
    std::sort(times.begin(), times.end());
    // Five runs take index 2, the middle one; an even count takes the upper of the two middle
    // times. At least one run is needed for an element to exist.
    return times[times.size() / 2];
}

} // namespace kalibet::bench
