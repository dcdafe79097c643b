#include "lottodesign.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

namespace kalibet::tools {

std::vector<BetMask> subsetsOfLowBits(int m, int r)
{
    std::vector<BetMask> out;
    if (r < 0 || r > m || m > 31) {
        return out;
    }
    if (r == 0) {
        out.push_back(0);
        return out;
    }
    const BetMask limit = BetMask{1} << static_cast<unsigned>(m);
    // Gosper's hack: the next larger mask with the same number of bits.
    for (BetMask x = (BetMask{1} << static_cast<unsigned>(r)) - 1; x < limit;) {
        out.push_back(x);
        const BetMask c = x & (~x + 1);
        const BetMask rr = x + c;
        x = (((rr ^ x) >> 2U) / c) | rr;
    }
    return out;
}

BetMask depositBits(BetMask bits, BetMask mask)
{
#if defined(__BMI2__)
    return _pdep_u32(bits, mask);
#else
    BetMask out = 0;
    for (BetMask bit = 1; mask != 0 && bits != 0; bit <<= 1U) {
        const BetMask low = mask & (~mask + 1);
        if ((bits & bit) != 0) {
            out |= low;
        }
        bits &= ~bit;
        mask &= mask - 1;
    }
    return out;
#endif
}

namespace {

BetMask allPositions(int n)
{
    return (BetMask{1} << static_cast<unsigned>(n)) - 1;
}

/// The k-th (0-based) set bit of mask, as a one-bit mask.
BetMask nthBit(BetMask mask, unsigned k)
{
    return depositBits(BetMask{1} << k, mask);
}

/// How many bets meet each 6-subset in at least t positions, and the list of unmet 6-subsets,
/// kept up to date under bet changes. Indexed by the subset's mask (2^n entries: 4 MB at most).
class CoverState
{
public:
    CoverState(int n, int t)
        : m_n(n)
        , m_t(t)
        , m_all(allPositions(n))
        , m_count(std::size_t{1} << static_cast<unsigned>(n), 0)
        , m_where(std::size_t{1} << static_cast<unsigned>(n), -1)
        , m_swapInside(subsetsOfLowBits(kBetSize - 1, t - 1))
        , m_swapOutside(subsetsOfLowBits(n - kBetSize - 1, kBetSize - t))
    {
        for (int i = t; i <= kBetSize; ++i) {
            m_inside[static_cast<std::size_t>(i)] = subsetsOfLowBits(kBetSize, i);
            m_outside[static_cast<std::size_t>(i)] = subsetsOfLowBits(n - kBetSize, kBetSize - i);
        }
        m_scratch.reserve(m_swapOutside.size());
    }

    void reset(std::span<const BetMask> bets)
    {
        std::fill(m_count.begin(), m_count.end(), std::uint16_t{0});
        std::fill(m_where.begin(), m_where.end(), -1);
        m_unmet.clear();
        for (const BetMask s : subsetsOfLowBits(m_n, kBetSize)) {
            addUnmet(s);
        }
        m_bets.clear();
        for (const BetMask b : bets) {
            addBet(b);
        }
    }

    const std::vector<BetMask>& bets() const { return m_bets; }
    std::size_t unmet() const { return m_unmet.size(); }
    BetMask unmetAt(std::size_t i) const { return m_unmet[i]; }
    int t() const { return m_t; }

    void addBet(BetMask b)
    {
        m_bets.push_back(b);
        forEachMet(b, [this](BetMask s) { increment(s); });
    }

    /// Removes bets first .. first + count - 1, keeping the order of the others' units.
    void removeUnit(std::size_t unit, std::size_t count)
    {
        const std::size_t first = unit * count;
        for (std::size_t k = first; k < first + count; ++k) {
            forEachMet(m_bets[k], [this](BetMask s) { decrement(s); });
        }
        m_bets.erase(m_bets.begin() + static_cast<std::ptrdiff_t>(first),
                     m_bets.begin() + static_cast<std::ptrdiff_t>(first + count));
    }

    /// 6-subsets that bet k alone meets in t positions.
    int soleCover(std::size_t k) const
    {
        int sole = 0;
        forEachMet(m_bets[k], [&](BetMask s) { sole += m_count[s] == 1 ? 1 : 0; });
        return sole;
    }

    /// Unmet 6-subsets that bet b would meet.
    int gain(BetMask b) const
    {
        int g = 0;
        forEachMet(b, [&](BetMask s) { g += m_count[s] == 0 ? 1 : 0; });
        return g;
    }

