#include "domain/calendar.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace kalibet::domain {

namespace {

// Days from 1970-01-01 to 1899-12-30.
constexpr std::int64_t kEpochShift = -25569;

// Howard Hinnant's days_from_civil / civil_from_days, on the 1970 epoch.
std::int64_t daysFromCivil1970(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate civilFromDays1970(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::array<const char*, 7> kWeekdays = {"Domingo", "Lunes",   "Martes", "Miércoles",
                                                  "Jueves",  "Viernes", "Sábado"};
constexpr std::array<const char*, 12> kMonths = {"enero",      "febrero", "marzo",     "abril",
                                                 "mayo",       "junio",   "julio",     "agosto",
                                                 "septiembre", "octubre", "noviembre", "diciembre"};

} // namespace

DayCount dayCountFromCivil(int year, int month, int day)
{
    return static_cast<DayCount>(
        daysFromCivil1970(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kEpochShift);
}

DayCount dayCountFromCivil(const CivilDate& date)
{
    return dayCountFromCivil(date.year, date.month, date.day);
}

CivilDate civilFromDayCount(DayCount days)
{
    return civilFromDays1970(static_cast<std::int64_t>(days) + kEpochShift);
}

bool isValidDayCount(double value)
{
    return std::isfinite(value) && value >= kMinDayCount && value < kMaxDayCount + 1.0;
}

DayCount dayCountFromStored(double value)
{
    if (!isValidDayCount(value)) {
        return 0;
    }
    return static_cast<DayCount>(std::floor(value));
}

int weekdayNumber(DayCount days)
{
    // Day 0 is a Saturday (7).
    const int r = static_cast<int>(((static_cast<std::int64_t>(days) % 7) + 7) % 7);
    return (r + 6) % 7 + 1;
}

std::string weekdayName(int weekday)
{
    if (weekday < 1 || weekday > 7) {
        return {};
    }
    return kWeekdays[static_cast<std::size_t>(weekday - 1)];
}

std::string diasemana(DayCount days)
{
    return weekdayName(weekdayNumber(days));
}

std::string monthName(int month)
{
    if (month < 1 || month > 12) {
        return {};
    }
    return kMonths[static_cast<std::size_t>(month - 1)];
}

std::string longDateText(DayCount days)
{
    const CivilDate c = civilFromDayCount(days);
    return diasemana(days) + ", " + std::to_string(c.day) + " de " + monthName(c.month) + " del " +
           std::to_string(c.year);
}

std::string shortDateText(DayCount days)
{
    const CivilDate c = civilFromDayCount(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
    return buf;
}

} // namespace kalibet::domain
