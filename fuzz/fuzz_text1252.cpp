// The Windows-1252 text of every data file: decoding, encoding and fitting to a field's width.
#include "domain/text1252.h"
#include "fuzzsupport.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every byte has a character: decoding then encoding gives the bytes back.
    const std::string utf8 = domain::fromWindows1252(bytes);
    fuzz::require(domain::toWindows1252(utf8) == bytes, "1252 -> UTF-8 -> 1252 changes the bytes");
    fuzz::require(domain::utf8Length(utf8) == size, "one character per byte");

    // The same bytes read as UTF-8 (possibly malformed): one byte per character or per '?'.
    const std::string encoded = domain::toWindows1252(bytes);
    fuzz::require(encoded.size() <= size, "encoding never grows the text");
    const std::size_t width = size == 0 ? 0 : data[0] % 64;
    const std::string fixed = domain::toFixedWindows1252(bytes, width);
    fuzz::require(fixed.size() == width, "a fixed field has its width");
    fuzz::require(fixed.compare(0, std::min(width, encoded.size()), encoded, 0,
                                std::min(width, encoded.size())) == 0,
                  "a fixed field starts with the encoded text");
    return 0;
}
