#pragma once

#include "domain/calendar.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Sharing whole cents among members in proportion to their shares, so that the parts add up to
// the whole exactly and nobody is favoured over time.
namespace kalibet::members {

/// Billionths of a cent: the unit of what each holder was given above his exact part so far.
inline constexpr std::int64_t kCarryUnit = 1'000'000'000;

/// One who takes a part.
struct Holder
{
    std::int64_t shares = 1;
    domain::DayCount joined = 0;
    std::string name;
    std::int64_t id = 0;
    /// What he was given above his exact parts so far (below when negative), in kCarryUnit.
    std::int64_t carry = 0;
};

/// Shares `total` cents among the holders at `active` (indices into `holders`) in proportion to
/// their shares and returns their parts, in the order of `active`; the parts add up to `total`.
///
/// Each takes the whole cents of his exact part; the cents left over (fewer than the holders) go
/// one each to those whose exact part has the largest fraction of a cent once what they were
/// given above or below their exact parts in the earlier calls is counted (their carry): so a
/// holder who took a leftover cent gives way to the others next time: over many calls among the
/// same holders nobody drifts a cent away from the sum of his exact parts (nor two cents while
/// holders come and go, since what one carried when he left goes with him). Equal claims go to the
/// holder with most shares, then the one who joined first, then by name, then by id. The carries
/// are updated.
std::vector<std::int64_t> shareCents(std::int64_t total, std::vector<Holder>& holders,
                                     std::span<const std::size_t> active);

} // namespace kalibet::members
