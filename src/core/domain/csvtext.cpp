/*
 * Holds two independent helpers for text bound for a semicolon-separated file: one decides whether
 * a field needs quotes, the other blanks control characters.
 */
#include "domain/csvtext.h"

namespace kalibet::domain {

std::string csvField(std::string_view text)
{
    const bool quote = text.find_first_of(";,\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string withoutControls(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        // Read as unsigned because a UTF-8 byte such as 0xC3 can be negative as char and would
        // pass for a control.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            c = ' ';
        }
    }
    return out;
}

} // namespace kalibet::domain
