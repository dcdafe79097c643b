#pragma once

#include "storage/penarecord.h"

#include <span>
#include <string>

namespace kalibet::storage {

/// The peñas as CSV text in Windows-1252, for a spreadsheet: a header line, then one line per
/// bet: name, play days, kind ("Sencilla", "Reducida", "Múltiple"), the bet's number (1..) and
/// its numbers (six, or the 5..11 numbers of a multiple bet), separated by semicolons, LF line
/// ends. A name holding a semicolon, a quote or a space at either end is written in quotes.
std::string writePenasCsv(std::span<const PenaRecord> penas);

} // namespace kalibet::storage
