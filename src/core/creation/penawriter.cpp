#include "creation/penawriter.h"

#include "storage/recordfile.h"

#include <algorithm>
#include <cerrno>

namespace kalibet::creation {

namespace {

/// The file's whole records as they are on disk (a missing file has none).
storage::IoResult wholeRecords(const storage::PenaFile& file, std::vector<std::uint8_t>& bytes)
{
    storage::IoResult r = storage::readWholeFile(file.filePath(), bytes);
    if (r.error == storage::IoError::NotFound) {
        bytes.clear();
        r = {};
    }
    bytes.resize(bytes.size() - bytes.size() % storage::PenaRecord::kSize);
    return r;
}

storage::IoResult replaceAndReopen(storage::PenaFile& file, std::span<const std::uint8_t> content)
{
    const storage::IoResult r = storage::replaceFileAtomically(
        file.filePath(), file.filePath().parent_path() / storage::PenaFile::kTempName, content);
    if (!r) {
        return r;
    }
    // The open handle still points at the old file: reopen the new one.
    file.close();
    return file.open();
}

} // namespace

storage::IoResult appendPena(storage::PenaFile& file, const storage::PenaRecord& pena,
                             int& recordNumber)
{
    std::vector<std::uint8_t> bytes;
    if (storage::IoResult r = wholeRecords(file, bytes); !r) {
        return r;
    }
    const std::size_t count = bytes.size() / storage::PenaRecord::kSize;
    if (count >= static_cast<std::size_t>(storage::PenaFile::kMaxPenas)) {
        return {storage::IoError::Failed, EFBIG};
    }
    const std::vector<std::uint8_t> record = storage::encodePena(pena);
    bytes.insert(bytes.end(), record.begin(), record.end());
    if (storage::IoResult r = replaceAndReopen(file, bytes); !r) {
        return r;
    }
    recordNumber = static_cast<int>(count) + 1;
    return {};
}

storage::IoResult replacePena(storage::PenaFile& file, const storage::PenaRecord& pena, int n)
{
    std::vector<std::uint8_t> bytes;
    if (storage::IoResult r = wholeRecords(file, bytes); !r) {
        return r;
    }
    const std::size_t count = bytes.size() / storage::PenaRecord::kSize;
    if (n < 1 || static_cast<std::size_t>(n) > count) {
        return {storage::IoError::Failed, EINVAL};
    }
    const std::vector<std::uint8_t> record = storage::encodePena(pena);
    std::copy(record.begin(), record.end(),
              bytes.begin() +
                  static_cast<std::ptrdiff_t>(static_cast<std::size_t>(n - 1) * record.size()));
    return replaceAndReopen(file, bytes);
}

} // namespace kalibet::creation
