/*
 * Fetches a URL into a file: the address is escaped, the whole body is held in memory and checked,
 * and only then is the target replaced by way of the temporary file.
 */
#include "results/filedownload.h"

#include "storage/recordfile.h"

#include <cstdint>
#include <span>

namespace kalibet::results {

std::string percentEncodeUnsafe(std::string_view url)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // A space becomes %20; '%' itself passes through, so escapes already in the URL are not
        // encoded twice.
        if (byte <= 0x20 || byte >= 0x7F) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

bool downloadToFile(HttpClient& http, const std::string& url, const std::filesystem::path& target,
                    const std::filesystem::path& temporary,
                    const std::function<bool(std::string_view body)>& accept)
{
    const HttpResponse r = http.get(percentEncodeUnsafe(url));
    // An empty accept skips the body check; a refusal here returns before the target is touched.
    if (r.failed() || r.status != 200 || (accept && !accept(r.body))) {
        return false;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(r.body.data()),
                                              r.body.size());
    return storage::replaceFileAtomically(target, temporary, bytes).ok();
}

} // namespace kalibet::results
