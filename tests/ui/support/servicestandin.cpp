/*
 * Turns draws of the archive into the text of a service answer in two steps: serviceDraws fills
 * one fixture a draw, still oldest first, and serviceAnswer reverses the list and hands it to
 * serviceAnswerText. The draw not held yet goes in last, so the reversal puts it on top.
 */
#include "servicestandin.h"

#include "realanswers.h"

#include <cstdio>
#include <utility>

namespace kalibet::testing {

ServiceListing documentsAt(std::string documentPath, bool escaped)
{
    ServiceListing listing;
    listing.documentPath = std::move(documentPath);
    listing.style.escaped = escaped;
    return listing;
}

std::vector<ServiceDrawFixture> serviceDraws(const std::vector<storage::DrawRecord>& draws,
                                             const ServiceListing& listing)
{
    std::vector<ServiceDrawFixture> out = fixturesOf(draws);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ServiceDrawFixture& d = out[i];
        d.documentPath = listing.documentPath;
        const std::size_t older = out.size() - 1 - i; // 0 for the newest
        if (older > 0) {
            d.ganadores[0] = "1";
            char premio[24];
            // The amount grows by one a draw back in time: the newest keeps the fixture's own, the
            // one before it gets "2008991,62", the next "2008992,62".
            std::snprintf(premio, sizeof premio, "%d,62", 2008990 + static_cast<int>(older));
            d.premios[0] = premio;
        }
    }
    if (listing.notHeldYet) {
        storage::DrawRecord day;
        day.drawDate = *listing.notHeldYet;
        out.push_back(fixtureOf(day, ServiceDrawFixture::State::NotHeld));
        // Its entry names no document, whatever path the listing gives the others.
        out.back().documentPath.clear();
    }
    return out;
}

std::string serviceAnswer(const std::vector<storage::DrawRecord>& draws,
                          const ServiceListing& listing)
{
    return serviceAnswer(serviceDraws(draws, listing), listing.style);
}

std::string serviceAnswer(std::span<const ServiceDrawFixture> oldestFirst, const AnswerStyle& style)
{
    std::vector<ServiceDrawFixture> newestFirst(oldestFirst.rbegin(), oldestFirst.rend());
    return serviceAnswerText(newestFirst, style);
}

} // namespace kalibet::testing
