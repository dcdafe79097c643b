/*
 * Builds the day count from the computer's local time; today() is the floor of now(), so both rest
 * on one conversion.
 */
#include "domain/clock.h"

#include "platform/files.h"

#include <cmath>
#include <ctime>

namespace kalibet::domain {

DayCount SystemClock::today() const
{
    return static_cast<DayCount>(std::floor(now()));
}

double SystemClock::now() const
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::localTime(now);
    const DayCount day = dayCountFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // 18:00:00 gives 64800 / 86400.0 = 0.75.
    return day + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

} // namespace kalibet::domain
