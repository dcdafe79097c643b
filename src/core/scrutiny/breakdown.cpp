#include "scrutiny/breakdown.h"

#include <algorithm>

namespace kalibet::scrutiny {

namespace {

using P = domain::PrizeClass;

// The breakdown lines, entry after entry, as they are shown (including the singular "apuesta"
// after some plural counts), with the category and the amount each adds to Premios.
constexpr BreakdownLine kLines[] = {
    // 501, h = 3, c = any
    {"¡¡ Premio !! Tienes 4 apuestas de 3 aciertos.", P::Three, 4},
    // 501, h = 4, c = any
    {"¡¡ Premio !! Tienes 4 apuestas de 3 aciertos.", P::Three, 4},
    {"¡¡ Premio !! Tienes 3 apuestas de 4 aciertos.", P::Four, 3},
    // 501, h = 5, c = 0
    {"¡¡ Premio !! Tienes 5 apuestas de 4 aciertos.", P::Four, 5},
    {"¡¡ Premio !! Tienes 2 apuestas de 5 aciertos.", P::Five, 2},
    // 501, h = 5, c = 1
    {"¡¡ Premio !! Tienes 5 apuestas de 4 aciertos.", P::Four, 5},
    {"¡¡ Premio !! Tienes 1 apuesta de 5 aciertos.", P::Five, 1},
    {"¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C.", P::FivePlusC, 1},
    // 501, h = 6, c = 0
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos.", P::Five, 6},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 501, h = 6, c = 1
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos + C.", P::FivePlusC, 6},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 502, h = 3, c = any
    {"¡¡ Premio !! Tienes 10 apuestas de 3 aciertos.", P::Three, 10},
    // 502, h = 4, c = any
    {"¡¡ Premio !! Tienes 16 apuestas de 3 aciertos.", P::Three, 16},
    {"¡¡ Premio !! Tienes 6 apuestas de 4 aciertos.", P::Four, 6},
    // 502, h = 5, c = 0
    {"¡¡ Premio !! Tienes 10 apuestas de 3 aciertos.", P::Three, 10},
    {"¡¡ Premio !! Tienes 15 apuestas de 4 aciertos.", P::Four, 15},
    {"¡¡ Premio !! Tienes 3 apuestas de 5 aciertos.", P::Five, 3},
    // 502, h = 5, c = 1
    {"¡¡ Premio !! Tienes 10 apuestas de 3 aciertos.", P::Three, 10},
    {"¡¡ Premio !! Tienes 15 apuestas de 4 aciertos.", P::Four, 15},
    {"¡¡ Premio !! Tienes 2 apuesta de 5 aciertos.", P::Five, 2},
    {"¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C.", P::FivePlusC, 1},
    // 502, h = 6, c = 0
    {"¡¡ Premio !! Tienes 15 apuestas de 4 aciertos.", P::Four, 15},
    {"¡¡ Premio !! Tienes 12 apuestas de 5 aciertos.", P::Five, 12},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 502, h = 6, c = 1
    {"¡¡ Premio !! Tienes 15 apuestas de 4 aciertos.", P::Four, 15},
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos.", P::Five, 6},
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos + C.", P::FivePlusC, 6},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 503, h = 2, c = any
    {"¡¡ Premio !! Tienes 4 apuestas de 3 aciertos.", P::Three, 4},
    // 503, h = 3, c = any
    {"¡¡ Premio !! Tienes 41 apuestas de 3 aciertos.", P::Three, 41},
    {"¡¡ Premio !! Tienes 3 apuestas de 4 aciertos.", P::Four, 3},
    // 503, h = 4, c = 0
    {"¡¡ Premio !! Tienes 42 apuestas de 4 aciertos.", P::Four, 42},
    {"¡¡ Premio !! Tienes 2 apuestas de 5 aciertos.", P::Five, 2},
    // 503, h = 4, c = 1
    {"¡¡ Premio !! Tienes 42 apuestas de 4 aciertos.", P::Four, 42},
    {"¡¡ Premio !! Tienes 2 apuesta de 5 aciertos + C.", P::FivePlusC, 2},
    // 503, h = 5, c = any
    {"¡¡ Premio !! Tienes 42 apuestas de 5 aciertos.", P::Five, 42},
    {"¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C.", P::FivePlusC, 1},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 504, h = 3, c = any
    {"¡¡ Premio !! Tienes 20 apuestas de 3 aciertos.", P::Three, 20},
    // 504, h = 4, c = any
    {"¡¡ Premio !! Tienes 40 apuestas de 3 aciertos.", P::Three, 40},
    {"¡¡ Premio !! Tienes 10 apuestas de 4 aciertos.", P::Four, 10},
    // 504, h = 5, c = 0
    {"¡¡ Premio !! Tienes 40 apuestas de 3 aciertos.", P::Three, 40},
    {"¡¡ Premio !! Tienes 30 apuestas de 4 aciertos.", P::Four, 30},
    {"¡¡ Premio !! Tienes 4 apuestas de 5 aciertos.", P::Five, 4},
    // 504, h = 5, c = 1
    {"¡¡ Premio !! Tienes 40 apuestas de 3 aciertos.", P::Three, 40},
    {"¡¡ Premio !! Tienes 30 apuestas de 4 aciertos.", P::Four, 30},
    {"¡¡ Premio !! Tienes 3 apuesta de 5 aciertos.", P::Five, 3},
    {"¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C.", P::FivePlusC, 1},
    // 504, h = 6, c = 0
    {"¡¡ Premio !! Tienes 20 apuestas de 3 aciertos.", P::Three, 20},
    {"¡¡ Premio !! Tienes 45 apuestas de 4 aciertos.", P::Four, 45},
    {"¡¡ Premio !! Tienes 18 apuestas de 5 aciertos.", P::Five, 18},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 504, h = 6, c = 1
    {"¡¡ Premio !! Tienes 20 apuestas de 3 aciertos.", P::Three, 20},
    {"¡¡ Premio !! Tienes 45 apuestas de 4 aciertos.", P::Four, 45},
    {"¡¡ Premio !! Tienes 12 apuestas de 5 aciertos.", P::Five, 12},
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos + C.", P::FivePlusC, 6},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 505, h = 3, c = any
    {"¡¡ Premio !! Tienes 35 apuestas de 3 aciertos.", P::Three, 35},
    // 505, h = 4, c = any
    {"¡¡ Premio !! Tienes 80 apuestas de 3 aciertos.", P::Three, 80},
    {"¡¡ Premio !! Tienes 15 apuestas de 4 aciertos.", P::Four, 15},
    // 505, h = 5, c = 0
    {"¡¡ Premio !! Tienes 100 apuestas de 3 aciertos.", P::Three, 100},
    {"¡¡ Premio !! Tienes 50 apuestas de 4 aciertos.", P::Four, 50},
    {"¡¡ Premio !! Tienes 5 apuestas de 5 aciertos.", P::Five, 5},
    // 505, h = 5, c = 1
    {"¡¡ Premio !! Tienes 100 apuestas de 3 aciertos.", P::Three, 100},
    {"¡¡ Premio !! Tienes 50 apuestas de 4 aciertos.", P::Four, 50},
    {"¡¡ Premio !! Tienes 4 apuesta de 5 aciertos.", P::Five, 4},
    {"¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C.", P::FivePlusC, 1},
    // 505, h = 6, c = 0
    {"¡¡ Premio !! Tienes 80 apuestas de 3 aciertos.", P::Three, 80},
    {"¡¡ Premio !! Tienes 90 apuestas de 4 aciertos.", P::Four, 90},
    {"¡¡ Premio !! Tienes 24 apuestas de 5 aciertos.", P::Five, 24},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 505, h = 6, c = 1
    {"¡¡ Premio !! Tienes 80 apuestas de 3 aciertos.", P::Three, 80},
    {"¡¡ Premio !! Tienes 90 apuestas de 4 aciertos.", P::Four, 90},
    {"¡¡ Premio !! Tienes 18 apuestas de 5 aciertos.", P::Five, 18},
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos + C.", P::FivePlusC, 6},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 506, h = 3, c = any
    {"¡¡ Premio !! Tienes 56 apuestas de 3 aciertos.", P::Three, 56},
    // 506, h = 4, c = any
    {"¡¡ Premio !! Tienes 140 apuestas de 3 aciertos.", P::Three, 140},
    {"¡¡ Premio !! Tienes 21 apuestas de 4 aciertos.", P::Four, 21},
    // 506, h = 5, c = 0
    {"¡¡ Premio !! Tienes 200 apuestas de 3 aciertos.", P::Three, 200},
    {"¡¡ Premio !! Tienes 75 apuestas de 4 aciertos.", P::Four, 75},
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos.", P::Five, 6},
    // 506, h = 5, c = 1
    {"¡¡ Premio !! Tienes 200 apuestas de 3 aciertos.", P::Three, 200},
    {"¡¡ Premio !! Tienes 75 apuestas de 4 aciertos.", P::Four, 75},
    {"¡¡ Premio !! Tienes 5 apuesta de 5 aciertos.", P::Five, 5},
    {"¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C.", P::FivePlusC, 1},
    // 506, h = 6, c = 0
    {"¡¡ Premio !! Tienes 200 apuestas de 3 aciertos.", P::Three, 200},
    {"¡¡ Premio !! Tienes 150 apuestas de 4 aciertos.", P::Four, 150},
    {"¡¡ Premio !! Tienes 30 apuestas de 5 aciertos.", P::Five, 30},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
    // 506, h = 6, c = 1
    {"¡¡ Premio !! Tienes 200 apuestas de 3 aciertos.", P::Three, 200},
    {"¡¡ Premio !! Tienes 150 apuestas de 4 aciertos.", P::Four, 150},
    {"¡¡ Premio !! Tienes 24 apuestas de 5 aciertos.", P::Five, 24},
    {"¡¡ Premio !! Tienes 6 apuestas de 5 aciertos + C.", P::FivePlusC, 6},
    {"¡¡ Premio !! Tienes 1 apuesta de 6 aciertos.", P::Six, 1},
};

constexpr std::span<const BreakdownLine> span(std::size_t first, std::size_t count)
{
    return std::span<const BreakdownLine>(kLines).subspan(first, count);
}

constexpr int kAny = kAnyComplementario;

constexpr BreakdownEntry kTable[] = {
    {501, 3, kAny, span(0, 1)},  {501, 4, kAny, span(1, 2)},  {501, 5, 0, span(3, 2)},
    {501, 5, 1, span(5, 3)},     {501, 6, 0, span(8, 2)},     {501, 6, 1, span(10, 2)},
    {502, 3, kAny, span(12, 1)}, {502, 4, kAny, span(13, 2)}, {502, 5, 0, span(15, 3)},
    {502, 5, 1, span(18, 4)},    {502, 6, 0, span(22, 3)},    {502, 6, 1, span(25, 4)},
    {503, 2, kAny, span(29, 1)}, {503, 3, kAny, span(30, 2)}, {503, 4, 0, span(32, 2)},
    {503, 4, 1, span(34, 2)},    {503, 5, kAny, span(36, 3)}, {504, 3, kAny, span(39, 1)},
    {504, 4, kAny, span(40, 2)}, {504, 5, 0, span(42, 3)},    {504, 5, 1, span(45, 4)},
    {504, 6, 0, span(49, 4)},    {504, 6, 1, span(53, 5)},    {505, 3, kAny, span(58, 1)},
    {505, 4, kAny, span(59, 2)}, {505, 5, 0, span(61, 3)},    {505, 5, 1, span(64, 4)},
    {505, 6, 0, span(68, 4)},    {505, 6, 1, span(72, 5)},    {506, 3, kAny, span(77, 1)},
    {506, 4, kAny, span(78, 2)}, {506, 5, 0, span(80, 3)},    {506, 5, 1, span(83, 4)},
    {506, 6, 0, span(87, 4)},    {506, 6, 1, span(91, 5)},
};

} // namespace

std::span<const BreakdownEntry> breakdownTable()
{
    return kTable;
}

std::span<const BreakdownLine> breakdownLines(int code, int hits, bool complementario)
{
    const int c = complementario ? 1 : 0;
    for (const BreakdownEntry& e : kTable) {
        if (e.code == code && e.hits == hits &&
            (e.complementario == kAny || e.complementario == c)) {
            return e.lines;
        }
    }
    return {};
}

bool multipleHasPrize(int code, int hits)
{
    return hits >= 3 || (code == 503 && hits == 2);
}

namespace {

int choose(int n, int k)
{
    if (k < 0 || n < 0 || k > n) {
        return 0;
    }
    int r = 1;
    for (int i = 1; i <= k; ++i) {
        r = r * (n - k + i) / i;
    }
    return r;
}

} // namespace

std::array<int, 8> breakdownCounts(int code, int hits, bool complementario)
{
    std::array<int, 8> counts{};
    const int n = domain::multipleNumberCount(code);
    const int h = hits;
    const int c = complementario ? 1 : 0;
    if (n == 0 || h < 0 || h > std::min(n, 6)) {
        return counts;
    }
    const auto add = [&counts](int hitCount, bool withC, int bets) {
        const int index = domain::premiosIndex(domain::prizeClass(hitCount, withC));
        if (index != 0) {
            counts[static_cast<std::size_t>(index)] += bets;
        }
    };
    if (code == 503) {
        // The five numbers with each of the other 44: the 6 - h winning numbers outside the five
        // make h + 1 hits, the other 38 + h numbers leave h hits. With h = 4, a 5-hit bet holds
        // the five, and so the complementario when it is one of them; with h = 5, the bet
        // completed by the complementario is the 5 + complementario one.
        if (h == 5) {
            add(6, false, 1);
            add(5, true, 1);
            add(5, false, 42);
        } else {
            add(h + 1, c == 1, 6 - h);
            add(h, false, 38 + h);
        }
        return counts;
    }
    for (const int k : {3, 4, 6}) {
        add(k, false, choose(h, k) * choose(n - h, 6 - k));
    }
    add(5, true, choose(h, 5) * c);
    add(5, false, choose(h, 5) * (n - h - c));
    return counts;
}

} // namespace kalibet::scrutiny
