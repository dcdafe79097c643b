#pragma once

#include "domain/calendar.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kalibet::domain {

inline constexpr int kLowestNumber = 1;
inline constexpr int kHighestNumber = 49;
inline constexpr int kMaxBetsPerPena = 205;
inline constexpr int kMaxEntriesPerBet = 20;
inline constexpr int kFirstMultipleCode = 501;
inline constexpr int kLastMultipleCode = 506;

/// The play-day value meaning "every day".
inline constexpr std::string_view kEveryDay = "Todos";

/// Removes spaces at both ends.
std::string_view trimSpaces(std::string_view text);

/// True when a peña with these play days and creation date plays a draw of this date:
/// its play days (trimmed) are the draw's weekday name or "Todos", and the draw is not
/// earlier than the creation date.
bool playsOn(std::string_view diasajugar, DayCount dia1, DayCount drawDate);

/// True for the multiple-bet codes 501..506.
constexpr bool isMultipleCode(int numApuestas)
{
    return numApuestas >= kFirstMultipleCode && numApuestas <= kLastMultipleCode;
}

/// Count of numbers of a multiple code (501..506), or, given NumApuestas + 6, the equivalent
/// count of simple bets of any peña; 0 for an unknown value above 499.
std::int16_t cuantos(int value);

/// Count of numbers in bet 1 of a multiple code; 0 when the code is not a multiple code.
int multipleNumberCount(int code);

/// Equivalent simple bets of a peña: its bet count, or the count of its multiple code.
int equivalentBets(int numApuestas);

/// The one name of a peña's bets wherever a person reads it: "1 apuesta", "12 apuestas", and for a
/// multiple its numbers and its equivalent bets, "1 múltiple de 8 números (28 apuestas)",
/// "1 múltiple de 7 números (7 apuestas)".
std::string betCountText(int numApuestas);

/// Weekly spend of a peña in euros: equivalent bets x price, x 7 when it plays "Todos".
double weeklySpend(int numApuestas, std::string_view diasajugar, double pricePerBet);

/// The prize categories the program counts.
enum class PrizeClass : std::uint8_t
{
    None,
    Three,
    Four,
    Five,
    FivePlusC,
    Six
};

/// Category of a bet with `hits` of the six winning numbers; `complementarioHit` tells whether
/// the bet holds the complementario (it only matters for 5 hits).
PrizeClass prizeClass(int hits, bool complementarioHit);

/// Index of a category's counter in Premios (3, 4, 5, 7 or 6); 0 for None.
int premiosIndex(PrizeClass prize);

/// Leading-number rule: blanks and tabs are ignored wherever they stand; the value is made of
/// the decimal digits from the start up to the first other character; no leading digit gives 0.
/// Values that would not fit are held at the largest int.
int leadingNumber(std::string_view text);

} // namespace kalibet::domain
