#pragma once

#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace kalibet::manager {

/// The data of both prize charts: element 0 is the label " ", element 1 the draws played without
/// a prize, element 2 the prizes.
struct ChartData
{
    int sinPremio = 0; ///< element 1
    int premios = 0;   ///< element 2

    friend bool operator==(const ChartData&, const ChartData&) = default;
};

/// One row of the peña list ListView1.
struct PenaListRow
{
    std::string nombre;   ///< "Nombre": the whole 20-character field
    std::string apuestas; ///< "Apuestas": bets, or the equivalent bets of a multiple
    std::string fecha;    ///< "Fecha creación": Dia1 as a short date
    std::string dias;     ///< "Días a jugar": Diasajugar as stored

    friend bool operator==(const PenaListRow&, const PenaListRow&) = default;
};

/// The summary of all peñas, shown outside the tabs.
struct PenaSummary
{
    std::string label13; ///< total prizes
    std::string text4;   ///< "50% de efectividad en premios" or "¡Nunca has acertado nada!"
    std::string text5;   ///< "en 10 sorteos", or empty without peñas
    ChartData chart;     ///< MSChart2

    friend bool operator==(const PenaSummary&, const PenaSummary&) = default;
};

/// The peña list refresh: the list rows and the summary.
struct PenaList
{
    /// One per peña in file order; empty when there is none (the list then shows "VACÍO").
    std::vector<PenaListRow> rows;
    PenaSummary summary;
    /// The three commands and the report button are enabled (there are peñas).
    bool commandsEnabled = false;
};

/// The text of the list's only item when there are no peñas.
inline constexpr const char* kEmptyListText = "VACÍO";

/// The peña list refresh over the peñas in file order and drawsPlayed (the archived draws at
/// least one peña plays).
PenaList penaList(std::span<const storage::PenaRecord> penas, int drawsPlayed);

/// The detail of one peña.
struct PenaDetail
{
    /// ListView5: one line per bet (a multiple shows its one bet of n numbers).
    std::vector<std::string> bets;
    /// Label3 0..4: Premios [3], [4], [5], [6], [7].
    std::array<std::string, 5> label3;
    std::string label17; ///< draws played, or "-"
    std::string label16; ///< effectiveness, "12,5 %", or "-"
    std::string label28; ///< kind of peña
    std::string label29; ///< the chosen numbers of a reduced system
    ChartData chart;     ///< MSChart3
    /// Height of the bet list in twips (1/1440 inch) for its rows.
    int listHeightTwips = 0;

    friend bool operator==(const PenaDetail&, const PenaDetail&) = default;
};

/// The peña detail. `pena` is the peña shown, or nullptr when the list is empty; `draws` is the
/// archive, oldest first.
PenaDetail penaDetail(const storage::PenaRecord* pena, std::span<const storage::DrawRecord> draws);

/// Bet line of the detail list: entries joined by "-", a number below 10 preceded by a space.
std::string betLine(std::span<const std::int16_t> entries);

/// A number rounded to one decimal (halves to even) with a decimal comma and no ",0":
/// 50 -> "50", 12.25 -> "12,2", 33.333 -> "33,3".
std::string oneDecimal(double value);

/// Draws of the archive a peña plays by the plays-on rule.
int drawsPlayedBy(const storage::PenaRecord& pena, std::span<const storage::DrawRecord> draws);

} // namespace kalibet::manager
