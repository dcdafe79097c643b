/*
 * Converts text between UTF-8 and Windows-1252 by way of single code points. Decoding maps a byte
 * to a code point and appends it as UTF-8; encoding reads a code point with nextCodePoint and
 * looks up its byte. kHigh serves both directions for the bytes 0x80..0x9F, so its order must stay
 * that of the bytes.
 */
#include "domain/text1252.h"

#include <array>
#include <cstdint>

namespace kalibet::domain {

namespace {

// Code points of the bytes 0x80..0x9F.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are the longest form needed: the callers pass single byte values or entries of
// kHigh, which are all below 0x10000.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char encodeCodePoint(char32_t cp)
{
    // Here the byte equals the code point; 0x80..0x9F is left to the table.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(static_cast<unsigned char>(cp));
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) {
            return static_cast<char>(static_cast<unsigned char>(0x80 + i));
        }
    }
    return '?';
}

// Reads one code point from `text` at `pos`; returns false for a malformed sequence
// (then `pos` moves past one byte).
bool nextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07;
        extra = 3;
    } else {
        ++pos;
        return false;
    }
    // The sequence would run past the end of the text, so the bytes it lacks must not be read.
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, which
        // encodeCodePoint turns into byte 0x80.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return true;
}

} // namespace

std::string fromWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            appendUtf8(out, kHigh[b - 0x80]);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string toWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        // A malformed sequence advances one byte at a time, so a cut-off E2 82 gives two question
        // marks.
        out.push_back(nextCodePoint(utf8, pos, cp) ? encodeCodePoint(cp) : '?');
    }
    return out;
}

std::string toFixedWindows1252(std::string_view utf8, std::size_t width)
{
    std::string out = toWindows1252(utf8);
    // The cut comes after encoding, where a character is one byte, so it cannot split one.
    out.resize(width, ' ');
    return out;
}

std::size_t utf8Length(std::string_view utf8)
{
    std::size_t n = 0;
    for (const char c : utf8) {
        // Continuation bytes have the form 10xxxxxx; counting the others counts the characters.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

} // namespace kalibet::domain
