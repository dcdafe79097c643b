#include "childprocess.h"

#ifndef _WIN32
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kalibet::testing {

#ifndef _WIN32
namespace {
constexpr uid_t kNobody = 65534;
}
#endif

#ifdef _WIN32
ChildResult runInChild(const std::function<int()>& /*body*/, const ChildOptions& /*options*/)
{
    return {};
}
#else
ChildResult runInChild(const std::function<int()>& body, const ChildOptions& options)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (options.dropPrivileges && ::geteuid() == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(120);
            }
        }
        if (options.fileSizeLimit) {
            if (options.ignoreFileSizeSignal) {
                std::signal(SIGXFSZ, SIG_IGN);
            }
            const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                               static_cast<rlim_t>(*options.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(121);
            }
        }
        ::_exit(body());
    }
    ChildResult result;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return result;
    }
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signalled = true;
        result.signal = WTERMSIG(status);
    }
    return result;
}
#endif

} // namespace kalibet::testing
