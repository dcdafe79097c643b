#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

/// The few calls of the operating system the core needs that the C++ library does not offer:
/// positional reads and writes, flushing to the disk, the replace-by-rename, the local time. The
/// rest of the core calls these and includes no system header. Errors are errno values on every
/// system (Windows' own codes are translated), so the callers classify them once.
namespace kalibet::platform {

/// The calls a test can stop the process at (see setCallHook).
enum class Call : std::uint8_t
{
    Write,   ///< File::writeAt
    Flush,   ///< File::sync, File::syncData
    Replace, ///< replaceFile
    Remove,  ///< removeFile
};

/// What the process does at a call, as a test's hook answers it.
enum class CallStop : std::uint8_t
{
    No,     ///< the call runs
    Before, ///< the process ends before the call runs
    Halfway ///< a write puts half its bytes, then the process ends; other calls end before
};

/// A test's seam for the crash trials where no system call can be interposed (Windows). When
/// set, `at` is asked before each write, flush, replace and remove of this module, and `stop`
/// (which must not return) ends the process where `at` says so. Null by default: the cost is one
/// pointer checked per call. Set only by tests, before the calls they watch, from one thread.
struct CallHook
{
    CallStop (*at)(Call call) = nullptr;
    void (*stop)() = nullptr;
};

/// Sets the seam (null: none).
void setCallHook(const CallHook* hook);

/// An open file of the system, closed when it goes.
class File
{
public:
    enum class Mode : std::uint8_t
    {
        Read,            ///< an existing file, for reading
        ReadWrite,       ///< an existing file, for reading and writing
        ReadWriteCreate, ///< reading and writing, created empty when missing
        WriteTruncate,   ///< writing from empty, created when missing
        CreateNew,       ///< a new file for writing; EEXIST when there is one
    };

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    /// Opens the file; 0 or the errno value of the failure. Other programs (and other handles of
    /// this one) may still read, write, rename and delete it, as on POSIX systems.
    int open(const std::filesystem::path& path, Mode mode);
    /// Closes the file; 0 or the errno value of a failed close.
    int close();
    bool isOpen() const;

    /// Reads up to `size` bytes at `offset`; the count read (0 at the end) or -1 with `error` set.
    /// A read cut short by a signal is retried.
    long long readAt(void* data, std::size_t size, std::uint64_t offset, int& error) const;
    /// Writes up to `size` bytes at `offset`; the count written or -1 with `error` set.
    long long writeAt(const void* data, std::size_t size, std::uint64_t offset, int& error);
    /// Reads up to `size` bytes from the current position, as readAt.
    long long read(void* data, std::size_t size, int& error);

    /// Flushes the file's content (and on Windows its size and times) to the disk; 0 or errno.
    int syncData();
    /// Flushes the content and every attribute to the disk; 0 or errno.
    int sync();

    /// The file's size in bytes; -1 when it cannot be told.
    long long size() const;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

/// Renames `from` over `to` in one step: the old `to` or the new one is there after a crash. On
/// Windows with MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), which returns
/// once the rename is on the disk. 0 or errno.
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// Flushes a folder's entries (a rename in it) to the disk where the system needs that apart
/// (POSIX systems); nothing on Windows, whose write-through rename has already done it.
void syncFolder(const std::filesystem::path& folder);

/// Removes a file; 0 or errno (ENOENT for a missing file).
int removeFile(const std::filesystem::path& path);

/// True when this process may write the existing file or folder (access(W_OK) on POSIX; on
/// Windows a file must open for writing, a folder must take a new file).
bool canWrite(const std::filesystem::path& path);

/// The id of this process.
long processId();

/// The local civil time of `t` (localtime_r / localtime_s).
std::tm localTime(std::time_t t);

/// Windows' folder of each user's roaming program data (%APPDATA%, from the system, not from the
/// environment); none on other systems, whose user data folder the desktop's rules give.
std::optional<std::filesystem::path> roamingAppDataFolder();

/// The errno value closest to a system error code: the code itself on POSIX systems; on Windows
/// a GetLastError() code (also what SQLite's sqlite3_system_errno answers there).
int errnoFromSystemError(int code);

/// A path as UTF-8 text, the form SQLite's file names take: the bytes as they are on POSIX
/// systems, the UTF-16 name converted on Windows.
std::string utf8Path(const std::filesystem::path& path);

/// The path a UTF-8 file name (from SQLite, from a UTF-8 file) names.
std::filesystem::path pathFromUtf8(const std::string& text);

} // namespace kalibet::platform
