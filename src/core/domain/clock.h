#pragma once

#include "domain/calendar.h"

namespace kalibet::domain {

/// Source of today's date. The program asks it whenever it needs "today"; tests set it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual DayCount today() const = 0;
    /// Now: today's day count with the time of day as its fraction (18:00 is today + 0.75).
    virtual double now() const = 0;
};

/// Today's date from the computer's local time.
class SystemClock final : public Clock
{
public:
    DayCount today() const override;
    double now() const override;
};

/// A clock that says whatever it was set to: a day, at noon unless told another time.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(DayCount today = 0)
        : m_today(today)
    {}
    DayCount today() const override { return m_today; }
    double now() const override { return m_today + m_timeOfDay; }
    void set(DayCount today) { m_today = today; }
    /// The time of day as a fraction of the day (0.75 is 18:00).
    void setTimeOfDay(double fraction) { m_timeOfDay = fraction; }

private:
    DayCount m_today;
    double m_timeOfDay = 0.5;
};

} // namespace kalibet::domain
