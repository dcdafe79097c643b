#pragma once

#include "platform/files.h"
#include "storage/ioresult.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace kalibet::storage {

/// A data file kept open for random access in fixed-size records (record n at (n - 1) x length).
/// Only whole records count: a record that cannot be read whole is the end of the file.
class RecordFile
{
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    ~RecordFile();

    /// Opens the file for reading and writing, creating it empty when missing. When the
    /// folder refuses writing, an existing file is still opened read-only.
    IoResult open(const std::filesystem::path& path, std::size_t recordLength);
    void close();
    bool isOpen() const { return m_open; }
    bool isWritable() const { return m_writable; }
    const std::filesystem::path& path() const { return m_path; }
    std::size_t recordLength() const { return m_recordLength; }

    /// Number of whole records in the file.
    std::size_t recordCount() const;

    /// Reads record n (1-based) into `out` (resized to the record length); false when the record
    /// is not whole in the file.
    bool read(std::size_t n, std::vector<std::uint8_t>& out) const;

    /// Reads every whole record, back to back.
    std::vector<std::uint8_t> readAll() const;

    /// Reads every whole record except record k (1-based), back to back: the content of the file
    /// rewritten without that record. Failed (EINVAL) when there is no whole record k.
    IoResult readAllExcept(int k, std::vector<std::uint8_t>& out) const;

    /// Writes record n (1-based) and flushes it to the disk.
    IoResult write(std::size_t n, std::span<const std::uint8_t> record);

    /// Writes several consecutive records starting at n with one call, then flushes.
    IoResult writeRun(std::size_t n, std::span<const std::uint8_t> records);

private:
    /// The file for one operation: the one held open, or on Windows `scratch` opened for it.
    /// Null when the file cannot be opened.
    platform::File* fileFor(platform::File& scratch) const;

    /// Held open from open() to close() on POSIX systems. On Windows it stays closed and each
    /// operation opens the file: Windows refuses to rename a file over one that any handle
    /// holds, and the program replaces its files while others of its objects have them open.
    mutable platform::File m_file;
    bool m_open = false;
    bool m_writable = false;
    std::size_t m_recordLength = 0;
    std::filesystem::path m_path;
};

/// Replaces `target` with `content` so that the old file or the new one is there whole after any
/// crash: the content goes to `temporary` (same folder), is flushed, then renamed over `target`.
/// On failure the temporary is removed and `target` is untouched.
IoResult replaceFileAtomically(const std::filesystem::path& target,
                               const std::filesystem::path& temporary,
                               std::span<const std::uint8_t> content);

/// Copies `source` over `target` through `temporary`, as replaceFileAtomically.
IoResult copyFileAtomically(const std::filesystem::path& source,
                            const std::filesystem::path& target,
                            const std::filesystem::path& temporary);

/// Reads a whole file. NotFound when missing.
IoResult readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out);

/// Removes a file; a missing file is not an error.
IoResult removeFile(const std::filesystem::path& path);

/// True when a file can be created in the folder (probes with a scratch file).
bool folderIsWritable(const std::filesystem::path& folder);

} // namespace kalibet::storage
