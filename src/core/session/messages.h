#pragma once

#include "storage/ioresult.h"

#include <cstdint>
#include <string>

namespace kalibet::session {

/// Icon of a message box.
enum class Icon : std::uint8_t
{
    Information,
    Warning,
    Question,
    Error
};

/// A message box as the user sees it: text, title and icon. The UI shows it; the core says
/// which one.
struct Message
{
    std::string text;
    std::string title;
    Icon icon = Icon::Information;

    friend bool operator==(const Message&, const Message&) = default;
};

/// Error number of a missing file.
inline constexpr int kFileNotFoundError = 53;

/// "¡Vaya hombre!": a file the program needs is missing.
Message missingFileMessage(int errorNumber);
/// The same, followed by the path where the file was looked for.
Message missingFileMessage(int errorNumber, const std::string& lookedAt);

/// "Actualización de datos": a peña file of an older version will be converted.
Message legacyConversionMessage();

/// "Fichero de peñas vacío": the welcome of a first run.
Message welcomeMessage();

/// "Error de permiso": a data file cannot be modified.
Message permissionMessage();

/// "Error de fechas": the newest draw is dated after today.
Message clockMessage();

/// "Error de lectura": the draw archive is damaged and will be emptied.
Message invalidArchiveMessage();

/// "Kalibet ya está abierto": another copy of the program uses the same data folder.
Message alreadyRunningMessage();

/// A write failed for a reason other than permission; `what` says what was being done.
Message writeFailedMessage(const std::string& what, const std::string& reason);

/// The message for a failed change of a data file: "Error de permiso" when the system refused
/// the write, otherwise writeFailedMessage(what, storage::describe(result)). Only for a result
/// that is not ok().
Message storageFailureMessage(const storage::IoResult& result, const std::string& what);

} // namespace kalibet::session
