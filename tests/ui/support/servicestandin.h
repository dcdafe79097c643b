#pragma once

#include "domain/calendar.h"
#include "serviceanswers.h"
#include "storage/drawrecord.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The results service as the window tests' stand-in server gives it, in the shapes of
// tests/httpserver/serviceanswers.h.
namespace kalibet::testing {

/// How the stand-in lists draws.
struct ServiceListing
{
    /// The path of every draw's official document on the operator's host.
    std::string documentPath = "/f/loterias/documentos/acta.pdf";
    /// As real answers come: keys in alphabetical order, indented, text raw.
    AnswerStyle style{.alphabetical = true, .indented = true};
    /// When set, that day's draw listed on top as not held yet, as the service lists the day's
    /// draw before it is drawn.
    std::optional<domain::DayCount> notHeldYet;
};

/// Real answers' listing with every document at `documentPath`, and with non-ASCII text as \u
/// escapes and "/" as "\/" when `escaped`.
ServiceListing documentsAt(std::string documentPath, bool escaped = false);

/// The draws of the archive (oldest first) as the service lists them, oldest first: each
/// scrutinized with the fixture's prizes (realanswers.h), and the newest listed draw without a
/// winner of the first category while each older one has one, paid more the older it is (so a
/// test can tell which draw's breakdown it read); then the draw not held yet when asked for.
std::vector<ServiceDrawFixture> serviceDraws(const std::vector<storage::DrawRecord>& draws,
                                             const ServiceListing& listing = {});

/// The service's answer for these draws (oldest first), newest first.
std::string serviceAnswer(const std::vector<storage::DrawRecord>& draws,
                          const ServiceListing& listing = {});

/// The service's answer for these listed draws (oldest first), newest first.
std::string serviceAnswer(std::span<const ServiceDrawFixture> oldestFirst,
                          const AnswerStyle& style = ServiceListing{}.style);

} // namespace kalibet::testing
