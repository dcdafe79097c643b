#pragma once

#include "domain/calendar.h"
#include "session/messages.h"
#include "stats/selectdraws.h"
#include "storage/drawarchive.h"
#include "storage/penafile.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::results {

/// What a command on the draw archive asks the window to show and refresh.
struct CommandOutcome
{
    /// Message boxes, in order.
    std::vector<session::Message> messages;
    /// false: the command ends here (a failure); later questions are not asked.
    bool carryOn = true;
    /// Run the count refresh and the draw status refresh.
    bool drawStatus = false;
    /// Run the views refresh (escruta, then selectDraws from date 0).
    bool viewsRefresh = false;
    /// Set the draw-count slider HScroll1 to this.
    std::optional<int> slider;
    /// Empty the multiple-bet scrutiny list ListView4.
    bool clearMultipleList = false;
};

// Import of a whole draw file (Command8, "Añadir todos los sorteos").

/// The file-open dialog of the import: only files named kalinume.dat are offered.
struct ImportDialog
{
    std::string title = "Seleccione el archivo KALINUME.DAT";
    std::string filterName = "Archivos de sorteos";
    std::string fileName = "kalinume.dat";
};

/// Asked (Yes/No) when no file was chosen; on Yes the window opens shopAddress().
session::Message noFileChosenQuestion();

/// The maker's shop page: "http://" + trimmed webAddress + the shop path.
std::string shopAddress(std::string_view webAddress);

/// Imports the chosen file: tests it, and when accepted backs kalinume.dat up to kalinume.bak and
/// puts the file in its place, then asks for the count, draw status and views refreshes. A rejected
/// file changes nothing. A step that fails ends with the "... Error <n>" message (a failed
/// replacement never reports success).
CommandOutcome importDrawFile(storage::DrawArchive& archive, const std::filesystem::path& chosen);

/// The error number shown for a failed file operation (53 not found, 70 permission, 75 other).
int errorNumber(const storage::IoResult& result);

// Deletion of all draws (Command5) and of one draw (a row click on ListView3).

/// Holds deleteDrawMode: a row click offers the deletion of its draw only once "Borrar todos los
/// sorteos" has been used in this run, whatever was answered then.
class DrawCommands
{
public:
    /// Command5: turns deleteDrawMode on and gives the first question.
    session::Message startDeleteAll();
    bool deleteDrawMode() const { return m_deleteDrawMode; }
    /// The question for a row click, or nothing when deletion is not offered.
    std::optional<session::Message> rowClicked() const;

private:
    bool m_deleteDrawMode = false;
};

/// "¿Seguro que quieres borrar todos los sorteos?" ("Borrar...", Yes/No).
session::Message deleteAllQuestion();
/// "¿Quiere borrar también los aciertos de las peñas?. ..." ("Borrar...", Yes/No); asked whatever
/// the answer to the first question, unless the deletion failed.
session::Message resetPenasQuestion();
/// "¿Seguro que quieres eliminar este sorteo?" ("Borrar...", Yes/No).
session::Message deleteOneQuestion();

/// Yes to the first question: empties the archive; then draw status and views refresh.
CommandOutcome deleteAllDraws(storage::DrawArchive& archive);

/// Yes to the second question: every peña's prize counters and Dia2 go to 0 and its creation date
/// Dia1 to today (the file is rewritten whole at once); then the slider goes to 1, ListView4 is
/// emptied and the draw status refresh runs.
CommandOutcome resetPenas(storage::PenaFile& penas, domain::DayCount today);

/// Yes to the row question: deletes the draw of rows[rowIndex], removes that row and moves the
/// positions of the rows of newer draws down by one; then count refresh and draw status refresh
/// (the rest of the list is not rebuilt).
CommandOutcome deleteOneDraw(storage::DrawArchive& archive, std::vector<stats::DrawListRow>& rows,
                             std::size_t rowIndex);

} // namespace kalibet::results
