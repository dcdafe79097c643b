// busca: the scanner every reader of the download copy and the news page goes through.
// Input: one flag byte, then the start marker, the end marker and the text, separated by NUL.
#include "fuzzsupport.h"
#include "results/textscanner.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Cuts the text up to the next NUL off rest and steps over that NUL. Without one, the whole
// remainder is the part and rest becomes empty, so an input with no NUL gives a start marker, an
// empty end marker and an empty text.
std::string_view nextPart(std::string_view& rest)
{
    const std::size_t nul = rest.find('\0');
    const std::string_view part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view empieza = nextPart(rest);
    const std::string_view final = nextPart(rest);
    // Whatever follows the second NUL is the text, further NULs included.
    const std::string text(rest);

    results::TextScanner scan(text);
    // The upper six bits ask for a position of 0 to 63, which may lie past the end of a short
    // text; the lower two are the switches for collect and busca.
    scan.setPosition(flags >> 2);
    const std::size_t start = scan.position();
    fuzz::require(start >= 1, "positions count from 1");
    if (scan.find(empieza)) {
        const std::size_t at = scan.position();
        // Finding "ab" in "xxabyy" leaves position 5, so the marker begins at index 5 - 1 - 2 = 2.
        fuzz::require(at >= empieza.size() + 1 && at - 1 <= text.size(), "found inside the text");
        fuzz::require(results::toUpperAscii(text.substr(at - 1 - empieza.size(), empieza.size())) ==
                          results::toUpperAscii(empieza),
                      "the marker ends just before the position");
        const std::string collected = scan.collect(final, (flags & 1) != 0);
        fuzz::require(collected.size() <= text.size(), "collects at most the text");
    }

    // Starts over, so that busca does not depend on where find and collect stopped.
    scan.rewind();
    const std::string found = scan.busca(empieza, final, (flags & 2) != 0);
    fuzz::require(found.size() <= text.size(), "busca returns at most the text");
    fuzz::require(scan.position() >= 1, "positions count from 1");
    return 0;
}
