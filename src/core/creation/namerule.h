#pragma once

#include "session/messages.h"

#include <optional>
#include <string>
#include <string_view>

namespace kalibet::creation {

/// Longest name a peña holds, in characters.
inline constexpr std::size_t kNameLength = 20;

/// The name in upper case, letter by letter, for every letter Windows-1252 holds (ñ gives Ñ, é
/// gives É, œ gives Œ); other characters are left as they are.
std::string upperName(std::string_view utf8);

/// The first character of the text that the peña file cannot hold: one outside Windows-1252, a
/// control character, or a malformed UTF-8 sequence. Empty when the whole text can be stored.
std::string firstUnstorableCharacter(std::string_view utf8);

/// The outcome of one change of the name box.
struct NameEdit
{
    /// What the box holds afterwards.
    std::string text;
    /// What to show the user, if anything.
    std::optional<session::Message> message;
    /// False when the typed text was refused and the box went back to the previous text.
    bool accepted = true;
};

/// The name box's rule for `typed` replacing `previous`: it is turned to upper case; a character
/// the peña file cannot hold is refused with a message and the box keeps `previous`; a text of
/// more than 20 characters is replaced by "AYYYYYY!!", with the message that says why.
NameEdit editName(std::string_view previous, std::string_view typed);

} // namespace kalibet::creation
