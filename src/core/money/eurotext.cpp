#include "money/eurotext.h"

#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace kalibet::money {

namespace {

/// Spain's money format: "1.234,56 €", "-8,00 €", without depending on the locales installed.
class SpanishEuros final : public std::moneypunct<char, false>
{
public:
    explicit SpanishEuros(int decimals)
        : m_decimals(decimals)
    {}

protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three from the units, also in four-digit amounts ("1.530,00 €").
    std::string do_grouping() const override { return "\3"; }
    std::string do_curr_symbol() const override { return "\xE2\x82\xAC"; }
    std::string do_positive_sign() const override { return ""; }
    std::string do_negative_sign() const override { return "-"; }
    int do_frac_digits() const override { return m_decimals; }
    pattern do_pos_format() const override { return {{sign, value, space, symbol}}; }
    pattern do_neg_format() const override { return {{sign, value, space, symbol}}; }

private:
    int m_decimals;
};

/// `units` of the smallest shown unit (cents, or euros) through std::money_put. The digits go in
/// as money_put's string form with at least one digit before the decimals ("005" for 0,05 €):
/// the number form leaves out a zero before the comma.
std::string format(std::int64_t units, int decimals)
{
    const bool negative = units < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(units)
                                             : static_cast<std::uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < static_cast<std::size_t>(decimals) + 1) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    if (negative) {
        digits.insert(0, 1, '-');
    }
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new SpanishEuros(decimals)));
    out << std::showbase << std::put_money(digits);
    return out.str();
}

} // namespace

std::string eurosSpain(std::int64_t cents)
{
    return format(cents, 2);
}

std::string wholeEurosSpain(std::int64_t cents)
{
    // Halves away from zero, in whole euros.
    const std::int64_t euros = cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
    return format(euros, 0);
}

} // namespace kalibet::money
