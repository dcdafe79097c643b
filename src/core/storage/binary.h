/*
 * Reads and writes numbers and raw bytes at given offsets of a byte buffer. The numeric accessors
 * all go through getUnsigned and putUnsigned, which move one byte at a time, so neither alignment
 * nor the byte order of the host matters. Nothing here checks bounds: the caller keeps offset plus
 * width inside the buffer.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

// Little-endian field access inside a record buffer. Records are always encoded and decoded
// field by field at their offsets, never by copying a struct.
namespace kalibet::storage::binary {

inline std::uint64_t getUnsigned(std::span<const std::uint8_t> buf, std::size_t offset,
                                 std::size_t width)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) {
        // Widened before the shift, because a plain byte promotes to int, too narrow for the upper
        // bytes of a double. Bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234.
        v |= static_cast<std::uint64_t>(buf[offset + i]) << (8 * i);
    }
    return v;
}

inline void putUnsigned(std::span<std::uint8_t> buf, std::size_t offset, std::size_t width,
                        std::uint64_t v)
{
    for (std::size_t i = 0; i < width; ++i) {
        buf[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

inline std::int16_t getI16(std::span<const std::uint8_t> buf, std::size_t offset)
{
    // The bit pattern is kept, so FF FF reads as -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(getUnsigned(buf, offset, 2)));
}

inline void putI16(std::span<std::uint8_t> buf, std::size_t offset, std::int16_t v)
{
    putUnsigned(buf, offset, 2, static_cast<std::uint16_t>(v));
}

inline float getF32(std::span<const std::uint8_t> buf, std::size_t offset)
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(getUnsigned(buf, offset, 4)));
}

inline void putF32(std::span<std::uint8_t> buf, std::size_t offset, float v)
{
    putUnsigned(buf, offset, 4, std::bit_cast<std::uint32_t>(v));
}

inline double getF64(std::span<const std::uint8_t> buf, std::size_t offset)
{
    return std::bit_cast<double>(getUnsigned(buf, offset, 8));
}

inline void putF64(std::span<std::uint8_t> buf, std::size_t offset, double v)
{
    putUnsigned(buf, offset, 8, std::bit_cast<std::uint64_t>(v));
}

inline std::string_view getBytes(std::span<const std::uint8_t> buf, std::size_t offset,
                                 std::size_t width)
{
    // A view into the buffer, not a copy: it must not outlive it.
    return {reinterpret_cast<const char*>(buf.data() + offset), width};
}

inline void putBytes(std::span<std::uint8_t> buf, std::size_t offset, std::string_view bytes)
{
    std::memcpy(buf.data() + offset, bytes.data(), bytes.size());
}

} // namespace kalibet::storage::binary
