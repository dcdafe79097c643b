#pragma once

#include "money/amountsfile.h"
#include "money/history.h"
#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What a peña has won and spent, in cents, over every draw it played since its creation.
namespace kalibet::money {

/// The draws of the archive made ready for the money walk: each with its winning mask, its
/// weekday and its amounts (per Premios index 3..7) when it has them. Built once for all peñas.
class PricedDraws
{
public:
    /// `draws` oldest first (the archive's order).
    PricedDraws(std::span<const storage::DrawRecord> draws, const AmountsByDate& amounts);

    struct Draw
    {
        domain::DayCount date = 0;
        std::uint64_t winning = 0;  ///< mask of the six winning numbers
        std::uint64_t complBit = 0; ///< bit of the complementario
        std::int8_t weekday = 0;    ///< 1 Sunday .. 7 Saturday
        Moment moment = 0;          ///< when the draw is held
        bool priced = false;
        /// Cents per winning bet, indexed like Premios (3, 4, 5, 6 hits, 7 for 5 + C).
        std::array<std::int64_t, 8> centsByPremios{};
        const storage::DrawRecord* record = nullptr;
    };
    std::span<const Draw> draws() const { return m_draws; }

private:
    std::vector<Draw> m_draws;
};

/// One point of a peña's balance over time: after the draw of `date`.
struct BalancePoint
{
    domain::DayCount date = 0;
    std::int64_t balanceCents = 0;
    friend bool operator==(const BalancePoint&, const BalancePoint&) = default;
};

/// What one draw a peña played cost and brought, for sharing it out among its members.
struct DrawMoney
{
    domain::DayCount date = 0;
    std::int64_t spentCents = 0; ///< equivalent bets x the price of the draw's moment
    std::int64_t wonCents = 0;   ///< its prizes; 0 when the draw has no amounts yet
    /// The draw has no amounts yet and the peña has winning bets in it: a prize pending.
    bool pending = false;
    /// Those winning bets, indexed like Premios (3..7); zeros when nothing is pending.
    std::array<std::int64_t, 8> pendingBets{};
    friend bool operator==(const DrawMoney&, const DrawMoney&) = default;
};

/// A peña's money.
struct PenaMoney
{
    std::int64_t wonCents = 0;   ///< prizes of the draws with amounts
    std::int64_t netCents = 0;   ///< the same prizes net of the state's tax (netPrizeCents)
    std::int64_t spentCents = 0; ///< equivalent bets x price of each draw's day, per draw played
    int drawsPlayed = 0;         ///< the draws it played (plays-on rule from Dia1)
    int drawsWithoutAmount = 0;  ///< of those, the ones without amounts: nothing won counted
    /// Winning simple bets per category over every draw played (indexed like Premios 3..7).
    std::array<std::int64_t, 8> winningBets{};
    /// Of those, the ones on draws with amounts: the prizes in wonCents.
    std::array<std::int64_t, 8> pricedBets{};
    /// And the ones on draws without amounts yet: prizes pending their amounts.
    std::array<std::int64_t, 8> pendingBets{};
    /// The draws played without amounts, and those of them with a prize pending, oldest first.
    std::vector<domain::DayCount> unpricedDraws;
    std::vector<domain::DayCount> pendingDraws;
    /// The balance after each draw played, oldest first (only when asked for).
    std::vector<BalancePoint> series;
    /// Each draw played with its spend and prizes, oldest first (only when asked for).
    std::vector<DrawMoney> draws;

    std::int64_t balanceCents() const { return wonCents - spentCents; }
    std::int64_t pendingCount() const;
};

/// The price of one simple bet in whole cents (0.5 euros -> 50).
std::int64_t priceCents(double pricePerBet);

/// A prize per winning bet net of the state's tax on lottery prizes: 20 % of what a bet's prize
/// exceeds 40.000 euros is withheld (rounded to the cent); up to 40.000 euros nothing.
std::int64_t netPrizeCents(std::int64_t centsPerBet);
inline constexpr std::int64_t kTaxFreeCents = 4'000'000;
inline constexpr int kTaxPercent = 20;

/// The money walk of one peña: over every draw of `draws` it plays (its play days, trimmed, are
/// the draw's weekday name or "Todos", and the draw is not before Dia1), the bets of each
/// category (a multiple bet broken down into its simple bets) times the draw's amount of that
/// category; spent is the equivalent simple bets x the price of a bet for each draw played.
/// Each draw is played with the bets, count and play days in force when it was held
/// (`timeline`; an empty one is the record as it is now) and charged at the price of its moment
/// (`prices`). Draws played without amounts add nothing won: their winning bets are pending.
/// The reintegro is left out. Bets are counted by the scrutiny's hit counting whatever the
/// counters Premios say. `withDraws` fills PenaMoney::draws.
PenaMoney moneyWalk(const PricedDraws& draws, const storage::PenaRecord& pena,
                    const PenaTimeline& timeline, const PriceTimeline& prices,
                    bool withSeries = false, bool withDraws = false);

/// The walk with the peña's bets of now for every draw and one price.
PenaMoney moneyWalk(const PricedDraws& draws, const storage::PenaRecord& pena,
                    std::int64_t priceCentsPerBet, bool withSeries = false, bool withDraws = false);

/// The money of several peñas at once (the summary of all peñas): the sum of their walks.
struct MoneyTotals
{
    std::int64_t wonCents = 0;
    std::int64_t netCents = 0;
    std::int64_t spentCents = 0;
    /// Distinct draws played by some peña without amounts (a draw two peñas played is one).
    int drawsWithoutAmount = 0;
    std::array<std::int64_t, 8> pendingBets{}; ///< summed over the peñas
    int pendingDraws = 0;                      ///< distinct draws with a pending prize
    std::int64_t balanceCents() const { return wonCents - spentCents; }
};
MoneyTotals sumMoney(std::span<const PenaMoney> penas);

/// The prizes waiting for their amounts, as told beside the balance: "sin contar 2 premios
/// pendientes de importe: 1 de 5, 1 de 3" (categories from the highest: 6, 5+C, 5, 4, 3);
/// empty when there is none.
std::string pendingText(const std::array<std::int64_t, 8>& pendingBets);

/// "1 sorteo sin importe", "2 sorteos sin importe"; empty for 0.
std::string withoutAmountText(int draws);

/// Said beside the figures: the reintegro is not in them.
inline constexpr const char* kReintegroNote =
    "El reintegro no se cuenta: el programa no sabe el número del boleto.";

/// The note of a peña whose history started after its creation:
/// "importes calculados con las apuestas actuales hasta el 20/01/2025"; empty otherwise.
std::string adoptedNote(const PenaTimeline& timeline);

} // namespace kalibet::money
