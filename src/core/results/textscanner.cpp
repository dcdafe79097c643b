#include "results/textscanner.h"

#include <algorithm>

namespace kalibet::results {

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string toUpperAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

TextScanner::TextScanner(std::string text)
    : m_text(std::move(text))
{}

bool TextScanner::find(std::string_view marker)
{
    const std::string wanted = toUpperAscii(marker);
    const std::size_t n = m_text.size();
    const std::size_t l = wanted.size();
    for (;;) {
        const std::size_t p = m_position;
        m_position = p + 1;
        // The window p .. p + L - 1 must end before the last character of the text.
        if (p + l > n) {
            return false;
        }
        const std::string_view window(m_text.data() + (p - 1), l);
        if (std::equal(window.begin(), window.end(), wanted.begin(),
                       [](char a, char b) { return upper(a) == b; })) {
            m_position = p + l;
            return true;
        }
    }
}

std::string TextScanner::collect(std::string_view final, bool spaceAsSlash)
{
    const std::string finalUpper = toUpperAscii(final);
    const std::size_t n = m_text.size();
    std::string out;
    for (;;) {
        const std::size_t q = m_position;
        m_position = q + 1;
        // Near the end the window is what is left of the text.
        const std::string_view window =
            q <= n ? std::string_view(m_text).substr(q - 1, final.size()) : std::string_view();
        // Reaching the last character ends the collection; ">=" also ends a collection that starts
        // on the last character, which would otherwise never meet the end.
        if (window == final || window == finalUpper || m_position >= n) {
            return out;
        }
        char c = m_text[q - 1];
        if (spaceAsSlash && final.size() == 1 && c == ' ') {
            c = '/';
        }
        out += c;
    }
}

std::string TextScanner::busca(std::string_view empieza, std::string_view final, bool spaceAsSlash)
{
    if (!find(empieza)) {
        return {};
    }
    return collect(final, spaceAsSlash);
}

} // namespace kalibet::results
