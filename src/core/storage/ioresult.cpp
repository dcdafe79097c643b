#include "storage/ioresult.h"

#include <cerrno>
#include <cstring>

namespace kalibet::storage {

IoResult IoResult::fromErrno(int err)
{
    switch (err) {
    case 0:
        return {};
    case EACCES:
    case EPERM:
    case EROFS:
        return {IoError::PermissionDenied, err};
    case ENOENT:
        return {IoError::NotFound, err};
    default:
        return {IoError::Failed, err};
    }
}

std::string describe(const IoResult& result)
{
    switch (result.error) {
    case IoError::None:
        return "Correcto.";
    case IoError::PermissionDenied:
        return "No hay permiso para escribir en la carpeta del programa.";
    case IoError::NotFound:
        return "No se encuentra el archivo.";
    case IoError::Failed:
        break;
    }
    return std::string("Error de disco: ") + std::strerror(result.systemError) + ".";
}

} // namespace kalibet::storage
