#pragma once

#include <filesystem>
#include <optional>

namespace kalibet::app {

/// The options that run without a window: --help, --import-csv FILE and --summary-csv FILE. Returns
/// the exit status when the arguments ask for one of them (it has run by then); nothing when the
/// program should open its window as usual (no option of ours: Qt's own options are left to the
/// window). --data-dir DIR, which goes with any of them and with the window, is left aside here.
std::optional<int> runCommandLine(int argc, char* argv[]);

/// The folder given with --data-dir DIR (or --data-dir=DIR), if any.
std::optional<std::filesystem::path> dataDirOption(int argc, char* argv[]);

} // namespace kalibet::app
