#include "domain/clock.h"

#include "platform/files.h"

#include <ctime>

namespace kalibet::domain {

DayCount SystemClock::today() const
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::localTime(now);
    return dayCountFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace kalibet::domain
