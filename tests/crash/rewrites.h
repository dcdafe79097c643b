#pragma once

// The rewrites of the user's files that the crash trials kill, and what the files must be after
// a kill: shared by the trials on Linux (a forked child, the C library's calls interposed) and on
// Windows (the test program started again as a child, the platform module's seam).
#include "tempdir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kalibet::testing::crash {

namespace fs = std::filesystem;

using Files = FolderFiles;
using kalibet::testing::snapshot;

/// One rewrite of the user's files: how its data folder starts, and the operation itself (run in
/// the child, on files opened as the program opens them).
struct Rewrite
{
    const char* name;
    std::function<void(const fs::path& folder)> setUp;
    std::function<void(const fs::path& folder)> run;
    /// Something the next start-up must still find right after any kill (besides the files).
    std::function<void(const fs::path& folder, const Files& after)> recheck;
    /// Its writes are SQLite's own (the history, the members), not the platform module's.
    bool throughSqlite = false;
};

/// Every rewrite of the trials.
std::vector<Rewrite> rewrites();

/// The start-up of the program after a crash, as far as the files go.
void nextStartUp(const fs::path& folder);

/// What a clean run of a rewrite leaves: the files before, the files after, and the count of
/// kill points it passes.
struct Reference
{
    Files before;
    Files after;
    long calls = 0;
};

/// Checks a folder after a kill and the next start-up against the clean run.
void checkAfterKill(const Rewrite& rewrite, const Reference& ref, const fs::path& folder,
                    const std::string& trial);

/// "<rewrite>, killed before call n" or "... halfway through call n".
std::string trialName(const Rewrite& rewrite, long killAt, bool halfway);

} // namespace kalibet::testing::crash
