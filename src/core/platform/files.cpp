/*
 * Implements the file, path, time and process calls twice, once over Win32 and once over POSIX,
 * with one set of results for both. A failed system call is turned into an errno value at once,
 * before another call can replace the system's last error. Writes, flushes, replaces and removes
 * first pass through checkCall, which lets an installed hook end the process there. An open File
 * owns its handle or descriptor, which close(), reopening, move assignment and the destructor
 * release. To replace a file durably, a caller syncs the new file, calls replaceFile and then
 * syncFolder on the folder.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kalibet::platform {

// Several Windows codes fold into one errno value, so the original cannot be recovered: a missing
// file, a missing folder and an unreachable network path all give ENOENT.
int errnoFromSystemError(int code)
{
#ifdef _WIN32
    switch (static_cast<DWORD>(code)) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: // another program holds the file without sharing it
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_NEGATIVE_SEEK:
        return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    // An unlisted code still has to read as a failure, hence a general I/O error and not 0.
    default:
        return EIO;
    }
#else
    return code;
#endif
}

namespace {

// Not owned: the hook must outlive its use here, until setCallHook is given another one or null.
const CallHook* g_callHook = nullptr;

/// The seam before a call: Halfway for a write that must put half its bytes and then stop.
CallStop checkCall(Call call)
{
    if (g_callHook == nullptr) {
        return CallStop::No;
    }
    const CallStop stop = g_callHook->at(call);
    // Halfway has a meaning for writes alone, so for another call it ends the process here, as
    // Before does. For a write it is returned, and writeAt does the half itself.
    if (stop == CallStop::Before || (stop == CallStop::Halfway && call != Call::Write)) {
        g_callHook->stop();
    }
    return stop;
}

/// Ends the process after a write cut in half.
void stopAfterHalf()
{
    // The hook cannot be null here: only a hook's answer gives Halfway.
    g_callHook->stop();
}

// Must run straight after the failed call, since a later one may overwrite the error. A code of 0
// becomes EIO, because callers read 0 as success.
int lastErrno()
{
#ifdef _WIN32
    const int err = errnoFromSystemError(static_cast<int>(GetLastError()));
#else
    const int err = errno;
#endif
    return err == 0 ? EIO : err;
}

#ifdef _WIN32
/// Windows refuses with "access denied" a file operation on a path that is a folder, where POSIX
/// systems say EISDIR: told apart, a folder standing where a file must go is not taken for a
/// missing permission.
int lastErrnoFor(const std::filesystem::path& path)
{
    // Saved first, because GetFileAttributesW below may set a new last error.
    const DWORD code = GetLastError();
    if (code == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return EISDIR;
        }
    }
    const int err = errnoFromSystemError(static_cast<int>(code));
    return err == 0 ? EIO : err;
}

// A closed File holds null, while Win32 file calls mark "no file" with INVALID_HANDLE_VALUE.
HANDLE handleOf(void* h)
{
    return h == nullptr ? INVALID_HANDLE_VALUE : static_cast<HANDLE>(h);
}

/// One ReadFile or WriteFile moves at most this much (its count is 32 bits).
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
#endif

} // namespace

// Takes effect from the next call on; the pointer is stored without synchronization.
void setCallHook(const CallHook* hook)
{
    g_callHook = hook;
}

// The members start in their closed state from the defaults, so the close() inside the assignment
// finds nothing to do.
File::File(File&& other) noexcept
{
    *this = std::move(other);
}

File& File::operator=(File&& other) noexcept
{
    // Without this test a self-move would close the file. Otherwise this object's own file is
    // closed before the other's is taken, and the exchange leaves `other` closed, so that its
    // destructor does not close the handle now held here.
    if (this != &other) {
        (void)close();
#ifdef _WIN32
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_fd = std::exchange(other.m_fd, -1);
#endif
    }
    return *this;
}

File::~File()
{
    (void)close();
}

bool File::isOpen() const
{
#ifdef _WIN32
    return m_handle != nullptr;
#else
    return m_fd >= 0;
#endif
}

#ifdef _WIN32

// A file already open here is closed first, so one File can be reused; if the new open then fails,
// it stays closed. The mode picks the access and what happens to an existing or missing file:
// CREATE_ALWAYS empties an existing one, CREATE_NEW refuses it, OPEN_ALWAYS keeps its content.
int File::open(const std::filesystem::path& path, Mode mode)
{
    (void)close();
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
    case Mode::Read:
        break;
    case Mode::ReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    case Mode::ReadWriteCreate:
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = OPEN_ALWAYS;
        break;
    case Mode::WriteTruncate:
        access = GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        break;
    case Mode::CreateNew:
        access = GENERIC_WRITE;
        disposition = CREATE_NEW;
        break;
    }
    // Shared like a POSIX file: the one-copy lock, not the file system, keeps two copies of the
    // program apart, and a file kept open must not stop its own rewrite.
    const HANDLE h =
        CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with this value and not with null. Returning before the
    // assignment keeps m_handle null, which isOpen() reads as closed.
    if (h == INVALID_HANDLE_VALUE) {
        return lastErrnoFor(path);
    }
    m_handle = h;
    return 0;
}

int File::close()
{
    if (m_handle == nullptr) {
        return 0;
    }
    // The member is cleared before the result is known, so a failed close is not tried again by
    // the destructor.
    const BOOL ok = CloseHandle(handleOf(std::exchange(m_handle, nullptr)));
    return ok ? 0 : lastErrno();
}

long long File::readAt(void* data, std::size_t size, std::uint64_t offset, int& error) const
{
    // The offset travels in two 32-bit halves: 0x100000010 gives OffsetHigh 1 and Offset 0x10. On
    // a handle opened without overlapped mode the call still waits for its result, and it also
    // moves the current position that read() uses, which pread on POSIX does not.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // A larger request is cut to kMaxChunk: asking for 3 GiB moves at most 1 GiB, so the caller
    // must go by the count returned.
    if (!ReadFile(handleOf(m_handle), data, static_cast<DWORD>(std::min(size, kMaxChunk)), &got,
                  &at)) {
        // With an explicit offset, Windows reports a read at or past the end as an error; it is
        // turned into the count 0 that POSIX gives.
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        error = lastErrno();
        return -1;
    }
    return static_cast<long long>(got);
}

long long File::writeAt(const void* data, std::size_t size, std::uint64_t offset, int& error)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD put = 0;
    // A 4096-byte write puts 2048 bytes and the process ends. The full write below is not reached,
    // since the hook's stop() must not return.
    if (checkCall(Call::Write) == CallStop::Halfway) {
        (void)WriteFile(handleOf(m_handle), data, static_cast<DWORD>(std::min(size, kMaxChunk) / 2),
                        &put, &at);
        stopAfterHalf();
    }
    if (!WriteFile(handleOf(m_handle), data, static_cast<DWORD>(std::min(size, kMaxChunk)), &put,
                   &at)) {
        error = lastErrno();
        return -1;
    }
    return static_cast<long long>(put);
}

long long File::read(void* data, std::size_t size, int& error)
{
    DWORD got = 0;
    if (!ReadFile(handleOf(m_handle), data, static_cast<DWORD>(std::min(size, kMaxChunk)), &got,
                  nullptr)) {
        if (GetLastError() == ERROR_HANDLE_EOF) {
            return 0;
        }
        error = lastErrno();
        return -1;
    }
    return static_cast<long long>(got);
}

int File::syncData()
{
    // FlushFileBuffers covers both kinds of flush. Going through sync() also asks the hook once
    // and not twice.
    return sync();
}

int File::sync()
{
    (void)checkCall(Call::Flush);
    return FlushFileBuffers(handleOf(m_handle)) ? 0 : lastErrno();
}

long long File::size() const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handleOf(m_handle), &size)) {
        return -1;
    }
    return static_cast<long long>(size.QuadPart);
}

// The error is looked up for `to`, so that a folder standing in the destination's place gives
// EISDIR.
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    (void)checkCall(Call::Replace);
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : lastErrnoFor(to);
}

void syncFolder(const std::filesystem::path& /*folder*/) {}

