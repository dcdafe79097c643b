#pragma once

#include "addresses.h"
#include "domain/calendar.h"

#include <string>
#include <string_view>
#include <vector>

namespace kalibet::results {

/// How many days back the online update asks for.
inline constexpr int kDaysAsked = 50;
/// The longest span, in days, of each earlier request that fills an archive further behind.
inline constexpr int kDaysPerCatchUpRequest = 50;

/// A date as the results service wants it: year, month and day run together ("20250120").
std::string serviceDate(domain::DayCount day);

/// Address of the request for the BonoLoto draws from `today` - 50 days to `today`:
/// host + "/servicios/buscadorSorteos?game_id=BONO&celebrados=true&fechaInicioInclusiva=...
/// &fechaFinInclusiva=...". The host (scheme and name, no trailing slash) is a parameter so
/// tests can point it at 127.0.0.1.
std::string requestAddress(domain::DayCount today,
                           std::string_view host = addresses::kOperatorHost);

/// The days one request asks the service for, both included.
struct RequestSpan
{
    domain::DayCount first = 0;
    domain::DayCount last = 0;

    friend bool operator==(const RequestSpan&, const RequestSpan&) = default;
};

/// Address of the request for the draws from `span.first` to `span.last`.
std::string requestAddress(RequestSpan span, std::string_view host = addresses::kOperatorHost);

/// The requests of one online update, oldest first. The last one is always the usual request,
/// `today` - 50 to `today`. When the archive's newest draw (`newestDate`, 0 for an empty archive)
/// lies before the day before that request's first day, the days in between come first, in spans
/// of at most 50 days starting the day after the newest draw, so the archive ends with no gap.
/// An empty archive gets the usual request only.
std::vector<RequestSpan> requestSpans(domain::DayCount newestDate, domain::DayCount today);

} // namespace kalibet::results
