#pragma once

#include <functional>
#include <optional>
#include <sys/types.h>

namespace kalibet::testing {

/// Why a test that forks a child (to kill it in the middle of a write, to cap the size of the
/// files it writes or to take away root's rights) or that makes a folder read-only with
/// permission bits is skipped on Windows: it has neither fork nor those bits.
inline constexpr const char* kPosixOnly =
    "needs fork, RLIMIT_FSIZE or read-only permission bits, which Windows does not have";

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
/// POSIX systems only (on Windows it runs nothing and returns a result that neither exited nor
/// was signalled).
ChildResult runInChild(const std::function<int()>& body, const ChildOptions& options = {});

} // namespace kalibet::testing
