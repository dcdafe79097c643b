#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::app {

/// What the arguments of a run ask for.
struct CommandLineRequest
{
    enum class Order
    {
        Window,        ///< no order of ours: the window opens
        Help,          ///< --help, -h
        Version,       ///< --version
        ImportCsv,     ///< --import-csv FILE
        SummaryCsv,    ///< --summary-csv FILE
        MembersCsv,    ///< --members-csv FILE
        ImportMembers, ///< --import-members FILE
    };
    Order order = Order::Window;
    std::filesystem::path file;                   ///< the file of --import-csv, --summary-csv
    std::optional<std::filesystem::path> dataDir; ///< --data-dir DIR (or --data-dir=DIR)
    /// Not empty when the arguments cannot be run: one line saying why, pointing to --help. Such
    /// a run ends with status 2 and opens no window.
    std::string usageError;
};

/// Reads the arguments after the program's name. --help and --version win over any order; an
/// unknown option, an option without its argument, a second order or a word that belongs to no
/// option is a usage error. Qt's own options for the window (-style Fusion, -platform xcb, ...)
/// are left to the window.
CommandLineRequest parseCommandLine(const std::vector<std::string_view>& args);

/// Runs what the arguments ask for when it needs no window: a usage error, --help, --version,
/// --import-csv FILE, --summary-csv FILE, --members-csv FILE and --import-members FILE. Returns the
/// exit status then (0 done, 1 refused, 2 usage error); nothing when the program should open its
/// window as usual.
std::optional<int> runCommandLine(int argc, char* argv[]);

/// The folder given with --data-dir DIR (or --data-dir=DIR), if any.
std::optional<std::filesystem::path> dataDirOption(int argc, char* argv[]);

/// The program's name and version as --version prints them, "Kalibet 2.1.60".
std::string versionText();

} // namespace kalibet::app
