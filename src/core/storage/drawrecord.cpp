/*
 * Converts a draw to and from its 24-byte record: eight 16-bit numbers in bytes 0 to 15, then the
 * date as a double in bytes 16 to 23.
 */
#include "storage/drawrecord.h"

#include "storage/binary.h"

namespace kalibet::storage {

DrawRecord decodeDraw(std::span<const std::uint8_t, DrawRecord::kSize> bytes)
{
    DrawRecord draw;
    for (std::size_t i = 0; i < draw.numbers.size(); ++i) {
        draw.numbers[i] = binary::getI16(bytes, 2 * i);
    }
    draw.drawDate = domain::dayCountFromStored(binary::getF64(bytes, 16));
    return draw;
}

std::array<std::uint8_t, DrawRecord::kSize> encodeDraw(const DrawRecord& draw)
{
    std::array<std::uint8_t, DrawRecord::kSize> bytes{};
    for (std::size_t i = 0; i < draw.numbers.size(); ++i) {
        // Two bytes each, so numbers[7] fills bytes 14 and 15.
        binary::putI16(bytes, 2 * i, draw.numbers[i]);
    }
    binary::putF64(bytes, 16, static_cast<double>(draw.drawDate));
    return bytes;
}

} // namespace kalibet::storage
