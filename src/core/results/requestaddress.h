#pragma once

#include "addresses.h"
#include "domain/calendar.h"

#include <string>
#include <string_view>

namespace kalibet::results {

/// How many days back the online update asks for.
inline constexpr int kDaysAsked = 50;

/// A date as the results service wants it: year, month and day run together ("20250120").
std::string serviceDate(domain::DayCount day);

/// Address of the request for the BonoLoto draws from `today` - 50 days to `today`:
/// host + "/servicios/buscadorSorteos?game_id=BONO&celebrados=true&fechaInicioInclusiva=...
/// &fechaFinInclusiva=...". The host (scheme and name, no trailing slash) is a parameter so
/// tests can point it at 127.0.0.1.
std::string requestAddress(domain::DayCount today,
                           std::string_view host = addresses::kOperatorHost);

} // namespace kalibet::results
