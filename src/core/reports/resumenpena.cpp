/*
 * Builds the one-row weekly summary of a peña: resumenPena copies the record's fields into a
 * PenaRow, prices the bets through weeklyCost and words that price through amountText. The sums
 * stay in single precision, and amountText hides the binary noise this leaves. No state is kept
 * between calls.
 */
#include "reports/resumenpena.h"

#include "domain/rules.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kalibet::reports {

namespace {

constexpr int kShownDigits = 7;

} // namespace

float weeklyCost(int numApuestas, std::string_view diasajugar, float pricePerBet)
{
    float cost = static_cast<float>(domain::equivalentBets(numApuestas)) * pricePerBet;
    const std::string_view days = domain::trimSpaces(diasajugar);
    bool weekday = false;
    for (int d = 1; d <= 7; ++d) {
        weekday = weekday || days == domain::weekdayName(d);
    }
    // Text that matches no weekday name, blank text included, counts as daily play: a cost of 2
    // for one day becomes 14.
    if (!weekday) {
        cost *= 7.0F;
    }
    return cost;
}

std::string amountText(float value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    // A single shown as the system shows one by default: at most 7 significant digits, so that
    // 0,3 x 3 reads 0,9 and not the 0,90000004 the binary value holds.
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                         std::chars_format::general, kShownDigits);
    if (ec != std::errc()) {
        return "0";
    }
    std::string text(buf.data(), end);
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

Resumen resumenPena(const storage::PenaRecord& pena, float pricePerBet, std::string_view label16,
                    std::string_view label17)
{
    Resumen r;
    PenaRow& row = r.row;
    row.Diasajugar = std::string(domain::trimSpaces(pena.Diasajugar));
    row.Dinero = weeklyCost(pena.NumApuestas, row.Diasajugar, pricePerBet);
    row.Nombre = pena.Nombre;
    row.Dia1 = pena.Dia1;
    // A Dia2 of 0 is replaced by Dia1, so the row shows 0 only when both are 0.
    row.Dia2 = pena.Dia2 != 0 ? pena.Dia2 : pena.Dia1;
    row.Aciertos = std::string(label16);
    row.Sorteos = domain::leadingNumber(label17);
    // The slots do not follow the row's order: slot 7 fills Premio5C and slot 6 fills Premio6.
    row.Premio3 = pena.Premios[3];
    row.Premio4 = pena.Premios[4];
    row.Premio5 = pena.Premios[5];
    row.Premio5C = pena.Premios[7];
    row.Premio6 = pena.Premios[6];
    r.label37 = amountText(row.Dinero) + " euros.";
    return r;
}

} // namespace kalibet::reports
