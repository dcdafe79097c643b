#pragma once

#include "printing/ticketlayout.h"
#include "session/messages.h"
#include "storage/ioresult.h"

#include <string>
#include <string_view>

namespace kalibet::storage {
class SettingsFile;
struct SettingsRecord;
} // namespace kalibet::storage

namespace kalibet::printing {

/// The paper the adjustments are checked against while they are typed: A4, portrait.
inline constexpr Point kA4{210, 297};

/// Largest adjustments (X, Y) that keep every mark of an official ticket, the marks below the
/// grid included, on paper of this size.
Point maxOffsets(Point paper);

/// Smallest adjustments (X, Y): X 0, Y the height of the peña's line above the grid, which would
/// otherwise fall above the paper.
Point minOffsets();

/// What a typed adjustment says.
enum class OffsetStatus
{
    Valid,    ///< a number within min..max
    Empty,    ///< nothing but spaces
    TooSmall, ///< a number below min: what is typed may still grow into a valid one
    Invalid   ///< letters, signs, two separators, or a value that would put a mark off the paper
};

struct OffsetInput
{
    OffsetStatus status = OffsetStatus::Invalid;
    float value = 0; ///< when Valid
};

/// Reads an adjustment as typed: decimal digits with a comma or a point as the decimal separator
/// (either is accepted, at most one), spaces at both ends ignored; valid when within minMm..maxMm.
OffsetInput parseOffset(std::string_view text, double maxMm, double minMm = 0);

/// An adjustment as the window shows it: shortest decimal form, decimal comma ("12,5", "0").
std::string offsetText(float value);

/// "EHEHEHH": an adjustment box was left empty.
session::Message blankOffsetMessage();

/// An adjustment box was left with a Y too small for the peña's line to stay on the paper.
session::Message offsetTooSmallMessage();

/// Stores the adjustments: sets printOffset1 and printOffset2 of the settings record the program
/// runs with and writes that whole record to knums.ini at once.
storage::IoResult storeOffsets(storage::SettingsFile& file, storage::SettingsRecord& settings,
                               float offsetX, float offsetY);

} // namespace kalibet::printing
