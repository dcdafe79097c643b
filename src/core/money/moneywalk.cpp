/*
 * Works out what a peña won and spent by replaying the draws it took part in, in integer cents.
 * The draws are prepared once as PricedDraws and shared by the walks; each walk then prepares the
 * versions of its peña, picks for each draw the version and price in force, counts winning bets by
 * category and multiplies them by the draw's amounts. Draws without amounts still cost money, but
 * their winning bets go to the pending figures instead of the won ones. Totals over several peñas
 * and the short texts about missing amounts are built from those results.
 */
#include "money/moneywalk.h"

#include "domain/rules.h"
#include "scrutiny/breakdown.h"
#include "scrutiny/hitcount.h"
#include "scrutiny/rowformatter.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kalibet::money {

namespace {

// The Premios slots in use; 0 to 2 of the eight-slot arrays stay zero. Slot order is not prize
// order: 7 (5 + C) ranks between 5 and 6.
constexpr std::array<int, 5> kPremiosIndexes = {3, 4, 5, 6, 7};

} // namespace

PricedDraws::PricedDraws(std::span<const storage::DrawRecord> draws, const AmountsByDate& amounts)
{
    m_draws.reserve(draws.size());
    for (const storage::DrawRecord& d : draws) {
        Draw p;
        p.date = d.drawDate;
        p.winning = scrutiny::winningMask(d);
        p.complBit = scrutiny::numberBit(d.complementario());
        p.weekday = static_cast<std::int8_t>(domain::weekdayNumber(d.drawDate));
        p.moment = drawMoment(d.drawDate);
        // Points into the caller's span, so the draw records must outlive this PricedDraws and
        // stay where they are.
        p.record = &d;
        // A draw without an entry keeps priced false and zero cents, which the walk reads as
        // amounts still missing, not as prizes of nothing.
        if (const auto it = amounts.find(d.drawDate); it != amounts.end()) {
            p.priced = true;
            for (const int index : kPremiosIndexes) {
                p.centsByPremios[static_cast<std::size_t>(index)] =
                    it->second.of(*categoryOfPremios(index));
            }
        }
        m_draws.push_back(p);
    }
}

std::int64_t priceCents(double pricePerBet)
{
    // NaN, infinite, zero and negative prices all count as free bets.
    if (!std::isfinite(pricePerBet) || pricePerBet <= 0) {
        return 0;
    }
    // Rounds instead of truncating, since 0.29 * 100 is slightly below 29 in floating point and
    // would lose a cent. The cap of 1e9 euros keeps the result well inside 64 bits.
    return std::llround(std::min(pricePerBet, 1e9) * 100);
}

namespace {

/// What one version of a peña plays, worked out once per walk.
struct VersionPrep
{
    Moment since = 0;
    int day = -1; ///< -1: plays no day
    bool multiple = false;
    int code = 0;
    int numbers = 0;
    int betCount = 0;
    bool regular = false;
    std::int64_t equivalent = 0;
    // The walk reads the bets through this pointer when masks cannot be used, so the record must
    // outlive the VersionPrep.
    storage::PenaRecord const* record = nullptr;
    std::array<std::uint64_t, domain::kMaxBetsPerPena> masks{};
};

void prepare(VersionPrep& v, const storage::PenaRecord& pena)
{
    v.record = &pena;
    v.day = scrutiny::playDay(pena.Diasajugar);
    // A NumApuestas above 500 is a code for a multiple bet rather than a count of bets.
    v.multiple = pena.NumApuestas > 500;
    v.code = pena.NumApuestas;
    v.numbers = domain::multipleNumberCount(v.code);
    if (v.multiple && v.numbers == 0) {
        // With no play day the walk skips every draw, so nothing is spent either.
        v.day = -1; // an unknown code has no bets
    }
    // The clamp keeps a damaged count from indexing past the bets and masks. A multiple is a
    // single combination, stored in Apuestas[0].
    v.betCount = v.multiple ? 1 : std::clamp<int>(pena.NumApuestas, 0, domain::kMaxBetsPerPena);
    v.equivalent = domain::equivalentBets(v.code);
    // Bit masks of the bets, as the scrutiny counts them; a bet that is not six different
    // numbers of 1..49 is compared entry by entry instead.
    v.regular = !v.multiple;
    for (int b = 0; b < v.betCount && !v.multiple; ++b) {
        std::uint64_t m = 0;
        for (std::size_t e = 0; e < 6; ++e) {
            const int n = pena.Apuestas[static_cast<std::size_t>(b)][e];
            v.regular = v.regular && n >= domain::kLowestNumber && n <= domain::kHighestNumber;
            m |= scrutiny::numberBit(n);
        }
        // A repeated number sets the same bit twice: 5, 5, 12, 20, 31, 44 leaves only five bits.
        // One such bet clears regular for the whole version, and all its bets then take the slower
        // comparison.
        v.regular = v.regular && std::popcount(m) == 6;
        v.masks[static_cast<std::size_t>(b)] = m;
    }
}

} // namespace

