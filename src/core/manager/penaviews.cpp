/*
 * Turns peña and draw records into the texts and chart values that the manager window shows.
 * penaList makes the rows and the overall summary, with the count of played draws handed in;
 * penaDetail works out one peña and counts its draws itself through drawsPlayedBy. Both take their
 * prizes from prizeSum and format percentages with oneDecimal. Nothing is kept between calls.
 */
#include "manager/penaviews.h"

#include "domain/rules.h"

#include <algorithm>
#include <cmath>

namespace kalibet::manager {

namespace {

// Adds the counters at the indexes premiosIndex gives out, 3 to 7, where 7 is five hits plus the
// complementario.
int prizeSum(const storage::PenaRecord& p)
{
    int sum = 0;
    for (std::size_t i = 3; i <= 7; ++i) {
        sum += p.Premios[i];
    }
    return sum;
}

/// Weekday number (1 Sunday .. 7 Saturday) of a play-day name; 0 for "Todos", -1 for anything
/// else (a peña that plays no draw).
int playDayNumber(std::string_view trimmed)
{
    if (trimmed == domain::kEveryDay) {
        return 0;
    }
    for (int d = 1; d <= 7; ++d) {
        if (trimmed == domain::weekdayName(d)) {
            return d;
        }
    }
    return -1;
}

} // namespace

std::string oneDecimal(double value)
{
    // Infinity and NaN have no integer value, so they must not reach the cast below.
    if (!std::isfinite(value)) {
        return "0";
    }
    // nearbyint rounds halves to even in the default rounding mode.
    const double tenths = std::nearbyint(value * 10.0);
    const long long whole = static_cast<long long>(tenths);
    const long long intPart = whole / 10;
    // The remainder takes the sign of the number, and the sign is already in the integer part:
    // -12.3 gives whole -123, intPart -12 and frac 3.
    const long long frac = whole % 10 < 0 ? -(whole % 10) : whole % 10;
    // An integer part of 0 loses the minus sign, so -0.3 (whole -3) needs it added by hand.
    std::string text = (whole < 0 && intPart == 0 ? "-" : "") + std::to_string(intPart);
    if (frac != 0) {
        text += "," + std::to_string(frac);
    }
    return text;
}

std::string betLine(std::span<const std::int16_t> entries)
{
    std::string line;
    line.reserve(entries.size() * 3);
    bool first = true;
    for (const std::int16_t n : entries) {
        if (!first) {
            line += '-';
        }
        first = false;
        if (n < 10) {
            line += ' ';
        }
        line += std::to_string(n);
    }
    return line;
}

int drawsPlayedBy(const storage::PenaRecord& pena, std::span<const storage::DrawRecord> draws)
{
    // The play days become a number once, so the loop compares integers instead of building a
    // weekday name for each draw.
    const int day = playDayNumber(domain::trimSpaces(pena.Diasajugar));
    if (day < 0) {
        return 0;
    }
    int played = 0;
    for (const storage::DrawRecord& d : draws) {
        if (d.drawDate >= pena.Dia1 && (day == 0 || domain::weekdayNumber(d.drawDate) == day)) {
            ++played;
        }
    }
    return played;
}

PenaList penaList(std::span<const storage::PenaRecord> penas, int drawsPlayed)
{
    PenaList list;
    if (penas.empty()) {
        list.summary.label13 = "0";
        list.summary.text4 = "¡Nunca has acertado nada!";
        // One unit without a prize keeps the chart's values from adding up to zero.
        list.summary.chart = {1, 0};
        return list;
    }
    list.commandsEnabled = true;
    list.rows.reserve(penas.size());
    long long total = 0;
    for (const storage::PenaRecord& p : penas) {
        PenaListRow row;
        row.nombre = p.Nombre;
        // Adding 6 to a multiple code asks cuantos for its bets rather than its numbers: 502
        // becomes 508 and gives 28.
        row.apuestas = std::to_string(p.isMultiple() ? domain::cuantos(p.NumApuestas + 6)
                                                     : static_cast<int>(p.NumApuestas));
        row.fecha = domain::shortDateText(p.Dia1);
        row.dias = p.Diasajugar;
        list.rows.push_back(std::move(row));
        total += prizeSum(p);
    }
    const long long d = drawsPlayed;
    double percentage = 0;
    // With 3 prizes in 12 draws, 9 draws go without a prize and the percentage is 25. One draw can
    // bring several prizes, so the total may reach or pass the number of draws; the percentage is
    // then held at 100.
    if (total < d) {
        list.summary.chart.sinPremio = static_cast<int>(d - total);
        percentage = static_cast<double>(total) / static_cast<double>(d) * 100.0;
    } else if (total != 0) {
        percentage = 100;
    } else {
        // No prizes and no draws: one placeholder unit, as in the empty list.
        list.summary.chart.sinPremio = 1;
    }
    list.summary.chart.premios = static_cast<int>(total);
    list.summary.label13 = std::to_string(total);
    list.summary.text4 = oneDecimal(percentage) + "% de efectividad en premios";
    list.summary.text5 = "en " + std::to_string(drawsPlayed) + " sorteos";
    return list;
}

PenaDetail penaDetail(const storage::PenaRecord* pena, std::span<const storage::DrawRecord> draws)
{
    PenaDetail detail;
    if (pena == nullptr) {
        detail.label3.fill("0");
        detail.label17 = "-";
        detail.label16 = "-";
        detail.label28 = "-Apuestas sencillas.";
        // The height of one row, by the same formula as below.
        detail.listHeightTwips = 225 + 100;
        return detail;
    }
    const storage::PenaRecord& p = *pena;
    // A damaged record must not reach past the bet matrix.
    const int n = p.isMultiple() ? std::clamp<int>(domain::cuantos(p.NumApuestas), 0,
                                                   storage::PenaRecord::kMaxEntries)
                                 : 6;
    const int rows =
        p.isMultiple() ? 1 : std::clamp<int>(p.NumApuestas, 0, storage::PenaRecord::kMaxBets);
    if (rows >= 23) {
        detail.listHeightTwips = 4935;
    } else {
        // A row takes 225 twips, with 100 added for short lists and 150 taken off long ones: 3
        // rows give 775, 10 give 2250 and 20 give 4350. From 23 rows on the height stays at 4935.
        detail.listHeightTwips = 225 * rows + (rows < 4 ? 100 : 0) - (rows > 14 ? 150 : 0);
    }
    detail.bets.reserve(static_cast<std::size_t>(rows));
    for (int b = 0; b < rows; ++b) {
        detail.bets.push_back(betLine(
            std::span(p.Apuestas[static_cast<std::size_t>(b)]).first(static_cast<std::size_t>(n))));
    }
    const std::size_t order[5] = {3, 4, 5, 6, 7};
    for (std::size_t i = 0; i < 5; ++i) {
        detail.label3[i] = std::to_string(p.Premios[order[i]]);
    }
    const int s = prizeSum(p);
    detail.chart.premios = s;
    detail.label17 = "0";
    if (draws.empty()) {
        // Without an archive there is nothing to divide by, so having any prize at all counts as
        // 100 %.
        detail.chart.sinPremio = 0;
        detail.label16 = s != 0 ? "100 %" : "-";
    } else {
        const int played = drawsPlayedBy(p, draws);
        const double percentage =
            played > 0 ? static_cast<double>(s) * 100.0 / static_cast<double>(played) : 0.0;
        detail.label17 = std::to_string(played);
        detail.label16 = oneDecimal(percentage) + " %";
        // Several prizes in one draw can make s larger than played; the chart must not get a
        // negative count.
        detail.chart.sinPremio = std::max(played - s, 0);
    }
    // The reduced test comes before the multiple test, so a record that answers yes to both is
    // described as reduced.
    if (p.isReduced()) {
        detail.label28 = "-Reducida de " + std::to_string(p.RedNumeros) + " nºs al " +
                         std::to_string(p.RedGarantia) + ":";
        // Limits the loop to 20 chosen numbers whatever count a damaged record holds.
        const int chosen = std::clamp<int>(p.RedNumeros, 0, 20);
        for (int i = 0; i < chosen; ++i) {
            detail.label29 +=
                (i == 0 ? "" : "-") + std::to_string(p.RedElegidos[static_cast<std::size_t>(i)]);
        }
    } else if (p.isMultiple()) {
        detail.label28 = "-Apuesta múltiple de " + std::to_string(n) + " nºs.";
    } else {
        detail.label28 = "-Apuestas sencillas.";
    }
    return detail;
}

} // namespace kalibet::manager