    /// Cost change of moving bet k from position x to position y (x in the bet, y not).
    int swapDelta(std::size_t k, BetMask x, BetMask y)
    {
        int delta = 0;
        forEachSwapPair(m_bets[k], x, y, [&](BetMask lost, BetMask won) {
            delta += m_count[lost] == 1 ? 1 : 0;
            delta -= m_count[won] == 0 ? 1 : 0;
        });
        return delta;
    }

    void swap(std::size_t k, BetMask x, BetMask y)
    {
        forEachSwapPair(m_bets[k], x, y, [this](BetMask lost, BetMask won) {
            decrement(lost);
            increment(won);
        });
        m_bets[k] = (m_bets[k] & ~x) | y;
    }

private:
    /// Calls f for every 6-subset that b meets in at least t positions.
    template <typename F> void forEachMet(BetMask b, F&& f) const
    {
        const BetMask outside = m_all & ~b;
        for (int i = m_t; i <= kBetSize; ++i) {
            for (const BetMask in : m_inside[static_cast<std::size_t>(i)]) {
                const BetMask a = depositBits(in, b);
                for (const BetMask out : m_outside[static_cast<std::size_t>(i)]) {
                    f(a | depositBits(out, outside));
                }
            }
        }
    }

    /// The 6-subsets a swap x -> y changes are exactly A + C + x (lost when met only by this
    /// bet) and A + C + y (won when unmet), with A a (t-1)-subset of the bet without x and C a
    /// (6-t)-subset of the positions outside the bet and y.
    template <typename F> void forEachSwapPair(BetMask b, BetMask x, BetMask y, F&& f)
    {
        const BetMask rest = b & ~x;
        const BetMask outside = m_all & ~b & ~y;
        m_scratch.clear();
        for (const BetMask out : m_swapOutside) {
            m_scratch.push_back(depositBits(out, outside));
        }
        for (const BetMask in : m_swapInside) {
            const BetMask a = depositBits(in, rest);
            for (const BetMask c : m_scratch) {
                f(a | c | x, a | c | y);
            }
        }
    }

    void addUnmet(BetMask s)
    {
        m_where[s] = static_cast<std::int32_t>(m_unmet.size());
        m_unmet.push_back(s);
    }

    void increment(BetMask s)
    {
        if (m_count[s]++ == 0) {
            const auto at = static_cast<std::size_t>(m_where[s]);
            const BetMask last = m_unmet.back();
            m_unmet[at] = last;
            m_where[last] = static_cast<std::int32_t>(at);
            m_unmet.pop_back();
            m_where[s] = -1;
        }
    }

    void decrement(BetMask s)
    {
        if (--m_count[s] == 0) {
            addUnmet(s);
        }
    }

