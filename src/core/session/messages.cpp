#include "session/messages.h"

namespace kalibet::session {

Message missingFileMessage(int errorNumber)
{
    return {"No se encuentra un archivo necesario para el funcionamiento del programa. "
            "Reinstale el programa. Error " +
                std::to_string(errorNumber),
            "¡Vaya hombre!", Icon::Warning};
}

Message missingFileMessage(int errorNumber, const std::string& lookedAt)
{
    Message m = missingFileMessage(errorNumber);
    m.text += "\r\n\r\nSe buscó en " + lookedAt;
    return m;
}

Message legacyConversionMessage()
{
    return {"Se ha encontrado un archivo de apuestas perteneciente a una versión anterior del "
            "programa y se va a convertir el fichero a la versión actual.",
            "Actualización de datos", Icon::Information};
}

Message welcomeMessage()
{
    return {"Bienvenido a Kalibet. Vaya a la pestaña 'Crear Combinación' y cree una peña. "
            "Podrás comprobar tus resultados a partir de hoy. Instrucciones disponibles en "
            "nuestra web, en la sección 'Tutorial' o en el programa, en el menú 'Ayuda'.",
            "Fichero de peñas vacío", Icon::Information};
}

Message permissionMessage()
{
    return {"Para modificar el archivo necesita permiso de Administrador.\r\n"
            "Cierre el programa y ejecútelo en modo Administrador y repita la operación.\r\n"
            "(Encima del icono, botón derecho y elija \"Ejecutar como administrador\")",
            "Error de permiso", Icon::Warning};
}

Message clockMessage()
{
    return {"La fecha de tu ordenador parece incorrecta. Existen sorteos en la base de datos con "
            "fechas porsteriores a la actual. Comprueba la fecha de tu ordenador.",
            "Error de fechas", Icon::Information};
}

Message invalidArchiveMessage()
{
    return {"Archivo de números ganadores no válido. ¡Se perderán los sorteos grabados!.",
            "Error de lectura", Icon::Warning};
}

Message alreadyRunningMessage()
{
    return {"Kalibet ya está abierto con esta carpeta de datos. Cierre la otra ventana de "
            "Kalibet antes de abrir el programa otra vez.",
            "Kalibet ya está abierto", Icon::Warning};
}

Message writeFailedMessage(const std::string& what, const std::string& reason)
{
    return {"No se ha podido " + what + ". " + reason, "Error de escritura", Icon::Warning};
}

Message storageFailureMessage(const storage::IoResult& result, const std::string& what)
{
    if (result.error == storage::IoError::PermissionDenied) {
        return permissionMessage();
    }
    return writeFailedMessage(what, storage::describe(result));
}

} // namespace kalibet::session