int removeFile(const std::filesystem::path& path)
{
    (void)checkCall(Call::Remove);
    return DeleteFileW(path.c_str()) ? 0 : lastErrnoFor(path);
}

bool canWrite(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // A folder's read-only mark says nothing on Windows: only a new file in it tells.
        const std::filesystem::path probe =
            path / (".kalibet-escritura-" + std::to_string(processId()));
        // CREATE_NEW cannot touch an existing file, the process id keeps two processes from
        // choosing the same name, and FILE_FLAG_DELETE_ON_CLOSE removes the probe at the
        // CloseHandle below.
        const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(h);
        return true;
    }
    // OPEN_EXISTING neither creates nor empties the file, so asking leaves its content as it was.
    // The wide sharing lets the test pass beside other handles that allow it.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(h);
    return true;
}

long processId()
{
    return static_cast<long>(GetCurrentProcessId());
}

std::tm localTime(std::time_t t)
{
    std::tm local{};
    localtime_s(&local, &t);
    return local;
}

std::optional<std::filesystem::path> roamingAppDataFolder()
{
    PWSTR folder = nullptr;
    std::optional<std::filesystem::path> result;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK) {
        result = std::filesystem::path(folder);
    }
    // Freed on failure too, as SHGetKnownFolderPath asks; a null pointer is accepted.
    CoTaskMemFree(folder);
    return result;
}

