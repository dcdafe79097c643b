// Crash trials on Windows: Windows has no fork and no way to put a function in front of the
// system's, so the test program starts itself again as the child of each trial (CreateProcessW
// with its own path; KALIBET_CRASH_CHILD says which rewrite and which call, KALIBET_CRASH_FOLDER
// the data folder). The child sets the platform module's seam and runs the rewrite; at the armed
// write, flush, replace or remove (or halfway through a write) it ends itself with
// TerminateProcess, as a crash or a power cut would end it. The parent then checks the folder
// as the Linux trials do: each file the old one or the new one, whole, and no temporary file left.
//
// The rewrites through SQLite (the history, the members) are left to the Linux trials: their
// writes are SQLite's own, which the seam does not see.
#include "platform/files.h"
#include "rewrites.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace fs = std::filesystem;
namespace crash = kalibet::testing::crash;
namespace platform = kalibet::platform;
namespace kt = kalibet::testing;

namespace {

/// The exit code of a child ended at its armed call.
constexpr DWORD kKilled = 0xDEAD;
/// The exit code of an armed child that reached the end of its rewrite alive.
constexpr DWORD kNotKilled = 0xBEEF;

enum class Mode : int
{
    Count = 0,   ///< a clean run that counts the calls (its exit code)
    Before = 1,  ///< ended before call n
    Halfway = 2, ///< ended halfway through call n
};

long g_calls = 0;
long g_killAt = -1;
platform::CallStop g_stop = platform::CallStop::No;

platform::CallStop atCall(platform::Call /*call*/)
{
    return g_calls++ == g_killAt ? g_stop : platform::CallStop::No;
}

void endProcess()
{
    TerminateProcess(GetCurrentProcess(), kKilled);
    for (;;) {
        Sleep(INFINITE);
    }
}

const platform::CallHook kHook{atCall, endProcess};

std::wstring environment(const wchar_t* name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

/// The child's side: runs rewrite `index` in `folder`, armed as `mode` says.
int runChild(const std::string& order, const fs::path& folder)
{
    long index = -1;
    long killAt = -1;
    int mode = -1;
    if (std::sscanf(order.c_str(), "%ld %ld %d", &index, &killAt, &mode) != 3) {
        return 250;
    }
    const std::vector<crash::Rewrite> all = crash::rewrites();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
        return 251;
    }
    g_calls = 0;
    g_killAt = static_cast<Mode>(mode) == Mode::Count ? -1 : killAt;
    g_stop = static_cast<Mode>(mode) == Mode::Halfway ? platform::CallStop::Halfway
                                                      : platform::CallStop::Before;
    platform::setCallHook(&kHook);
    all[static_cast<std::size_t>(index)].run(folder);
    platform::setCallHook(nullptr);
    return static_cast<Mode>(mode) == Mode::Count ? static_cast<int>(g_calls)
                                                  : static_cast<int>(kNotKilled);
}

/// Starts this program as the child of one trial and waits for it; its exit code.
DWORD startChild(std::size_t index, long killAt, Mode mode, const fs::path& folder)
{
    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    EXPECT_GT(length, 0u);
    const std::wstring order = std::to_wstring(index) + L" " + std::to_wstring(killAt) + L" " +
                               std::to_wstring(static_cast<int>(mode));
    SetEnvironmentVariableW(L"KALIBET_CRASH_CHILD", order.c_str());
    SetEnvironmentVariableW(L"KALIBET_CRASH_FOLDER", folder.c_str());
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(L"KALIBET_CRASH_CHILD", nullptr);
    SetEnvironmentVariableW(L"KALIBET_CRASH_FOLDER", nullptr);
    EXPECT_TRUE(started) << "CreateProcessW: " << GetLastError();
    if (!started) {
        return 0xFFFFFFFF;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
}

crash::Reference reference(std::size_t index, const crash::Rewrite& rewrite)
{
    kt::TempDir dir;
    rewrite.setUp(dir.path());
    crash::Reference ref;
    ref.before = crash::snapshot(dir.path());
    const DWORD code = startChild(index, -1, Mode::Count, dir.path());
    EXPECT_LT(code, 10000u) << rewrite.name << ": the clean run ended with " << code;
    ref.calls = code < 10000u ? static_cast<long>(code) : 0;
    ref.after = crash::snapshot(dir.path());
    return ref;
}

void killAtCall(std::size_t index, const crash::Rewrite& rewrite, const crash::Reference& ref,
                long killAt, Mode mode)
{
    kt::TempDir dir;
    rewrite.setUp(dir.path());
    const std::string trial = crash::trialName(rewrite, killAt, mode == Mode::Halfway);
    const DWORD code = startChild(index, killAt, mode, dir.path());
    ASSERT_EQ(code, kKilled) << trial << ": not ended at the call";
    crash::checkAfterKill(rewrite, ref, dir.path(), trial);
}

} // namespace

TEST(WindowsCrashTrials, EveryKillPointOfEveryRewrite)
{
    const std::vector<crash::Rewrite> all = crash::rewrites();
    int trials = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const crash::Rewrite& rewrite = all[i];
        if (rewrite.throughSqlite) {
            continue;
        }
        const crash::Reference ref = reference(i, rewrite);
        ASSERT_GT(ref.calls, 0) << rewrite.name << " makes no call of the platform module";
        ASSERT_NE(ref.before, ref.after) << rewrite.name << " changes nothing";
        std::printf("%s: %ld kill points\n", rewrite.name, ref.calls);
        for (long k = 0; k < ref.calls; ++k) {
            killAtCall(i, rewrite, ref, k, Mode::Before);
            killAtCall(i, rewrite, ref, k, Mode::Halfway);
            trials += 2;
        }
    }
    std::printf("Windows crash trials: %d\n", trials);
}

TEST(WindowsCrashTrials, AnArmedChildEndsAtTheCall)
{
    // The seam's own proof: a child armed past the last call finishes its rewrite alive, one
    // armed at call 0 leaves the folder as it
    // was once the next start has cleared its temporary file.
    const std::vector<crash::Rewrite> all = crash::rewrites();
    const crash::Rewrite& penaDeletion = all.front();
    const crash::Reference ref = reference(0, penaDeletion);
    ASSERT_GT(ref.calls, 0);
    {
        kt::TempDir dir;
        penaDeletion.setUp(dir.path());
        EXPECT_EQ(startChild(0, ref.calls, Mode::Before, dir.path()), kNotKilled);
        EXPECT_EQ(crash::snapshot(dir.path()), ref.after);
    }
    {
        kt::TempDir dir;
        penaDeletion.setUp(dir.path());
        EXPECT_EQ(startChild(0, 0, Mode::Before, dir.path()), kKilled);
        crash::nextStartUp(dir.path());
        EXPECT_EQ(crash::snapshot(dir.path()), ref.before);
    }
}

int main(int argc, char** argv)
{
    const std::wstring order = environment(L"KALIBET_CRASH_CHILD");
    if (!order.empty()) {
        return runChild(std::string(order.begin(), order.end()),
                        fs::path(environment(L"KALIBET_CRASH_FOLDER")));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
