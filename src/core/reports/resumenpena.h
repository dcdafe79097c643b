#pragma once

#include "reports/reportdatabase.h"
#include "storage/penarecord.h"

#include <string>
#include <string_view>

namespace kalibet::reports {

/// Weekly cost of a peña in single precision: its equivalent simple bets x the price of one bet,
/// x 7 when its trimmed play days are none of the seven weekday names (it plays every day).
float weeklyCost(int numApuestas, std::string_view diasajugar, float pricePerBet);

/// A single-precision amount in the system's default number form: at most 7 significant digits,
/// no trailing zeros, a decimal comma: 4 -> "4", 0.5 -> "0,5", 0.3 x 3 -> "0,9".
std::string amountText(float value);

/// What resumenpena writes and shows.
struct Resumen
{
    PenaRow row;         ///< the single row of table "Peña"
    std::string label37; ///< weekly cost: "4 euros."
};

/// resumenpena: the summary of the peña shown in the detail view, from the peña, the price of one
/// bet and the captions the detail view gave Label16 (effectiveness, "12,5 %" or "-") and
/// Label17 (draws played, or "-", which counts as 0).
Resumen resumenPena(const storage::PenaRecord& pena, float pricePerBet, std::string_view label16,
                    std::string_view label17);

} // namespace kalibet::reports