    int m_n;
    int m_t;
    BetMask m_all;
    std::vector<BetMask> m_bets;
    std::vector<std::uint16_t> m_count;
    std::vector<std::int32_t> m_where;
    std::vector<BetMask> m_unmet;
    std::vector<BetMask> m_swapInside;
    std::vector<BetMask> m_swapOutside;
    std::array<std::vector<BetMask>, kBetSize + 1> m_inside;
    std::array<std::vector<BetMask>, kBetSize + 1> m_outside;
    std::vector<BetMask> m_scratch;
};

/// A random 6-subset near s: s with `changes` positions swapped for outside ones.
BetMask perturb(BetMask s, int changes, BetMask all, SplitMix& rng)
{
    for (int i = 0; i < changes; ++i) {
        const BetMask x = nthBit(s, rng.below(static_cast<std::uint32_t>(std::popcount(s))));
        const BetMask free = all & ~s;
        const BetMask y = nthBit(free, rng.below(static_cast<std::uint32_t>(std::popcount(free))));
        s = (s & ~x) | y;
    }
    return s;
}

/// Adds bets (whole orbits under the group) until every subset is met.
void greedyOn(CoverState& state, int n, SplitMix& rng, const Symmetry& group)
{
    const BetMask all = allPositions(n);
    constexpr int kCandidates = 48;
    while (state.unmet() > 0) {
        const BetMask target = state.unmetAt(rng.below(static_cast<std::uint32_t>(state.unmet())));
        BetMask bestBet = target;
        int bestGain = state.gain(target);
        for (int c = 0; c < kCandidates; ++c) {
            const BetMask candidate = perturb(target, 1 + c % 3, all, rng);
            const int g = state.gain(candidate);
            if (g > bestGain) {
                bestGain = g;
                bestBet = candidate;
            }
        }
        for (int k = 0; k < group.order(); ++k) {
            state.addBet(group.apply(k, bestBet));
        }
    }
}

} // namespace

std::vector<BetMask> greedyDesign(int n, int t, std::uint64_t seed)
{
    SplitMix rng(seed);
    CoverState state(n, t);
    state.reset({});
    greedyOn(state, n, rng, Symmetry(n, {}));
    return state.bets();
}

std::int64_t unmetCount(int n, int t, std::span<const BetMask> design)
{
    std::int64_t unmet = 0;
    for (const BetMask s : subsetsOfLowBits(n, kBetSize)) {
        const bool met = std::any_of(design.begin(), design.end(),
                                     [&](BetMask b) { return std::popcount(s & b) >= t; });
        unmet += met ? 0 : 1;
    }
    return unmet;
}

Symmetry::Symmetry(int n, std::span<const int> cycles)
{
    std::vector<int> image(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
        image[static_cast<std::size_t>(p)] = p;
    }
    int first = 0;
    m_order = 1;
    for (const int length : cycles) {
        if (length < 1 || first + length > n) {
            break;
        }
        for (int i = 0; i < length; ++i) {
            image[static_cast<std::size_t>(first + i)] = first + (i + 1) % length;
        }
        m_order = std::lcm(m_order, length);
        first += length;
    }
    // Power k maps a mask byte by byte: three lookups instead of a loop over the bits.
    std::vector<int> power(image.size());
    for (int p = 0; p < n; ++p) {
        power[static_cast<std::size_t>(p)] = p;
    }
    m_tables.resize(static_cast<std::size_t>(m_order));
    for (int k = 0; k < m_order; ++k) {
        auto& table = m_tables[static_cast<std::size_t>(k)];
        for (std::size_t byte = 0; byte < table.size(); ++byte) {
            for (unsigned v = 0; v < 256; ++v) {
                BetMask out = 0;
                for (unsigned bit = 0; bit < 8; ++bit) {
                    const int p = static_cast<int>(byte * 8 + bit);
                    if ((v >> bit & 1U) != 0 && p < n) {
                        out |= BetMask{1}
                               << static_cast<unsigned>(power[static_cast<std::size_t>(p)]);
                    }
                }
                table[byte][v] = out;
            }
        }
        for (int p = 0; p < n; ++p) {
            power[static_cast<std::size_t>(p)] =
                image[static_cast<std::size_t>(power[static_cast<std::size_t>(p)])];
        }
    }
}

BetMask Symmetry::apply(int k, BetMask mask) const
{
    const auto& table = m_tables[static_cast<std::size_t>(k % m_order)];
    return table[0][mask & 0xffU] | table[1][mask >> 8U & 0xffU] | table[2][mask >> 16U & 0xffU];
}

namespace {

/// The bets of a design made of whole orbits, without repeats (a short orbit repeats bets).
std::vector<BetMask> distinctBets(std::vector<BetMask> bets)
{
    std::sort(bets.begin(), bets.end());
    bets.erase(std::unique(bets.begin(), bets.end()), bets.end());
    return bets;
}

} // namespace

DesignSearchResult searchDesign(const DesignSearch& search)
{
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const int n = search.n;
    const int t = search.t;
    SplitMix rng(search.seed);
    const Symmetry group(n, search.cycles);
    // Bets move in units: one bet, or the whole orbit of a bet under the group. Unit j holds
    // the bets j * order .. j * order + order - 1, bet j * order + k being power k of the first.
    const auto order = static_cast<std::size_t>(group.order());

    DesignSearchResult result;
    CoverState state(n, t);
    if (order == 1) {
        state.reset(search.start);
    } else {
        state.reset({});
    }
    if (state.unmet() > 0) {
        // Complete the start greedily, so there is always a design to give back.
        greedyOn(state, n, rng, group);
    }
    result.design = distinctBets(state.bets());
    if (search.onDesign) {
        search.onDesign(result.design, result.moves);
    }

    const AnnealSchedule& plan = search.schedule;
    const std::uint64_t movesPerStep =
        plan.movesPerStep != 0
            ? plan.movesPerStep
            : static_cast<std::uint64_t>(std::max<std::size_t>(
                  200, 4 * static_cast<std::size_t>(n) * state.bets().size() / order));
    double temperature = plan.startTemperature;
    const auto outOfTime = [&] {
        return search.maxTime.count() > 0 && Clock::now() - began >= search.maxTime;
    };

    std::vector<std::uint32_t> nearly; // bets that meet the chosen subset in t - 1 positions
    std::uint64_t sinceStep = 0;
    while (true) {
        if (state.unmet() == 0) {
            std::vector<BetMask> found = distinctBets(state.bets());
            if (found.size() < result.design.size()) {
                result.design = std::move(found);
                if (search.onDesign) {
                    search.onDesign(result.design, result.moves);
                }
            }
            if (static_cast<int>(result.design.size()) <= std::max(search.target, 1) ||
                state.bets().size() <= order) {
                break;
            }
            // Drop the unit whose loss leaves the fewest subsets unmet; the annealing repairs it.
            std::size_t drop = 0;
            int fewest = std::numeric_limits<int>::max();
            for (std::size_t u = 0; u < state.bets().size() / order; ++u) {
                int sole = 0;
                for (std::size_t k = 0; k < order; ++k) {
                    sole += state.soleCover(u * order + k);
                }
                if (sole < fewest || (sole == fewest && rng.below(2) == 0)) {
                    fewest = sole;
                    drop = u;
                }
            }
            state.removeUnit(drop, order);
            continue;
        }
        if (search.maxMoves != 0 && result.moves >= search.maxMoves) {
            break;
        }
        if ((result.moves & 0xfffU) == 0 && outOfTime()) {
            break;
        }
        ++result.moves;

        // Aim at a random unmet subset: move one position of a bet that meets it in t - 1
        // positions (any bet when none does) so that the bet meets it in one more.
        const BetMask s = state.unmetAt(rng.below(static_cast<std::uint32_t>(state.unmet())));
        const auto& bets = state.bets();
        nearly.clear();
        int closest = -1;
        for (std::uint32_t k = 0; k < bets.size(); ++k) {
            const int common = std::popcount(bets[k] & s);
            if (common > closest) {
                closest = common;
                nearly.clear();
            }
            if (common == closest) {
                nearly.push_back(k);
            }
        }
        if (closest < t - 1 && rng.below(2) == 0) {
            nearly.clear();
            nearly.push_back(rng.below(static_cast<std::uint32_t>(bets.size())));
        }
        // Some moves are plain random swaps (any bet, toward a random subset): they let the
        // design rearrange itself when the last unmet subsets resist.
        BetMask aim = s;
        if (plan.randomMoveShare > 0 && rng.unit() < plan.randomMoveShare) {
            nearly.clear();
            nearly.push_back(rng.below(static_cast<std::uint32_t>(bets.size())));
            aim = perturb(s, kBetSize, allPositions(n), rng);
        }
        const std::size_t k = nearly[rng.below(static_cast<std::uint32_t>(nearly.size()))];
        const BetMask away = bets[k] & ~aim;
        const BetMask toward = aim & ~bets[k];
        if (away == 0) {
            continue; // the random aim is that very bet: nothing to swap
        }
        const BetMask x = nthBit(away, rng.below(static_cast<std::uint32_t>(std::popcount(away))));
        const BetMask y =
            nthBit(toward, rng.below(static_cast<std::uint32_t>(std::popcount(toward))));
        if (order == 1) {
            const int delta = state.swapDelta(k, x, y);
            if (delta <= 0 || rng.unit() < std::exp(-delta / temperature)) {
                state.swap(k, x, y);
            }
        } else {
            // Move the whole orbit: the same swap carried by every power of the group. The
            // swaps interact, so the change is measured by making it and undone if refused.
            const std::size_t unit = k / order;
            const int back = static_cast<int>(order - k % order);
            const BetMask x0 = group.apply(back, x);
            const BetMask y0 = group.apply(back, y);
            const auto before = static_cast<std::int64_t>(state.unmet());
            for (std::size_t i = 0; i < order; ++i) {
                const int power = static_cast<int>(i);
                state.swap(unit * order + i, group.apply(power, x0), group.apply(power, y0));
            }
            const std::int64_t delta = static_cast<std::int64_t>(state.unmet()) - before;
            // An orbit move changes about `order` times as many subsets as a single one.
            const double scaled = static_cast<double>(delta) / static_cast<double>(order);
            if (delta > 0 && rng.unit() >= std::exp(-scaled / temperature)) {
                for (std::size_t i = order; i-- > 0;) {
                    const int power = static_cast<int>(i);
                    state.swap(unit * order + i, group.apply(power, y0), group.apply(power, x0));
                }
            }
        }

        if (++sinceStep >= movesPerStep) {
            sinceStep = 0;
            temperature *= plan.coolingFactor;
            if (temperature < plan.frozenTemperature) {
                temperature = plan.startTemperature;
            }
        }
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return result;
}

} // namespace kalibet::tools
