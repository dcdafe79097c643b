#pragma once

#include "session/datafolder.h"

#include <filesystem>
#include <optional>

namespace kalibet::app {

/// The user's data folder of the desktop: $XDG_DATA_HOME/kalibet (~/.local/share/kalibet), on
/// Windows %APPDATA%\Kalibet.
std::filesystem::path userDataFolder();

/// The folders of this run: the executable's folder for the shipped files, and the data folder
/// chosen by session::chooseDataFolder. Needs the application object (for the executable's
/// folder). With `prepare` the data folder is created when missing.
session::DataFolderChoice foldersOfRun(const std::optional<std::filesystem::path>& dataDir,
                                       bool prepare);

} // namespace kalibet::app
