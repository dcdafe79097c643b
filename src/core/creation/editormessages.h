#pragma once

#include "session/messages.h"

#include <string>

namespace kalibet::creation {

// The editor's refusals and warnings, as the user reads them.

/// A click after a save found the name empty.
session::Message nameOnlyMessage();
/// A click on a reduced system whose numbers are all chosen.
session::Message reducedFullMessage(int numberCount);
/// A click on a multiple bet that is already stored.
session::Message multipleFullMessage();
/// The simple peña (or the random bet) has reached its maximum of bets.
session::Message maxBetsMessage(int maxBets);
/// The first peña of the file was created after today.
session::Message olderThanFirstPenaMessage();
/// The newest draw is dated after today.
session::Message drawAfterTodayMessage();
/// "Grabar" with an empty name.
session::Message emptyNameMessage();
/// A name longer than the field.
session::Message nameTooLongMessage();
/// The text the name box shows after a name that was too long.
inline constexpr const char* kTooLongName = "AYYYYYY!!";
/// A name with a character the peña file cannot hold.
session::Message nameCharacterMessage(const std::string& character);
/// A reduced system whose table cannot make a peña (`reason` says why).
session::Message unusableTableMessage(const std::string& reason);

// Editing mode.

/// Another bet was asked for while the shown one is incomplete ("Faltan"/"Sobran").
session::Message incompleteBetMessage(int marked, int betSize);
/// "Añadir apuesta" on the last bet a multiple peña allows.
session::Message multipleAddMessage();
/// "Añadir apuesta" while the shown bet is incomplete.
session::Message completeBetMessage(int marked);
/// "Eliminar apuesta" on the only bet, or on a multiple bet.
session::Message lastBetMessage();
/// Closing while the shown bet is incomplete.
session::Message rectifyBetMessage(int marked, int betSize);

/// What a failed write of the peña file shows: "Error de permiso" when the system refused it.
session::Message saveFailedMessage(const storage::IoResult& result);

} // namespace kalibet::creation
