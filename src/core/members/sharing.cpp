#include "members/sharing.h"

#include <algorithm>
#include <numeric>

namespace kalibet::members {

std::vector<std::int64_t> shareCents(std::int64_t total, std::vector<Holder>& holders,
                                     std::span<const std::size_t> active)
{
    std::vector<std::int64_t> parts(active.size(), 0);
    std::int64_t shares = 0;
    for (const std::size_t i : active) {
        shares += std::max<std::int64_t>(holders[i].shares, 0);
    }
    if (active.empty() || shares <= 0 || total == 0) {
        return parts;
    }
    // A negative whole is shared as its opposite: the same cents, the other way.
    const std::int64_t sign = total < 0 ? -1 : 1;
    const std::int64_t whole = total * sign;
    // The exact part of each is whole x shares / all shares: its whole cents and the fraction of
    // a cent left, in kCarryUnit.
    std::vector<std::int64_t> fraction(active.size(), 0);
    std::int64_t given = 0;
    for (std::size_t k = 0; k < active.size(); ++k) {
        const std::int64_t s = std::max<std::int64_t>(holders[active[k]].shares, 0);
        // whole x s / shares without overflow: whole = q x shares + r.
        const std::int64_t q = whole / shares;
        const std::int64_t r = whole % shares;
        const std::int64_t product = r * s; // below shares x s
        parts[k] = q * s + product / shares;
        fraction[k] = (product % shares) * kCarryUnit / shares;
        given += parts[k];
    }
    const std::int64_t left = whole - given;
    std::vector<std::size_t> order(active.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The claim on a leftover cent: the fraction of this time less what he was given above his
    // exact parts before (for a negative whole, the carry counts the other way).
    const auto claim = [&](std::size_t k) { return fraction[k] - sign * holders[active[k]].carry; };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Holder& ha = holders[active[a]];
        const Holder& hb = holders[active[b]];
        if (claim(a) != claim(b)) {
            return claim(a) > claim(b);
        }
        if (ha.shares != hb.shares) {
            return ha.shares > hb.shares;
        }
        if (ha.joined != hb.joined) {
            return ha.joined < hb.joined;
        }
        if (ha.name != hb.name) {
            return ha.name < hb.name;
        }
        return ha.id < hb.id;
    });
    std::vector<bool> took(active.size(), false);
    for (std::int64_t n = 0; n < left && n < static_cast<std::int64_t>(order.size()); ++n) {
        took[order[static_cast<std::size_t>(n)]] = true;
    }
    for (std::size_t k = 0; k < active.size(); ++k) {
        // Given above the exact part: the leftover cent taken, less the fraction of a cent.
        const std::int64_t over = (took[k] ? kCarryUnit : 0) - fraction[k];
        holders[active[k]].carry += sign * over;
        parts[k] = sign * (parts[k] + (took[k] ? 1 : 0));
    }
    return parts;
}

} // namespace kalibet::members
