#pragma once

#include "storage/drawrecord.h"

#include <cstdint>
#include <string>

// Hits of bets against a draw by bit masks: bit n of a mask stands for the number n. The scrutiny
// and the money walk count hits the same way, with the same loop.
namespace kalibet::scrutiny {

/// The bit of number n (1..63); 0 for a number that has none.
constexpr std::uint64_t numberBit(int n)
{
    return n >= 1 && n <= 63 ? std::uint64_t{1} << n : 0;
}

/// The day a peña plays, from its trimmed play days: 0 for "Todos", 1..7 for a weekday name, -1
/// for anything else (it plays on no draw).
int playDay(const std::string& diasajugar);

/// The mask of the six winning numbers of a draw.
std::uint64_t winningMask(const storage::DrawRecord& d);

/// The bets among masks[0..count) with 3 or more hits, in bet order: their indexes into `index`
/// and their hits into `hits` (both with room for `count`). Returns how many. count <= 256.
int findWinners(const std::uint64_t* masks, int count, std::uint64_t winning, std::uint8_t* index,
                std::uint8_t* hits);

} // namespace kalibet::scrutiny
