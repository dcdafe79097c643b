/*
 * Supplies the messages and session changes behind the commands on the selected peña. Positions
 * count from 1, and 0 means no selection. checkSelection comes first, because startEdit and
 * deletePena use session.selectedPena without checking it.
 */
#include "manager/penacommands.h"

#include "domain/rules.h"

namespace kalibet::manager {

session::Message noSelectionMessage()
{
    return {"Seleccione una peña primero...", "¡Nooooo!", session::Icon::Information};
}

std::optional<session::Message> checkSelection(int selectedPena, int penaCount)
{
    if (selectedPena < 1 || selectedPena > penaCount) {
        return noSelectionMessage();
    }
    return std::nullopt;
}

session::Message corruptPenaFileMessage(int errorNumber)
{
    return {"Posiblemente el fichero de apuestas está corrupto. Error " +
                std::to_string(errorNumber),
            "¡Vaya hombre!", session::Icon::Warning};
}

session::Message deleteQuestion(const std::string& nombre)
{
    return {"¿Seguro que quieres eliminar la Peña " + std::string(domain::trimSpaces(nombre)) + "?",
            "Borrar...", session::Icon::Question};
}

session::Message reducedEditWarning()
{
    return {"Si modifica algún número de esta peña, dejará de ser Reducida y pasará a ser de "
            "apuestas sencillas.",
            "Atención!", session::Icon::Information};
}

std::optional<session::Message> startEdit(session::Session& session,
                                          const storage::PenaRecord& pena)
{
    session.editingPena = 1;
    session.editorPrefilled = 1;
    session.nextPenaRecord = session.selectedPena;
    // The type is the code's place in the multiple range: 503 gives 3.
    session.newPenaType = pena.isMultiple() ? pena.NumApuestas - 500 : 0;
    if (pena.isReduced()) {
        return reducedEditWarning();
    }
    return std::nullopt;
}

storage::IoResult deletePena(session::Session& session)
{
    const int position = session.selectedPena;
    // The history in step with the file before the record numbers move.
    (void)session.moneyBook();
    // The history and the selection change only after the file rewrite succeeds; on failure the
    // peña is still there and stays selected.
    const storage::IoResult result = session.penas().deletePena(position);
    if (result.ok()) {
        // Uses the position saved above, the number the peña had before the later records moved
        // down.
        session.penaDeleted(position);
        session.selectedPena = 0;
    }
    return result;
}

} // namespace kalibet::manager
