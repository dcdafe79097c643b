#pragma once

#include <cstdint>
#include <string>

// Euros as Spain writes them for a person to read.
namespace kalibet::money {

/// Cents as euros the Spanish way: points between thousands, a decimal comma, two decimals and
/// the sign after a space: 153000 -> "1.530,00 €", -800 -> "-8,00 €", 123456789 ->
/// "1.234.567,89 €". Whatever the computer's locale.
std::string eurosSpain(std::int64_t cents);

/// Whole euros for a chart's axis: 100000 -> "1.000 €", -50000 -> "-500 €" (rounded to the
/// euro).
std::string wholeEurosSpain(std::int64_t cents);

} // namespace kalibet::money
