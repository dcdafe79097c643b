#pragma once

#include "domain/calendar.h"

namespace kalibet::domain {

/// Source of today's date. The program asks it whenever it needs "today"; tests set it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual DayCount today() const = 0;
};

/// Today's date from the computer's local time.
class SystemClock final : public Clock
{
public:
    DayCount today() const override;
};

/// A clock that says whatever it was set to.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(DayCount today = 0)
        : m_today(today)
    {}
    DayCount today() const override { return m_today; }
    void set(DayCount today) { m_today = today; }

private:
    DayCount m_today;
};

} // namespace kalibet::domain
