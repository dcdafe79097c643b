#include "storage/recordfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalibet::storage {

namespace {

IoResult lastError()
{
    return IoResult::fromErrno(errno == 0 ? EIO : errno);
}

IoResult writeAllAt(int fd, std::span<const std::uint8_t> data, off_t offset)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n =
            ::pwrite(fd, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        if (n == 0) {
            return {IoError::Failed, EIO};
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::size_t readAllAt(int fd, std::uint8_t* data, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void syncFolderOf(const std::filesystem::path& file)
{
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

RecordFile::RecordFile(RecordFile&& other) noexcept
    : m_fd(other.m_fd)
    , m_writable(other.m_writable)
    , m_recordLength(other.m_recordLength)
    , m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.m_fd;
        m_writable = other.m_writable;
        m_recordLength = other.m_recordLength;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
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
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd >= 0) {
        m_writable = true;
        return {};
    }
    const IoResult failure = lastError();
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    m_writable = false;
    return failure;
}

void RecordFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_writable = false;
}

std::size_t RecordFile::recordCount() const
{
    if (m_fd < 0 || m_recordLength == 0) {
        return 0;
    }
    struct stat st
    {};
    if (::fstat(m_fd, &st) != 0 || st.st_size < 0) {
        return 0;
    }
    return static_cast<std::size_t>(st.st_size) / m_recordLength;
}

bool RecordFile::read(std::size_t n, std::vector<std::uint8_t>& out) const
{
    out.assign(m_recordLength, 0);
    if (m_fd < 0 || n == 0) {
        return false;
    }
    const auto offset = static_cast<off_t>((n - 1) * m_recordLength);
    return readAllAt(m_fd, out.data(), m_recordLength, offset) == m_recordLength;
}

std::vector<std::uint8_t> RecordFile::readAll() const
{
    std::vector<std::uint8_t> out(recordCount() * m_recordLength);
    if (!out.empty()) {
        const std::size_t got = readAllAt(m_fd, out.data(), out.size(), 0);
        out.resize(got - got % m_recordLength);
    }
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
    if (m_fd < 0) {
        return {IoError::Failed, EBADF};
    }
    if (!m_writable) {
        return {IoError::PermissionDenied, EACCES};
    }
    if (n == 0 || records.size() % m_recordLength != 0) {
        return {IoError::Failed, EINVAL};
    }
    const auto offset = static_cast<off_t>((n - 1) * m_recordLength);
    if (IoResult r = writeAllAt(m_fd, records, offset); !r) {
        return r;
    }
    if (::fdatasync(m_fd) != 0) {
        return lastError();
    }
    return {};
}

IoResult replaceFileAtomically(const std::filesystem::path& target,
                               const std::filesystem::path& temporary,
                               std::span<const std::uint8_t> content)
{
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return lastError();
    }
    IoResult result = writeAllAt(fd, content, 0);
    if (result && ::fsync(fd) != 0) {
        result = lastError();
    }
    if (::close(fd) != 0 && result) {
        result = lastError();
    }
    if (result && ::rename(temporary.c_str(), target.c_str()) != 0) {
        result = lastError();
    }
    if (!result) {
        ::unlink(temporary.c_str());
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const IoResult r = lastError();
            ::close(fd);
            return r;
        }
        if (n == 0) {
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return {};
}

IoResult removeFile(const std::filesystem::path& path)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        return lastError();
    }
    return {};
}

bool folderIsWritable(const std::filesystem::path& folder)
{
    return ::access(folder.c_str(), W_OK) == 0;
}

} // namespace kalibet::storage
