#include "session/datafolder.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace kalibet::session {

namespace {

std::string reasonOf(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
        return "no hay permiso";
    case EROFS:
        return "el disco es de solo lectura";
    case ENOTDIR:
        return "una parte de la ruta es un archivo, no una carpeta";
    case ENOENT:
        return "la ruta no existe";
    case ENOSPC:
        return "el disco está lleno";
    default:
        return std::strerror(err);
    }
}

/// Creates the folder (and its parents) when missing; the problem when it cannot.
std::optional<DataFolderProblem> makeFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        return std::nullopt;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        return DataFolderProblem{DataFolderError::CannotCreate, folder,
                                 reasonOf(ec ? ec.value() : ENOTDIR)};
    }
    return std::nullopt;
}

} // namespace

bool canCreateFileIn(const std::filesystem::path& folder)
{
    const std::filesystem::path probe =
        folder / (".kalibet-prueba-" + std::to_string(platform::processId()));
    platform::File file;
    if (file.open(probe, platform::File::Mode::CreateNew) != 0) {
        return false;
    }
    (void)file.close();
    (void)platform::removeFile(probe);
    return true;
}

DataFolderChoice chooseDataFolder(const DataFolderRequest& request, const WritableProbe& canWrite,
                                  bool prepare)
{
    DataFolderChoice choice;
    choice.folders.program = request.programFolder;
    std::error_code ec;
    if (request.option) {
        choice.source = DataFolderSource::Option;
        choice.folders.data = std::filesystem::absolute(*request.option, ec);
        if (ec) {
            choice.folders.data = *request.option;
        }
        const auto status = std::filesystem::status(choice.folders.data, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
            choice.problem = DataFolderProblem{DataFolderError::NotAFolder, choice.folders.data,
                                               "es un archivo, no una carpeta"};
            return choice;
        }
    } else {
        const bool packaged =
            std::filesystem::exists(request.programFolder / kPackageMarkerName, ec);
        if (!packaged && canWrite(request.programFolder)) {
            choice.source = DataFolderSource::Program;
            choice.folders.data = request.programFolder;
            return choice;
        }
        choice.source = DataFolderSource::User;
        choice.folders.data = request.userFolder;
    }
    if (!prepare) {
        return choice;
    }
    if (auto problem = makeFolder(choice.folders.data)) {
        choice.problem = std::move(problem);
        return choice;
    }
    if (!canWrite(choice.folders.data)) {
        choice.problem = DataFolderProblem{DataFolderError::CannotWrite, choice.folders.data,
                                           "no se puede crear ningún archivo en ella"};
    }
    return choice;
}

Message dataFolderMessage(const DataFolderProblem& problem)
{
    const std::string folder = problem.folder.string();
    std::string text;
    switch (problem.error) {
    case DataFolderError::NotAFolder:
        text = "La carpeta de datos indicada, " + folder + ", " + problem.reason + ".";
        break;
    case DataFolderError::CannotCreate:
        text = "No se puede crear la carpeta de datos " + folder + ": " + problem.reason + ".";
        break;
    case DataFolderError::CannotWrite:
        text =
            "No se puede escribir en la carpeta de datos " + folder + ": " + problem.reason + ".";
        break;
    }
    text += " Kalibet guarda allí sus archivos y no puede funcionar sin ella. Compruebe los "
            "permisos o elija otra carpeta con la opción --data-dir.";
    return {text, "Carpeta de datos", Icon::Error};
}

std::string describeSource(DataFolderSource source)
{
    switch (source) {
    case DataFolderSource::Program:
        return "la carpeta del programa, que se puede escribir";
    case DataFolderSource::User:
        return "la carpeta de datos del usuario, porque la del programa no se puede escribir o "
               "es de un paquete del sistema";
    case DataFolderSource::Option:
        return "elegida con --data-dir";
    }
    return {};
}

} // namespace kalibet::session
