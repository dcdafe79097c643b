/*
 * Works out the money of each peña and lays the results out as a semicolon-separated summary. Both
 * moneyOfPenas overloads price the draws once, then walk every peña over them, one with a fixed
 * price per bet and the other with each peña's timeline and the prices over time. Their results
 * keep the order of `penas`, and writeSummaryCsv relies on that to pair records with money by
 * index.
 */
#include "money/summarycsv.h"

#include "domain/calendar.h"
#include "domain/csvtext.h"
#include "domain/rules.h"
#include "domain/text1252.h"

#include <cstdio>

namespace kalibet::money {

namespace {

std::string dateText(domain::DayCount date)
{
    const domain::CivilDate c = domain::civilFromDayCount(date);
    char text[16];
    // The remainders cap the digits so that the text fits the buffer: day 7, month 3, year 2024
    // gives "07/03/2024", 10 characters and the terminator.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", c.day % 100, c.month % 100, c.year % 10000);
    return text;
}

} // namespace

std::vector<PenaMoney> moneyOfPenas(std::span<const storage::PenaRecord> penas,
                                    std::span<const storage::DrawRecord> draws,
                                    const AmountsByDate& amounts, double pricePerBet)
{
    const PricedDraws priced(draws, amounts);
    const std::int64_t price = priceCents(pricePerBet);
    std::vector<PenaMoney> out;
    out.reserve(penas.size());
    for (const storage::PenaRecord& p : penas) {
        out.push_back(moneyWalk(priced, p, price));
    }
    return out;
}

std::vector<PenaMoney> moneyOfPenas(std::span<const storage::PenaRecord> penas,
                                    std::span<const PenaTimeline> timelines,
                                    std::span<const storage::DrawRecord> draws,
                                    const AmountsByDate& amounts, const PriceTimeline& prices)
{
    const PricedDraws priced(draws, amounts);
    std::vector<PenaMoney> out;
    out.reserve(penas.size());
    // Stands in for a missing timeline. Being a named const object, it lets the conditional below
    // pick a reference without copying a timeline.
    const PenaTimeline none;
    for (std::size_t i = 0; i < penas.size(); ++i) {
        out.push_back(
            moneyWalk(priced, penas[i], i < timelines.size() ? timelines[i] : none, prices));
    }
    return out;
}

std::string writeSummaryCsv(std::span<const storage::PenaRecord> penas,
                            std::span<const PenaMoney> money)
{
    std::string utf8(kSummaryCsvHeader);
    utf8 += '\n';
    // The shorter span ends the rows, so a peña without a money entry gets no line.
    for (std::size_t i = 0; i < penas.size() && i < money.size(); ++i) {
        const storage::PenaRecord& p = penas[i];
        const PenaMoney& m = money[i];
        // The hits of the same draws as the euros won: one row never reads a prize without a hit.
        const auto counter = [&m](std::size_t index) {
            return std::to_string(m.pricedBets[index]);
        };
        // Quoting comes last, so that it judges the text as cleaned and trimmed.
        utf8 += domain::csvField(domain::trimSpaces(domain::withoutControls(p.Nombre)));
        utf8 += ';';
        // Multiple is tested first: a peña that answers yes to both is written as "Múltiple".
        utf8 += p.isMultiple() ? "Múltiple" : p.isReduced() ? "Reducida" : "Sencilla";
        utf8 += ';' + std::to_string(domain::equivalentBets(p.NumApuestas));
        utf8 += ';' + domain::csvField(domain::trimSpaces(domain::withoutControls(p.Diasajugar)));
        utf8 += ';' + dateText(p.Dia1);
        utf8 += ';' + std::to_string(m.drawsPlayed);
        // The order is the header's, not the index's: slot 7 holds the 5 + C bets and goes between
        // 5 and 6.
        utf8 += ';' + counter(3) + ';' + counter(4) + ';' + counter(5) + ';' + counter(7) + ';' +
                counter(6);
        utf8 += ';' + eurosText(m.wonCents) + ';' + eurosText(m.spentCents) + ';' +
                eurosText(m.balanceCents());
        utf8 += ';' + std::to_string(m.drawsWithoutAmount);
        utf8 += ';' + std::to_string(m.pendingCount());
        utf8 += ';' + eurosText(m.netCents);
        utf8 += '\n';
    }
    // Converted once at the end, because the header and the kind names are UTF-8 literals too.
    return domain::toWindows1252(utf8);
}

} // namespace kalibet::money
