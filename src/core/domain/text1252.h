#pragma once

#include <string>
#include <string_view>

namespace kalibet::domain {

/// Decodes Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
std::string fromWindows1252(std::string_view bytes);

/// Encodes UTF-8 text to Windows-1252; a character the code page cannot hold, or a malformed
/// UTF-8 sequence, becomes '?'.
std::string toWindows1252(std::string_view utf8);

/// Encodes to Windows-1252 and fits the result to exactly `width` bytes: cut when longer,
/// padded with spaces when shorter.
std::string toFixedWindows1252(std::string_view utf8, std::size_t width);

/// Number of characters (code points) of a UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

} // namespace kalibet::domain
