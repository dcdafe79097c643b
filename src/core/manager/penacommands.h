#pragma once

#include "session/messages.h"
#include "session/session.h"
#include "storage/penarecord.h"

#include <optional>
#include <string>

namespace kalibet::manager {

/// "Seleccione una peña primero..." ("¡Nooooo!"), shown by the three peña commands while no peña
/// is selected.
session::Message noSelectionMessage();

/// The refusal when `selectedPena` is 0 (or names no peña); nothing when a command may run.
std::optional<session::Message> checkSelection(int selectedPena, int penaCount);

/// "Posiblemente el fichero de apuestas está corrupto. Error <n>" ("¡Vaya hombre!"): the peña to
/// show cannot be read.
session::Message corruptPenaFileMessage(int errorNumber);

/// "¿Seguro que quieres eliminar la Peña <name>?" ("Borrar...", Yes/No); the name trimmed.
session::Message deleteQuestion(const std::string& nombre);

/// "Si modifica algún número de esta peña, dejará de ser Reducida..." ("Atención!"), shown before
/// a reduced peña is edited.
session::Message reducedEditWarning();

/// What "Editar Peña" sets before the editor opens on peña `selectedPena`: editingPena 1,
/// editorPrefilled 1, nextPenaRecord = selectedPena, and newPenaType (NumApuestas - 500 for a
/// multiple peña, 0 otherwise). Gives the warning to show first for a reduced peña.
std::optional<session::Message> startEdit(session::Session& session,
                                          const storage::PenaRecord& pena);

/// Deletes peña `selectedPena` (atomic rewrite of the peña file) and resets the selection: the
/// record numbers after it move down, so no stored number may point at the old one.
storage::IoResult deletePena(session::Session& session);

} // namespace kalibet::manager
