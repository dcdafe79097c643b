#pragma once

#include <cstdint>
#include <string>

namespace kalibet::storage {

/// Outcome of a file operation that may change a data file.
enum class IoError : std::uint8_t
{
    None,
    PermissionDenied, ///< the system refused the write (no permission, read-only folder)
    NotFound,         ///< the file to read does not exist
    Failed,           ///< any other failure (full disk, I/O error, ...)
};

struct IoResult
{
    IoError error = IoError::None;
    int systemError = 0; ///< errno of the failing call, 0 when none

    bool ok() const { return error == IoError::None; }
    explicit operator bool() const { return ok(); }

    static IoResult success() { return {}; }
    /// Classifies an errno value.
    static IoResult fromErrno(int err);
};

/// Short human description of a failure, in Spanish, for messages that name no text of their own.
std::string describe(const IoResult& result);

} // namespace kalibet::storage
