#pragma once

#include "storage/ioresult.h"
#include "storage/recordfile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kalibet::results {

/// Temporary name the download copy is written under before it replaces kaliwww.txt.
inline constexpr const char* kDownloadCopyTempName = "kaliwww.tmp";

/// What kaliwww.txt holds for an answer: a quotation mark, the body as received, a quotation
/// mark, CR LF.
std::string downloadCopyContent(std::string_view body);

/// Replaces the download copy at `path` whole with `content` (through kaliwww.tmp in the same
/// folder, so a crash leaves the old copy or the new one) and reopens `copy` on it for reading.
storage::IoResult saveDownloadCopy(storage::RecordFile& copy, const std::filesystem::path& path,
                                   std::string_view content);

/// Reads the download copy whole; empty when it is missing or longer than `maxBytes`.
std::string readDownloadCopy(const std::filesystem::path& path,
                             std::size_t maxBytes = 64U * 1024U * 1024U);

} // namespace kalibet::results
