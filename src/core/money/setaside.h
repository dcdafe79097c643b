#pragma once

#include <filesystem>
#include <string>

namespace kalibet::money {

/// The first free name for a file set aside in `folder`: `name`, then `name`.2, `name`.3, ...
/// so that a set-aside file never replaces an earlier one.
std::filesystem::path freeSetAsideName(const std::filesystem::path& folder,
                                       const std::string& name);

} // namespace kalibet::money
