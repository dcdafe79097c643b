#pragma once

#include <cstdint>
#include <string>

namespace kalibet::domain {

/// A date as a whole day count: 0 is 30 December 1899, 1 is 31 December 1899.
using DayCount = std::int32_t;

/// Largest and smallest day counts the program accepts as dates (years 100 to 9999).
inline constexpr DayCount kMinDayCount = -657434;
inline constexpr DayCount kMaxDayCount = 2958465;

struct CivilDate
{
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

/// Day count of a proleptic Gregorian date.
DayCount dayCountFromCivil(int year, int month, int day);
DayCount dayCountFromCivil(const CivilDate& date);

/// Gregorian date of a day count.
CivilDate civilFromDayCount(DayCount days);

/// True when the day count lies in the range of dates the program handles.
bool isValidDayCount(double value);

/// Turns a stored 8-byte day count into a whole day, or 0 (no date) when the value is not
/// a finite number inside the handled range. A fractional part (time of day) is dropped.
DayCount dayCountFromStored(double value);

/// Weekday number: 1 is Sunday, 2 Monday, ..., 7 Saturday.
int weekdayNumber(DayCount days);

/// Weekday name of a date, "Domingo" to "Sábado" (UTF-8).
std::string diasemana(DayCount days);

/// Weekday name of a weekday number 1..7; empty for any other number.
std::string weekdayName(int weekday);

/// Spanish month name, "enero" to "diciembre"; empty outside 1..12.
std::string monthName(int month);

/// "Viernes, 11 de diciembre del 2026".
std::string longDateText(DayCount days);

/// "11/12/2026": two-digit day and month, four-digit year.
std::string shortDateText(DayCount days);

} // namespace kalibet::domain
