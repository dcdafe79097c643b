#pragma once

#include "domain/calendar.h"

#include <array>
#include <cstdint>
#include <span>

namespace kalibet::storage {

/// One draw of the archive (24 bytes on disk).
struct DrawRecord
{
    static constexpr std::size_t kSize = 24;
    static constexpr std::size_t kComplementario = 6; ///< index of the complementario in numbers
    static constexpr std::size_t kReintegro = 7;      ///< index of the reintegro in numbers
    static constexpr std::int16_t kNoReintegro = -1;

    /// numbers[0..5] the six winning numbers in the order the source gave them,
    /// numbers[6] the complementario, numbers[7] the reintegro (-1 when none is on record).
    std::array<std::int16_t, 8> numbers{};
    /// Draw date; 0 means "no draw".
    domain::DayCount drawDate = 0;

    std::int16_t complementario() const { return numbers[kComplementario]; }
    std::int16_t reintegro() const { return numbers[kReintegro]; }

    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

/// Decodes 24 bytes. A date that is not a finite day count in the handled range decodes to 0.
DrawRecord decodeDraw(std::span<const std::uint8_t, DrawRecord::kSize> bytes);

/// Encodes a draw into 24 bytes.
std::array<std::uint8_t, DrawRecord::kSize> encodeDraw(const DrawRecord& draw);

} // namespace kalibet::storage
