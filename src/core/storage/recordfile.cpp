#include "storage/recordfile.h"

#include <cerrno>

namespace kalibet::storage {

namespace {

using platform::File;

IoResult writeAllAt(File& file, std::span<const std::uint8_t> data, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < data.size()) {
        int err = 0;
        const long long n =
            file.writeAt(data.data() + done, data.size() - done, offset + done, err);
        if (n < 0) {
            return IoResult::fromErrno(err);
        }
        if (n == 0) {
            return {IoError::Failed, EIO};
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::size_t readAllAt(const File& file, std::uint8_t* data, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        int err = 0;
        const long long n = file.readAt(data + done, size - done, offset + done, err);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void syncFolderOf(const std::filesystem::path& file)
{
    platform::syncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
}

} // namespace

#ifdef _WIN32
constexpr bool kHoldOpen = false;
#else
constexpr bool kHoldOpen = true;
#endif

RecordFile::RecordFile(RecordFile&& other) noexcept
    : m_file(std::move(other.m_file))
    , m_open(other.m_open)
    , m_writable(other.m_writable)
    , m_recordLength(other.m_recordLength)
    , m_path(std::move(other.m_path))
{
    other.m_open = false;
    other.m_writable = false;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_file = std::move(other.m_file);
        m_open = other.m_open;
        m_writable = other.m_writable;
        m_recordLength = other.m_recordLength;
        m_path = std::move(other.m_path);
        other.m_open = false;
        other.m_writable = false;
    }
    return *this;
}

RecordFile::~RecordFile()
{
    close();
}

IoResult RecordFile::open(const std::filesystem::path& path, std::size_t recordLength)
{
    close();
    m_path = path;
    m_recordLength = recordLength;
    IoResult result;
    if (const int err = m_file.open(path, File::Mode::ReadWriteCreate); err == 0) {
        m_writable = true;
    } else {
        result = IoResult::fromErrno(err);
        (void)m_file.open(path, File::Mode::Read);
        m_writable = false;
    }
    m_open = m_file.isOpen();
    if (!kHoldOpen) {
        (void)m_file.close();
    }
    return result;
}

void RecordFile::close()
{
    (void)m_file.close();
    m_open = false;
    m_writable = false;
}

File* RecordFile::fileFor(File& scratch) const
{
    if (!m_open) {
        return nullptr;
    }
    if (kHoldOpen) {
        return &m_file;
    }
    const File::Mode mode = m_writable ? File::Mode::ReadWrite : File::Mode::Read;
    return scratch.open(m_path, mode) == 0 ? &scratch : nullptr;
}

std::size_t RecordFile::recordCount() const
{
    File scratch;
    const File* file = m_recordLength == 0 ? nullptr : fileFor(scratch);
    if (file == nullptr) {
        return 0;
    }
    const long long size = file->size();
    if (size < 0) {
        return 0;
    }
    return static_cast<std::size_t>(size) / m_recordLength;
}

bool RecordFile::read(std::size_t n, std::vector<std::uint8_t>& out) const
{
    out.assign(m_recordLength, 0);
    File scratch;
    const File* file = n == 0 ? nullptr : fileFor(scratch);
    if (file == nullptr) {
        return false;
    }
    const std::uint64_t offset = (n - 1) * m_recordLength;
    return readAllAt(*file, out.data(), m_recordLength, offset) == m_recordLength;
}

std::vector<std::uint8_t> RecordFile::readAll() const
{
    std::vector<std::uint8_t> out(recordCount() * m_recordLength);
    File scratch;
    const File* file = out.empty() ? nullptr : fileFor(scratch);
    if (file == nullptr) {
        out.clear();
        return out;
    }
    const std::size_t got = readAllAt(*file, out.data(), out.size(), 0);
    out.resize(got - got % m_recordLength);
    return out;
}

IoResult RecordFile::readAllExcept(int k, std::vector<std::uint8_t>& out) const
{
    out = readAll();
    const std::size_t count = m_recordLength == 0 ? 0 : out.size() / m_recordLength;
    if (k < 1 || static_cast<std::size_t>(k) > count) {
        out.clear();
        return {IoError::Failed, EINVAL};
    }
    const auto first = out.begin() + static_cast<std::ptrdiff_t>((k - 1) * m_recordLength);
    out.erase(first, first + static_cast<std::ptrdiff_t>(m_recordLength));
    return {};
}

IoResult RecordFile::write(std::size_t n, std::span<const std::uint8_t> record)
{
    return writeRun(n, record);
}

IoResult RecordFile::writeRun(std::size_t n, std::span<const std::uint8_t> records)
{
    if (!m_open) {
        return {IoError::Failed, EBADF};
    }
    if (!m_writable) {
        return {IoError::PermissionDenied, EACCES};
    }
    if (n == 0 || records.size() % m_recordLength != 0) {
        return {IoError::Failed, EINVAL};
    }
    File scratch;
    File* file = fileFor(scratch);
    if (file == nullptr) {
        return IoResult::fromErrno(scratch.open(m_path, File::Mode::ReadWrite));
    }
    const std::uint64_t offset = (n - 1) * m_recordLength;
    if (IoResult r = writeAllAt(*file, records, offset); !r) {
        return r;
    }
    if (const int err = file->syncData(); err != 0) {
        return IoResult::fromErrno(err);
    }
    return {};
}

IoResult replaceFileAtomically(const std::filesystem::path& target,
                               const std::filesystem::path& temporary,
                               std::span<const std::uint8_t> content)
{
    File file;
    if (const int err = file.open(temporary, File::Mode::WriteTruncate); err != 0) {
        return IoResult::fromErrno(err);
    }
    IoResult result = writeAllAt(file, content, 0);
    if (result) {
        if (const int err = file.sync(); err != 0) {
            result = IoResult::fromErrno(err);
        }
    }
    if (const int err = file.close(); err != 0 && result) {
        result = IoResult::fromErrno(err);
    }
    if (result) {
        if (const int err = platform::replaceFile(temporary, target); err != 0) {
            result = IoResult::fromErrno(err);
        }
    }
    if (!result) {
        (void)platform::removeFile(temporary);
        return result;
    }
    syncFolderOf(target);
    return {};
}

IoResult copyFileAtomically(const std::filesystem::path& source,
                            const std::filesystem::path& target,
                            const std::filesystem::path& temporary)
{
    std::vector<std::uint8_t> content;
    if (IoResult r = readWholeFile(source, content); !r) {
        return r;
    }
    return replaceFileAtomically(target, temporary, content);
}

IoResult readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out)
{
    out.clear();
    File file;
    if (const int err = file.open(path, File::Mode::Read); err != 0) {
        return IoResult::fromErrno(err);
    }
    std::vector<std::uint8_t> chunk(65536);
    for (;;) {
        int err = 0;
        const long long n = file.read(chunk.data(), chunk.size(), err);
        if (n < 0) {
            return IoResult::fromErrno(err);
        }
        if (n == 0) {
            break;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return {};
}

IoResult removeFile(const std::filesystem::path& path)
{
    if (const int err = platform::removeFile(path); err != 0 && err != ENOENT) {
        return IoResult::fromErrno(err);
    }
    return {};
}

bool folderIsWritable(const std::filesystem::path& folder)
{
    return platform::canWrite(folder);
}

} // namespace kalibet::storage
