#include "creation/namerule.h"

#include "creation/editormessages.h"
#include "domain/text1252.h"

#include <cstdio>
#include <vector>

namespace kalibet::creation {

namespace {

/// The text cut into its UTF-8 characters (a stray byte is a character of its own).
std::vector<std::string_view> characters(std::string_view utf8)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= utf8.size(); ++i) {
        if (i == utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            out.push_back(utf8.substr(start, i - start));
            start = i;
        }
    }
    return out;
}

/// The one Windows-1252 byte of a character; nullopt when the code page cannot hold it.
std::optional<unsigned char> byteOf(std::string_view character)
{
    const std::string encoded = domain::toWindows1252(character);
    if (encoded.size() != 1 || (encoded == "?" && character != "?")) {
        return std::nullopt;
    }
    // A malformed sequence may decode to a different text: only an exact round trip counts.
    if (domain::fromWindows1252(encoded) != character) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(encoded[0]);
}

bool isControl(unsigned char b)
{
    // Control characters, and the bytes Windows-1252 leaves undefined.
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

unsigned char upperByte(unsigned char b)
{
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
        return static_cast<unsigned char>(b - 0x20);
    }
    switch (b) {
    case 0x9A: // š
        return 0x8A;
    case 0x9C: // œ
        return 0x8C;
    case 0x9E: // ž
        return 0x8E;
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return b;
    }
}

} // namespace

std::string upperName(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (const std::string_view ch : characters(utf8)) {
        const auto b = byteOf(ch);
        if (!b) {
            out += ch;
            continue;
        }
        const char upper = static_cast<char>(upperByte(*b));
        out += domain::fromWindows1252(std::string_view(&upper, 1));
    }
    return out;
}

std::string firstUnstorableCharacter(std::string_view utf8)
{
    for (const std::string_view ch : characters(utf8)) {
        const auto b = byteOf(ch);
        if (!b || isControl(*b)) {
            return std::string(ch);
        }
    }
    return {};
}

NameEdit editName(std::string_view previous, std::string_view typed)
{
    if (const std::string bad = firstUnstorableCharacter(typed); !bad.empty()) {
        // A control character has no visible form: name it by its code instead.
        const auto b = byteOf(bad);
        std::string shown = bad;
        if (b && isControl(*b)) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", *b);
            shown = code;
        }
        return {std::string(previous), nameCharacterMessage(shown), false};
    }
    std::string upper = upperName(typed);
    if (domain::utf8Length(upper) > kNameLength) {
        return {kTooLongName, nameTooLongMessage(), true};
    }
    return {std::move(upper), std::nullopt, true};
}

} // namespace kalibet::creation
