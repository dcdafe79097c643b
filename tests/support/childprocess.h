#pragma once

#include <functional>
#include <optional>
#include <sys/types.h>

namespace kalibet::testing {

/// How a child process ended.
struct ChildResult
{
    bool exited = false; ///< ended by exit(); exitCode holds its code
    int exitCode = -1;
    bool signalled = false; ///< killed by a signal; signal holds it
    int signal = 0;
};

struct ChildOptions
{
    /// Largest file size the child may write (RLIMIT_FSIZE). A write past it kills the child
    /// with SIGXFSZ, or fails with EFBIG when `ignoreFileSizeSignal` is set.
    std::optional<off_t> fileSizeLimit;
    bool ignoreFileSizeSignal = false;
    /// Run as the unprivileged user "nobody" (when the tests run as root, file permissions
    /// would not apply otherwise).
    bool dropPrivileges = false;
};

/// Runs `body` in a forked child and waits for it; the child exits with body's return value.
ChildResult runInChild(const std::function<int()>& body, const ChildOptions& options = {});

} // namespace kalibet::testing
