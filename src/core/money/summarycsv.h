#pragma once

#include "money/moneywalk.h"
#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::money {

/// The money of every peña, in file order, over the archive's draws and the held amounts.
std::vector<PenaMoney> moneyOfPenas(std::span<const storage::PenaRecord> penas,
                                    std::span<const storage::DrawRecord> draws,
                                    const AmountsByDate& amounts, double pricePerBet);

/// The same, each peña with its history (`timelines`, one per peña in file order; a missing one is
/// the peña as it is now) and the price over time.
std::vector<PenaMoney> moneyOfPenas(std::span<const storage::PenaRecord> penas,
                                    std::span<const PenaTimeline> timelines,
                                    std::span<const storage::DrawRecord> draws,
                                    const AmountsByDate& amounts, const PriceTimeline& prices);

/// The header line of the summary (UTF-8; the file is written in Windows-1252).
inline constexpr std::string_view kSummaryCsvHeader =
    "Peña;Tipo;Apuestas;Días;Creación;Sorteos;Aciertos 3;Aciertos 4;Aciertos 5;Aciertos 5+C;"
    "Aciertos 6;Ganado;Gastado;Balance;Sorteos sin importe;Premios pendientes;Premios netos";

/// The summary of the peñas as CSV text in Windows-1252, for a spreadsheet, like the export of
/// the peñas: the header, then one line per peña: its name, kind ("Sencilla", "Reducida",
/// "Múltiple"), equivalent simple bets, play days, creation date (dd/mm/yyyy), draws played, the
/// winning bets of each category (3, 4, 5, 5 + C, 6 hits) on the draws with amounts, the very
/// prizes of its euros won, then euros won, spent and the balance (two decimals, a decimal comma:
/// "1234,50"), the draws played without amounts, the winning bets pending their amounts and the
/// euros won net of the state's tax. Semicolons, LF line ends; a
/// name holding a semicolon, a quote or a space at either end is written in quotes.
/// `money` holds one entry per peña, in the same order.
std::string writeSummaryCsv(std::span<const storage::PenaRecord> penas,
                            std::span<const PenaMoney> money);

} // namespace kalibet::money
