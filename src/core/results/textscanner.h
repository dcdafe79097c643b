#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalibet::results {

/// A text read sequentially from a current position, as the program reads the download copy
/// (kaliwww.txt) and the news page (informe.dat). Positions count from 1.
class TextScanner
{
public:
    explicit TextScanner(std::string text = {});

    const std::string& text() const { return m_text; }
    std::size_t length() const { return m_text.size(); }
    /// Position of the next read, 1-based.
    std::size_t position() const { return m_position; }
    void setPosition(std::size_t position) { m_position = position < 1 ? 1 : position; }
    /// Back to the start of the text.
    void rewind() { m_position = 1; }

    /// The start-marker half of busca: scans from the current position for `marker` (matched
    /// without regard to case) and leaves the position on the first character after it. A marker
    /// whose last character is the last character of the text is not found. On failure the
    /// position is left just after the last place tried.
    bool find(std::string_view marker);

    /// The collecting half of busca: the characters from the current position up to the end
    /// marker `final` (matched exactly or in capitals), or up to the end of the text. Leaves the
    /// position one character after the first character of the end marker. With `spaceAsSlash`
    /// and a one-character end marker a space is collected as "/" (busca3).
    std::string collect(std::string_view final, bool spaceAsSlash = false);

    /// busca(empieza, final): find(empieza), then collect(final); the empty text when the start
    /// marker is not found.
    std::string busca(std::string_view empieza, std::string_view final, bool spaceAsSlash = false);

private:
    std::string m_text;
    std::size_t m_position = 1;
};

/// ASCII capitals (markers and keys are plain ASCII).
std::string toUpperAscii(std::string_view text);

} // namespace kalibet::results
