#include "money/setaside.h"

#include <system_error>

namespace kalibet::money {

std::filesystem::path freeSetAsideName(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    std::filesystem::path candidate = folder / name;
    for (int n = 2; std::filesystem::exists(candidate, ec) || ec; ++n) {
        if (n > 100000) {
            break; // a folder full of set-aside files: the last name is reused
        }
        candidate = folder / (name + "." + std::to_string(n));
    }
    return candidate;
}

} // namespace kalibet::money
