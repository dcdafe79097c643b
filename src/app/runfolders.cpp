#include "runfolders.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace kalibet::app {

namespace {

/// A Qt path as a file system path, without loss on Windows (where a narrow string would be read
/// in the ANSI code page): through UTF-16 on every system.
std::filesystem::path pathOf(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

} // namespace

std::filesystem::path userDataFolder()
{
#ifdef Q_OS_WIN
    // %APPDATA%\Kalibet, where Windows programs keep each user's files (roaming with the user).
    if (const auto roaming = platform::roamingAppDataFolder()) {
        return *roaming / "Kalibet";
    }
#endif
    // The generic location with our own lower-case name: the same folder whatever the
    // application's display name, as packages of other programs do (~/.local/share/<program>).
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return pathOf(base) / "kalibet";
}

session::DataFolderChoice foldersOfRun(const std::optional<std::filesystem::path>& dataDir,
                                       bool prepare)
{
    session::DataFolderRequest request;
    request.programFolder = pathOf(QCoreApplication::applicationDirPath());
    request.userFolder = userDataFolder();
    request.option = dataDir;
    return session::chooseDataFolder(request, session::canCreateFileIn, prepare);
}

} // namespace kalibet::app