std::string utf8Path(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path pathFromUtf8(const std::string& text)
{
    // The char8_t string tells the path that the bytes are UTF-8; from a plain std::string,
    // Windows would read them in its narrow code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

#else // POSIX

int File::open(const std::filesystem::path& path, Mode mode)
{
    (void)close();
    // O_CLOEXEC keeps the descriptor from passing to a program started with exec.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::ReadWriteCreate:
        flags |= O_RDWR | O_CREAT;
        break;
    case Mode::WriteTruncate:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case Mode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    }
    // The permissions count only when the call creates the file, and the umask may narrow them. A
    // CreateNew file is readable and writable by its owner alone; the others can also be read by
    // everyone.
    const mode_t permissions = mode == Mode::CreateNew ? 0600 : 0644;
    m_fd = ::open(path.c_str(), flags, permissions);
    return m_fd >= 0 ? 0 : lastErrno();
}

int File::close()
{
    if (m_fd < 0) {
        return 0;
    }
    // Unlike the reads and writes, a close interrupted by a signal is not retried: the descriptor
    // may already be free and its number reused by another open.
    return ::close(std::exchange(m_fd, -1)) == 0 ? 0 : lastErrno();
}

long long File::readAt(void* data, std::size_t size, std::uint64_t offset, int& error) const
{
    // Only a call interrupted before moving any data is repeated. A short count goes back to the
    // caller as it is, and pread leaves the current position alone.
    for (;;) {
        const ssize_t n = ::pread(m_fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = lastErrno();
        }
        return n;
    }
}

long long File::writeAt(const void* data, std::size_t size, std::uint64_t offset, int& error)
{
    // Asked once, before the retry loop, so a write repeated after a signal counts as one call for
    // the hook.
    if (checkCall(Call::Write) == CallStop::Halfway) {
        (void)::pwrite(m_fd, data, size / 2, static_cast<off_t>(offset));
        stopAfterHalf();
    }
    for (;;) {
        const ssize_t n = ::pwrite(m_fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = lastErrno();
        }
        return n;
    }
}

long long File::read(void* data, std::size_t size, int& error)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = lastErrno();
        }
        return n;
    }
}

int File::syncData()
{
    (void)checkCall(Call::Flush);
    // fdatasync leaves out attributes not needed to read the data back, such as the times, but
    // does flush a changed size.
    return ::fdatasync(m_fd) == 0 ? 0 : lastErrno();
}

int File::sync()
{
    (void)checkCall(Call::Flush);
    return ::fsync(m_fd) == 0 ? 0 : lastErrno();
}

long long File::size() const
{
    struct stat st
    {};
    // Asks through the descriptor and not a path, so the answer stays right after the file is
    // renamed or removed.
    if (::fstat(m_fd, &st) != 0) {
        return -1;
    }
    return static_cast<long long>(st.st_size);
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    (void)checkCall(Call::Replace);
    // rename works within one file system; across two it fails with EXDEV, so a temporary file
    // belongs beside its target.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : lastErrno();
}

void syncFolder(const std::filesystem::path& folder)
{
    // A folder is opened for reading just to get a descriptor for fsync. Failures are dropped, so
    // the caller cannot learn from this call whether the flush happened.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

int removeFile(const std::filesystem::path& path)
{
    (void)checkCall(Call::Remove);
    // Removes the name alone: a process that still has the file open keeps its content until it
    // closes it.
    return ::unlink(path.c_str()) == 0 ? 0 : lastErrno();
}

bool canWrite(const std::filesystem::path& path)
{
    // access() judges by the real user id, not the effective one, and creates nothing, so no probe
    // file is needed here.
    return ::access(path.c_str(), W_OK) == 0;
}

long processId()
{
    return static_cast<long>(::getpid());
}

std::tm localTime(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::optional<std::filesystem::path> roamingAppDataFolder()
{
    return std::nullopt;
}

std::string utf8Path(const std::filesystem::path& path)
{
    return path.string();
}

std::filesystem::path pathFromUtf8(const std::string& text)
{
    return std::filesystem::path(text);
}

#endif

} // namespace kalibet::platform
