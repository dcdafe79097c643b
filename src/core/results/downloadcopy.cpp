/*
 * Wraps a received body in quotation marks, replaces the copy on disk with it and reads that copy
 * back under a size cap. readDownloadCopy gives the raw bytes, so the added marks and CR LF are
 * still in them.
 */
#include "results/downloadcopy.h"

#include <system_error>

namespace kalibet::results {

std::string downloadCopyContent(std::string_view body)
{
    std::string content;
    // Room for the two quotation marks, CR and LF.
    content.reserve(body.size() + 4);
    content += '"';
    content += body;
    content += "\"\r\n";
    return content;
}

storage::IoResult saveDownloadCopy(storage::RecordFile& copy, const std::filesystem::path& path,
                                   std::string_view content)
{
    // Closed first because Windows can refuse to replace a file that is still open.
    copy.close();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()),
                                              content.size());
    const storage::IoResult written =
        storage::replaceFileAtomically(path, path.parent_path() / kDownloadCopyTempName, bytes);
    // Reopened whatever happened: the copy stays open for the whole run.
    (void)copy.open(path, 1);
    return written;
}

std::string readDownloadCopy(const std::filesystem::path& path, std::size_t maxBytes)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    if (!storage::readWholeFile(path, bytes)) {
        return {};
    }
    return {bytes.begin(), bytes.end()};
}

} // namespace kalibet::results
