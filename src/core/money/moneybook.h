#pragma once

#include "money/amountsfile.h"
#include "money/history.h"
#include "money/moneywalk.h"
#include "session/messages.h"
#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// What the windows call for the money of the peñas: the history kept in step with the peña file
// and the price, the walks, and the texts a person reads.
namespace kalibet::money {

/// The computer's local time now as a Moment.
Moment localMoment();

/// The texts shown beside a peña's money or the summary of all peñas.
struct MoneyTexts
{
    std::string ganado;     ///< "1.530,00 €"
    std::string netos;      ///< "Premios netos": "1.530,00 €"
    std::string gastado;    ///< "8,00 €"
    std::string balance;    ///< "1.522,00 €", "-8,00 €"
    std::string sinImporte; ///< "2 sorteos sin importe", or empty
    std::string pendientes; ///< "sin contar 2 premios pendientes de importe: 1 de 5, 1 de 3"
    std::string nota;       ///< "importes calculados con las apuestas actuales hasta el ..."
    std::string reintegro = kReintegroNote;
    friend bool operator==(const MoneyTexts&, const MoneyTexts&) = default;
};
MoneyTexts moneyTexts(const PenaMoney& money, const PenaTimeline& timeline);
MoneyTexts moneyTexts(const MoneyTotals& totals);

/// What the user is told when the history was set aside or could not be kept.
session::Message historyMessage(const HistoryResult& result);

/// The history of the peñas and of the price (kalihistoria.db in the data folder) with the walks
/// over it. One per session.
class MoneyBook
{
public:
    explicit MoneyBook(std::filesystem::path dataPath);

    /// Opens the history (start-up, after the peña file). A damaged file is set aside and a new
    /// history started: `setAsideAs` names it, to be told once.
    HistoryResult open();

    /// The peña file changed (start-up, a peña created, an editing session closed, "Editar Peña",
    /// an import of peñas, the legacy conversion): the history follows the records at `now`.
    HistoryResult penasChanged(std::span<const storage::PenaRecord> records, Moment now);
    /// The peña at record `position` (1-based) was deleted from the peña file.
    HistoryResult penaDeleted(int position);
    /// The settings window changed the price of a bet from `before` to `after` euros at `now`.
    HistoryResult priceChanged(double before, double after, Moment now);

    /// The timeline of the peña at record `position` (1-based) as the last penasChanged left it;
    /// an empty one (the peña as it is) when unknown.
    const PenaTimeline& timeline(int position) const;
    /// The price over time, the settings' value `currentPrice` being today's.
    PriceTimeline prices(double currentPrice) const;

    /// The money of the peña at record `position`.
    PenaMoney moneyOf(const PricedDraws& draws, const storage::PenaRecord& pena, int position,
                      double currentPrice, bool withSeries = false, bool withDraws = false) const;
    /// The money of every peña, in file order.
    std::vector<PenaMoney> moneyOfAll(std::span<const storage::PenaRecord> penas,
                                      std::span<const storage::DrawRecord> draws,
                                      const AmountsByDate& amounts, double currentPrice) const;

    /// The history itself, for what is kept beside it in the same file (the members of the
    /// peñas, members/memberbook.h).
    MoneyHistory& history() { return m_history; }

    /// Changes whenever the history changes: figures worked out with another one are out of date.
    std::uint64_t generation() const { return m_generation; }

private:
    MoneyHistory m_history;
    std::vector<PenaTimeline> m_timelines;
    std::uint64_t m_generation = 0;
};

} // namespace kalibet::money
