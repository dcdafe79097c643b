#include "runfolders.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace kalibet::app {

std::filesystem::path userDataFolder()
{
    // The generic location with our own lower-case name: the same folder whatever the
    // application's display name, as packages of other programs do (~/.local/share/<program>).
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(base.toStdString()) / "kalibet";
}

session::DataFolderChoice foldersOfRun(const std::optional<std::filesystem::path>& dataDir,
                                       bool prepare)
{
    session::DataFolderRequest request;
    request.programFolder = QCoreApplication::applicationDirPath().toStdString();
    request.userFolder = userDataFolder();
    request.option = dataDir;
    return session::chooseDataFolder(request, session::canCreateFileIn, prepare);
}

} // namespace kalibet::app
