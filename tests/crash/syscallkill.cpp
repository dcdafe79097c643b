/*
 * Puts counting wrappers in front of six C library calls that change files, and kills the process
 * at the call whose number was chosen. arm sets that number and restarts the count; each wrapper
 * asks killPoint first and otherwise passes its arguments on. The state is plain globals, so
 * arming a forked child leaves the parent unarmed.
 */
#include "syscallkill.h"

#include <csignal>
#include <cstddef>
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

namespace kalibet::testing::crash {

namespace {

bool g_armed = false;
long g_killAt = -1;
long g_calls = 0;
KillMode g_mode = KillMode::Before;

// SIGKILL cannot be caught, so no destructor or flush runs. pause keeps the caller from going on.
void die()
{
    ::kill(::getpid(), SIGKILL);
    ::pause();
}

/// Counts one call; true when the process must die at it.
bool killPoint()
{
    if (!g_armed) {
        return false;
    }
    // Compares before adding: killAt 0 dies at the first call, and -1 never matches.
    return g_calls++ == g_killAt;
}

template <class F> F real(const char* name)
{
    // RTLD_NEXT skips this program's own wrapper, which would otherwise call itself.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

void arm(long killAt, KillMode mode)
{
    g_armed = true;
    g_killAt = killAt;
    g_calls = 0;
    g_mode = mode;
}

void armCounting()
{
    arm(-1, KillMode::Before);
}

long callsSoFar()
{
    return g_calls;
}

} // namespace kalibet::testing::crash

using kalibet::testing::crash::KillMode;
namespace crash = kalibet::testing::crash;

// The interposed calls. They must keep the C library's exact signatures.
extern "C" {

ssize_t write(int fd, const void* buf, size_t count)
{
    static const auto next = crash::real<ssize_t (*)(int, const void*, size_t)>("write");
    if (crash::killPoint()) {
        // Of 9 bytes 4 are written; a single byte cannot be halved, so nothing is.
        if (crash::g_mode == KillMode::Halfway && count > 1) {
            (void)next(fd, buf, count / 2);
        }
        crash::die();
    }
    return next(fd, buf, count);
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    static const auto next = crash::real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (crash::killPoint()) {
        if (crash::g_mode == KillMode::Halfway && count > 1) {
            (void)next(fd, buf, count / 2, offset);
        }
        crash::die();
    }
    return next(fd, buf, count, offset);
}

int fsync(int fd)
{
    static const auto next = crash::real<int (*)(int)>("fsync");
    if (crash::killPoint()) {
        crash::die();
    }
    return next(fd);
}

int fdatasync(int fd)
{
    static const auto next = crash::real<int (*)(int)>("fdatasync");
    if (crash::killPoint()) {
        crash::die();
    }
    return next(fd);
}

int rename(const char* from, const char* to)
{
    static const auto next = crash::real<int (*)(const char*, const char*)>("rename");
    if (crash::killPoint()) {
        crash::die();
    }
    return next(from, to);
}

int unlink(const char* path)
{
    static const auto next = crash::real<int (*)(const char*)>("unlink");
    if (crash::killPoint()) {
        crash::die();
    }
    return next(path);
}

} // extern "C"
