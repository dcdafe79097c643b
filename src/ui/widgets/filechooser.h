#pragma once

#include <QString>

class QWidget;

namespace kalibet::storage {
class FolderMemory;
}

namespace kalibet::ui {

class Dialogs;

/// The file commands whose chooser opens in the folder it last used, by their keys in
/// kalicarpetas.txt.
namespace filecommand {
inline constexpr const char* kImportDrawsCsv = "importar-sorteos-csv";
inline constexpr const char* kExportDrawsCsv = "exportar-sorteos-csv";
inline constexpr const char* kExportPenasCsv = "exportar-penas-csv";
inline constexpr const char* kExportSummaryCsv = "exportar-resumen-csv";
inline constexpr const char* kImportDrawFile = "importar-archivo-sorteos";
inline constexpr const char* kTicketsPdf = "boletos-pdf";
inline constexpr const char* kPenaReportPdf = "informe-pena-pdf";
inline constexpr const char* kExportMembersCsv = "exportar-socios-csv";
inline constexpr const char* kImportMembersCsv = "importar-socios-csv";
inline constexpr const char* kMembersReportPdf = "estado-socios-pdf";
} // namespace filecommand

/// Where the chooser of `command` opens: the folder it last used, or the user's documents folder
/// (the home folder where there is none) the first time and when that folder is gone.
QString startFolder(const storage::FolderMemory& memory, const char* command);

/// A chooser of a file to open, in the command's folder; the folder of the file chosen is kept
/// for the next time. Empty when cancelled.
QString chooseFileToOpen(Dialogs& dialogs, storage::FolderMemory& memory, QWidget* parent,
                         const char* command, const QString& title, const QString& filter);

/// A chooser of a file to save, in the command's folder and offering `suggestedName` there; the
/// folder of the file chosen is kept for the next time. Empty when cancelled.
QString chooseFileToSave(Dialogs& dialogs, storage::FolderMemory& memory, QWidget* parent,
                         const char* command, const QString& title, const QString& filter,
                         const QString& suggestedName = {});

/// A file name made of a text the user typed (a peña's name): the characters a file name cannot
/// hold on Linux or Windows, and a leading dot, become "_"; the spaces around are cut.
QString safeFileName(const QString& text);

} // namespace kalibet::ui