std::int64_t PenaMoney::pendingCount() const
{
    std::int64_t n = 0;
    for (const int index : kPremiosIndexes) {
        n += pendingBets[static_cast<std::size_t>(index)];
    }
    return n;
}

std::int64_t netPrizeCents(std::int64_t centsPerBet)
{
    if (centsPerBet <= kTaxFreeCents) {
        return centsPerBet;
    }
    // Adding 50 before dividing by 100 rounds half a cent up. For a prize of 5,000,000 cents the
    // excess is 1,000,000, the tax 200,000 and the net 4,800,000; an excess of 3 cents gives 110 /
    // 100, a tax of 1 cent.
    const std::int64_t tax = ((centsPerBet - kTaxFreeCents) * kTaxPercent + 50) / 100;
    return centsPerBet - tax;
}

PenaMoney moneyWalk(const PricedDraws& draws, const storage::PenaRecord& pena,
                    std::int64_t priceCentsPerBet, bool withSeries, bool withDraws)
{
    // With no price changes, every draw is charged at first.
    PriceTimeline price;
    price.first = priceCentsPerBet;
    return moneyWalk(draws, pena, PenaTimeline{}, price, withSeries, withDraws);
}

PenaMoney moneyWalk(const PricedDraws& draws, const storage::PenaRecord& pena,
                    const PenaTimeline& timeline, const PriceTimeline& prices, bool withSeries,
                    bool withDraws)
{
    PenaMoney money;
    // The records of each version live as long as the walk.
    std::vector<storage::PenaRecord> records;
    std::vector<VersionPrep> versions;
    // Without a history the current record serves for all draws; since is then never consulted, as
    // versionAt returns a lone version directly.
    if (timeline.versions.empty()) {
        versions.resize(1);
        prepare(versions[0], pena);
    } else {
        records.reserve(timeline.versions.size());
        for (const PlayVersion& v : timeline.versions) {
            records.push_back(withPlay(pena, v));
        }
        versions.resize(records.size());
        // A second pass, because prepare keeps a pointer to each record and records must have
        // stopped growing by then.
        for (std::size_t i = 0; i < records.size(); ++i) {
            prepare(versions[i], records[i]);
            versions[i].since = timeline.versions[i].since;
        }
    }
    std::array<std::uint8_t, domain::kMaxBetsPerPena> winnerIndex{};
    std::array<std::uint8_t, domain::kMaxBetsPerPena> winnerHits{};

    const std::span<const PricedDraws::Draw> all = draws.draws();
    if (withSeries) {
        // Only an estimate: a peña playing one weekday meets about one draw in seven if draws fall
        // daily.
        money.series.reserve(versions[0].day == 0 ? all.size() : all.size() / 7 + 1);
    }
    // Cursors over the versions and the prices: the draws come oldest first, so each moves
    // forward only (a draw out of order looks it up again).
    std::size_t vi = 0;
    std::size_t pi = 0;
    // Returns the last version whose since is not after the moment, so versions must be in
    // ascending order. With versions since 10 and 20, a draw at 19.5 gets the first and one at 20
    // the second. A draw before 10 also gets the first, as there is nothing earlier.
    const auto versionAt = [&](Moment m) -> const VersionPrep& {
        if (versions.size() == 1) {
            return versions[0];
        }
        if (m < versions[vi].since) {
            vi = 0;
        }
        while (vi + 1 < versions.size() && versions[vi + 1].since <= m) {
            ++vi;
        }
        return versions[vi];
    };
    // pi is the number of changes already in force, so the current price is at pi - 1, and 0 means
    // first still applies. With first 100 and a change to 150 since 20, a draw at 19 costs 100 and
    // one at 20 costs 150.
    const auto priceAt = [&](Moment m) -> std::int64_t {
        const std::vector<PriceChange>& c = prices.changes;
        if (c.empty()) {
            return prices.first;
        }
        if (pi > 0 && m < c[pi - 1].since) {
            pi = 0;
        }
        while (pi < c.size() && c[pi].since <= m) {
            ++pi;
        }
        return pi == 0 ? prices.first : c[pi - 1].cents;
    };
    std::array<std::int64_t, 8> bets{};
    for (const PricedDraws::Draw& d : all) {
        if (d.date < pena.Dia1) {
            continue;
        }
        const VersionPrep& v = versionAt(d.moment);
        // Day 0 plays every draw; otherwise the weekday must match. The day comes from the version
        // in force, so a change of play days does not affect earlier draws.
        if (v.day < 0 || (v.day != 0 && d.weekday != v.day)) {
            continue;
        }
        ++money.drawsPlayed;
        // Charged before looking at amounts: a draw played costs the same whether it is priced or
        // not.
        const std::int64_t spent = v.equivalent * priceAt(d.moment);
        money.spentCents += spent;
        // The array is reused between draws, so the counts of the previous one must be cleared.
        bets.fill(0);
        if (v.multiple) {
            const scrutiny::BetHits h =
                scrutiny::betHits(v.record->Apuestas[0].data(), v.numbers, *d.record);
            if (scrutiny::multipleHasPrize(v.code, h.hits)) {
                // The lines desglose adds to the counters, category by category.
                for (const scrutiny::BreakdownLine& line :
                     scrutiny::breakdownLines(v.code, h.hits, h.complementario)) {
                    bets[static_cast<std::size_t>(domain::premiosIndex(line.prize))] += line.amount;
                }
            }
        } else if (v.regular) {
            // Fills winnerIndex and winnerHits side by side and returns how many entries are
            // valid; anything beyond that is left from earlier draws.
            const int found = scrutiny::findWinners(v.masks.data(), v.betCount, d.winning,
                                                    winnerIndex.data(), winnerHits.data());
            for (int i = 0; i < found; ++i) {
                const auto b = winnerIndex[static_cast<std::size_t>(i)];
                const int hits = winnerHits[static_cast<std::size_t>(i)];
                // The complementario matters only with five hits, where it moves the bet from slot
                // 5 to slot 7.
                const bool compl5 = hits == 5 && (v.masks[b] & d.complBit) != 0;
                ++bets[static_cast<std::size_t>(
                    domain::premiosIndex(domain::prizeClass(hits, compl5)))];
            }
        } else {
            for (int b = 0; b < v.betCount; ++b) {
                const scrutiny::BetHits h = scrutiny::betHits(
                    v.record->Apuestas[static_cast<std::size_t>(b)].data(), 6, *d.record);
                // Fewer than three hits win nothing, so such a bet must not reach a category.
                if (h.hits >= 3) {
                    ++bets[static_cast<std::size_t>(
                        domain::premiosIndex(domain::prizeClass(h.hits, h.complementario)))];
                }
            }
        }
        std::int64_t won = 0;
        std::int64_t net = 0;
        std::int64_t prizes = 0;
        for (const int index : kPremiosIndexes) {
            const auto i = static_cast<std::size_t>(index);
            money.winningBets[i] += bets[i];
            prizes += bets[i];
            if (bets[i] != 0) {
                won += bets[i] * d.centsByPremios[i];
                // The tax-free limit applies to each bet, so tax is taken before multiplying. Two
                // bets of 3,000,000 cents keep all 6,000,000; taxing their sum would withhold
                // 400,000.
                net += bets[i] * netPrizeCents(d.centsByPremios[i]);
            }
        }
        // Each winning bet lands in either pricedBets or pendingBets, so for every slot the two
        // add up to winningBets.
        if (d.priced) {
            money.wonCents += won;
            money.netCents += net;
            for (const int index : kPremiosIndexes) {
                money.pricedBets[static_cast<std::size_t>(index)] +=
                    bets[static_cast<std::size_t>(index)];
            }
        } else {
            ++money.drawsWithoutAmount;
            money.unpricedDraws.push_back(d.date);
            if (prizes != 0) {
                money.pendingDraws.push_back(d.date);
                for (const int index : kPremiosIndexes) {
                    money.pendingBets[static_cast<std::size_t>(index)] +=
                        bets[static_cast<std::size_t>(index)];
                }
            }
        }
        if (withSeries) {
            // A running balance, taken after this draw's cost and prizes; an unpriced draw can
            // only lower it or leave it level.
            money.series.push_back({d.date, money.wonCents - money.spentCents});
        }
        if (withDraws) {
            DrawMoney one;
            one.date = d.date;
            one.spentCents = spent;
            if (d.priced) {
                one.wonCents = won;
            } else if (prizes != 0) {
                one.pending = true;
                for (const int index : kPremiosIndexes) {
                    one.pendingBets[static_cast<std::size_t>(index)] =
                        bets[static_cast<std::size_t>(index)];
                }
            }
            money.draws.push_back(one);
        }
    }
    return money;
}

