#pragma once

#include "results/httpclient.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kalibet::results {

/// Downloads `url` to `target`: the body of a 200 answer goes to `temporary` (same folder) and is
/// renamed over `target`, so a failed or cut download leaves the old file whole. The client's
/// time-outs and size cap apply. A body that `accept` refuses (when given) is a failure too:
/// what the server sent in place of the file never replaces it. False on any failure.
bool downloadToFile(HttpClient& http, const std::string& url, const std::filesystem::path& target,
                    const std::filesystem::path& temporary,
                    const std::function<bool(std::string_view body)>& accept = {});

/// `url` with every byte outside printable ASCII, and the space, written as %XX (UTF-8), so an
/// address holding "Á" can be requested.
std::string percentEncodeUnsafe(std::string_view url);

} // namespace kalibet::results
