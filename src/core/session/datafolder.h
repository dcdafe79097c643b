#pragma once

#include "session/messages.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kalibet::session {

/// A file a system package puts beside the program: its folder belongs to the package manager,
/// so the program never keeps a user's files there, even when it could write it (as root).
inline constexpr const char* kPackageMarkerName = "instalado-por-paquete";

/// The two folders of a run.
struct DataFolders
{
    /// The executable's folder: the shipped read-only files (tablas.bin, historico.csv, the
    /// report templates, the guide).
    std::filesystem::path program;
    /// The folder of the files the program writes (the archive, the peñas, the settings, the
    /// report database, the downloads) and of the one-copy lock.
    std::filesystem::path data;
};

/// Why a run uses its data folder.
enum class DataFolderSource : std::uint8_t
{
    Program, ///< the program's folder can be written: the files stay beside the program
    User,    ///< the program's folder cannot be written: the user's data folder
    Option,  ///< chosen with --data-dir
};

enum class DataFolderError : std::uint8_t
{
    NotAFolder,   ///< --data-dir names something that is not a folder
    CannotCreate, ///< the folder is missing and cannot be made
    CannotWrite,  ///< the folder is there but no file can be created in it
};

struct DataFolderProblem
{
    DataFolderError error = DataFolderError::CannotWrite;
    std::filesystem::path folder;
    /// The system's reason, when there is one.
    std::string reason;
};

/// What a run is to use.
struct DataFolderRequest
{
    std::filesystem::path programFolder;
    /// The user's data folder of the desktop (e.g. ~/.local/share/kalibet).
    std::filesystem::path userFolder;
    /// The folder given with --data-dir.
    std::optional<std::filesystem::path> option;
};

struct DataFolderChoice
{
    DataFolders folders;
    DataFolderSource source = DataFolderSource::Program;
    std::optional<DataFolderProblem> problem;

    bool ok() const { return !problem; }
};

/// True when a file can be created in the folder: it really creates one and removes it, since
/// permission bits alone do not say (root ignores them, a read-only mount does not show in them).
using WritableProbe = std::function<bool(const std::filesystem::path&)>;
bool canCreateFileIn(const std::filesystem::path& folder);

/// Chooses the data folder: the --data-dir folder when given; otherwise the program's folder
/// when it can be written and no package owns it; otherwise the user's folder. With `prepare`
/// the chosen folder is created when missing and must be writable; without it nothing is created
/// (what --help reports).
DataFolderChoice chooseDataFolder(const DataFolderRequest& request, const WritableProbe& canWrite,
                                  bool prepare);

/// One message naming the folder and why it cannot be used; the program then ends.
Message dataFolderMessage(const DataFolderProblem& problem);

/// "la carpeta del programa", "la carpeta de datos del usuario", "elegida con --data-dir".
std::string describeSource(DataFolderSource source);

} // namespace kalibet::session
