#include "scrutiny/hitcount.h"

#include "domain/calendar.h"
#include "domain/rules.h"
#include "scrutiny/popcntclones.h"

#include <bit>
#include <cstddef>

namespace kalibet::scrutiny {

/// 0 for "Todos", 1..7 for a weekday name, -1 for anything else (plays on no draw).
int playDay(const std::string& diasajugar)
{
    const std::string_view days = domain::trimSpaces(diasajugar);
    if (days == domain::kEveryDay) {
        return 0;
    }
    for (int w = 1; w <= 7; ++w) {
        if (days == domain::weekdayName(w)) {
            return w;
        }
    }
    return -1;
}

std::uint64_t winningMask(const storage::DrawRecord& d)
{
    std::uint64_t m = 0;
    for (std::size_t q = 0; q < 6; ++q) {
        m |= numberBit(d.numbers[q]);
    }
    return m;
}

KALIBET_POPCNT_CLONES
int findWinners(const std::uint64_t* masks, int count, std::uint64_t winning, std::uint8_t* index,
                std::uint8_t* hits)
{
    int found = 0;
    for (int b = 0; b < count; ++b) {
        const int h = std::popcount(masks[b] & winning);
        if (h >= 3) [[unlikely]] {
            index[found] = static_cast<std::uint8_t>(b);
            hits[found] = static_cast<std::uint8_t>(h);
            ++found;
        }
    }
    return found;
}

} // namespace kalibet::scrutiny