MoneyTotals sumMoney(std::span<const PenaMoney> penas)
{
    MoneyTotals t;
    std::vector<domain::DayCount> unpriced;
    std::vector<domain::DayCount> pending;
    for (const PenaMoney& p : penas) {
        t.wonCents += p.wonCents;
        t.netCents += p.netCents;
        t.spentCents += p.spentCents;
        for (const int index : kPremiosIndexes) {
            t.pendingBets[static_cast<std::size_t>(index)] +=
                p.pendingBets[static_cast<std::size_t>(index)];
        }
        unpriced.insert(unpriced.end(), p.unpricedDraws.begin(), p.unpricedDraws.end());
        pending.insert(pending.end(), p.pendingDraws.begin(), p.pendingDraws.end());
    }
    // The joined lists are sorted first because unique drops only neighbouring repeats. Peñas with
    // draws {10, 17} and {17, 24} give 10, 17, 17, 24 and a count of 3.
    const auto distinct = [](std::vector<domain::DayCount>& v) {
        std::sort(v.begin(), v.end());
        return static_cast<int>(std::unique(v.begin(), v.end()) - v.begin());
    };
    t.drawsWithoutAmount = distinct(unpriced);
    t.pendingDraws = distinct(pending);
    return t;
}

std::string pendingText(const std::array<std::int64_t, 8>& pendingBets)
{
    // From the highest category down: 6, 5 + C, 5, 4, 3.
    constexpr std::array<std::pair<int, const char*>, 5> kOrder = {
        {{6, "6"}, {7, "5+C"}, {5, "5"}, {4, "4"}, {3, "3"}}};
    std::int64_t total = 0;
    std::string parts;
    for (const auto& [index, name] : kOrder) {
        const std::int64_t n = pendingBets[static_cast<std::size_t>(index)];
        if (n <= 0) {
            continue;
        }
        total += n;
        // Two bets in slot 7 and one in slot 4 give "2 de 5+C, 1 de 4", with a total of 3.
        parts += (parts.empty() ? "" : ", ") + std::to_string(n) + " de " + name;
    }
    if (total == 0) {
        return {};
    }
    return "sin contar " + std::to_string(total) +
           (total == 1 ? " premio pendiente de importe: " : " premios pendientes de importe: ") +
           parts;
}

std::string withoutAmountText(int draws)
{
    if (draws <= 0) {
        return {};
    }
    return std::to_string(draws) + (draws == 1 ? " sorteo sin importe" : " sorteos sin importe");
}

std::string adoptedNote(const PenaTimeline& timeline)
{
    if (!timeline.adoptedAt) {
        return {};
    }
    // The whole part of a Moment is its day and the fraction the time, so floor turns 45000.75
    // into day 45000.
    return "importes calculados con las apuestas actuales hasta el " +
           domain::shortDateText(static_cast<domain::DayCount>(std::floor(*timeline.adoptedAt)));
}

} // namespace kalibet::money
