#include "money/moneybook.h"

#include "domain/clock.h"
#include "money/eurotext.h"
#include "money/summarycsv.h"

namespace kalibet::money {

Moment localMoment()
{
    return domain::SystemClock().now();
}

namespace {

/// The texts of the figures a peña's money and the totals of several share.
template <typename Figures> MoneyTexts figureTexts(const Figures& f)
{
    MoneyTexts t;
    t.ganado = eurosSpain(f.wonCents);
    t.netos = eurosSpain(f.netCents);
    t.gastado = eurosSpain(f.spentCents);
    t.balance = eurosSpain(f.balanceCents());
    t.sinImporte = withoutAmountText(f.drawsWithoutAmount);
    t.pendientes = pendingText(f.pendingBets);
    return t;
}

} // namespace

MoneyTexts moneyTexts(const PenaMoney& money, const PenaTimeline& timeline)
{
    MoneyTexts t = figureTexts(money);
    t.nota = adoptedNote(timeline);
    return t;
}

MoneyTexts moneyTexts(const MoneyTotals& totals)
{
    return figureTexts(totals);
}

session::Message historyMessage(const HistoryResult& result)
{
    if (!result.setAsideAs.empty()) {
        return {"El archivo de la historia de las peñas (kalihistoria.db) estaba dañado y se ha "
                "apartado como " +
                    result.setAsideAs +
                    ". Se empieza una historia nueva: los importes de cada peña se calculan con "
                    "sus apuestas actuales hasta hoy.",
                "Historia de las peñas", session::Icon::Warning};
    }
    return {"No se pudo guardar la historia de las peñas (kalihistoria.db): " + result.error +
                ". Los importes se calculan con las apuestas actuales de cada peña.",
            "Historia de las peñas", session::Icon::Warning};
}

MoneyBook::MoneyBook(std::filesystem::path dataPath)
    : m_history(std::move(dataPath))
{}

HistoryResult MoneyBook::open()
{
    ++m_generation;
    return m_history.open();
}

HistoryResult MoneyBook::penasChanged(std::span<const storage::PenaRecord> records, Moment now)
{
    std::vector<PenaTimeline> next;
    HistoryResult r = m_history.sync(records, now, &next);
    if (r) {
        m_timelines = std::move(next);
    } else {
        // Without a history the peñas play as they are now.
        m_timelines.assign(records.size(), {});
    }
    ++m_generation;
    return r;
}

HistoryResult MoneyBook::penaDeleted(int position)
{
    HistoryResult r = m_history.removePena(position);
    if (position >= 1 && static_cast<std::size_t>(position) <= m_timelines.size()) {
        m_timelines.erase(m_timelines.begin() + (position - 1));
    }
    ++m_generation;
    return r;
}

HistoryResult MoneyBook::priceChanged(double before, double after, Moment now)
{
    HistoryResult r = m_history.recordPrice(priceCents(after), priceCents(before), now);
    ++m_generation;
    return r;
}

const PenaTimeline& MoneyBook::timeline(int position) const
{
    static const PenaTimeline none;
    if (position < 1 || static_cast<std::size_t>(position) > m_timelines.size()) {
        return none;
    }
    return m_timelines[static_cast<std::size_t>(position - 1)];
}

PriceTimeline MoneyBook::prices(double currentPrice) const
{
    return m_history.priceTimeline(priceCents(currentPrice));
}

PenaMoney MoneyBook::moneyOf(const PricedDraws& draws, const storage::PenaRecord& pena,
                             int position, double currentPrice, bool withSeries,
                             bool withDraws) const
{
    return moneyWalk(draws, pena, timeline(position), prices(currentPrice), withSeries, withDraws);
}

std::vector<PenaMoney> MoneyBook::moneyOfAll(std::span<const storage::PenaRecord> penas,
                                             std::span<const storage::DrawRecord> draws,
                                             const AmountsByDate& amounts,
                                             double currentPrice) const
{
    return moneyOfPenas(penas, m_timelines, draws, amounts, prices(currentPrice));
}

} // namespace kalibet::money
