// Crash trials: each rewrite of the user's files runs in a child process killed with SIGKILL at a
// kill point (before any write, pwrite, fsync, fdatasync, rename or unlink of the core, or halfway
// through a write). After each kill and the clean-up of the next start-up, every file must be the
// old one or the new one byte for byte, no temporary file may be left, and a scrutiny run again
// must count no draw twice.
//
// The test run walks every kill point of every rewrite once. A long random series:
//   KALIBET_CRASH_TRIALS=1000 [KALIBET_CRASH_SEED=n] build-test/bin/crashtrials_tests
// adds that many trials, each a random rewrite killed at a random kill point or, for one in four,
// after a random delay by the parent (which may land anywhere, not only at a call).
#include "childprocess.h"
#include "rewrites.h"
#include "syscallkill.h"
#include "tempdir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
namespace kt = kalibet::testing;
namespace crash = kalibet::testing::crash;
using crash::Reference;
using crash::Rewrite;

namespace {

Reference reference(const Rewrite& rewrite)
{
    kt::TempDir dir;
    rewrite.setUp(dir.path());
    Reference ref;
    ref.before = crash::snapshot(dir.path());
    auto* calls = static_cast<long*>(
        ::mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    const kt::ChildResult child = kt::runInChild([&] {
        crash::armCounting();
        rewrite.run(dir.path());
        *calls = crash::callsSoFar();
        return 0;
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0) << rewrite.name;
    ref.calls = *calls;
    ::munmap(calls, sizeof(long));
    ref.after = crash::snapshot(dir.path());
    return ref;
}

void killAtCall(const Rewrite& rewrite, const Reference& ref, long killAt, crash::KillMode mode)
{
    kt::TempDir dir;
    rewrite.setUp(dir.path());
    const std::string trial = trialName(rewrite, killAt, mode == crash::KillMode::Halfway);
    const kt::ChildResult child = kt::runInChild([&] {
        crash::arm(killAt, mode);
        rewrite.run(dir.path());
        return 0;
    });
    ASSERT_TRUE(child.signalled && child.signal == SIGKILL) << trial << ": not killed";
    crash::checkAfterKill(rewrite, ref, dir.path(), trial);
}

/// Kills the child from outside after `delay`: anywhere, not only at a counted call.
void killAfterDelay(const Rewrite& rewrite, const Reference& ref, std::chrono::microseconds delay)
{
    kt::TempDir dir;
    rewrite.setUp(dir.path());
    const pid_t pid = ::fork();
    if (pid == 0) {
        rewrite.run(dir.path());
        ::_exit(0);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    crash::checkAfterKill(rewrite, ref, dir.path(),
                          std::string(rewrite.name) + ", killed after " +
                              std::to_string(delay.count()) + " µs");
}

} // namespace

TEST(CrashTrials, EveryKillPointOfEveryRewrite)
{
    for (const Rewrite& rewrite : crash::rewrites()) {
        const Reference ref = reference(rewrite);
        ASSERT_GT(ref.calls, 0) << rewrite.name << " writes nothing";
        ASSERT_NE(ref.before, ref.after) << rewrite.name << " changes nothing";
        std::printf("%s: %ld kill points\n", rewrite.name, ref.calls);
        for (long k = 0; k < ref.calls; ++k) {
            killAtCall(rewrite, ref, k, crash::KillMode::Before);
            killAtCall(rewrite, ref, k, crash::KillMode::Halfway);
        }
    }
}

TEST(CrashTrials, LongRandomSeries)
{
    const char* trials = std::getenv("KALIBET_CRASH_TRIALS");
    if (trials == nullptr) {
        GTEST_SKIP() << "set KALIBET_CRASH_TRIALS=n for a long random series";
    }
    const char* seedText = std::getenv("KALIBET_CRASH_SEED");
    const unsigned seed = seedText != nullptr
                              ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                              : std::random_device{}();
    std::printf("crash trials: %s, seed %u\n", trials, seed);
    std::mt19937 random(seed);
    const std::vector<Rewrite> all = crash::rewrites();
    std::vector<Reference> refs;
    std::vector<std::chrono::microseconds> durations;
    for (const Rewrite& rewrite : all) {
        const auto start = std::chrono::steady_clock::now();
        refs.push_back(reference(rewrite));
        durations.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start));
    }
    const long count = std::strtol(trials, nullptr, 10);
    for (long t = 0; t < count && !HasFailure(); ++t) {
        const std::size_t r = random() % all.size();
        if (random() % 4 == 0) {
            killAfterDelay(all[r], refs[r],
                           std::chrono::microseconds(random() % (durations[r].count() + 1)));
        } else {
            killAtCall(all[r], refs[r], static_cast<long>(random() % refs[r].calls),
                       random() % 2 == 0 ? crash::KillMode::Before : crash::KillMode::Halfway);
        }
    }
    std::printf("crash trials done: %ld\n", count);
}
