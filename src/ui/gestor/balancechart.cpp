#include "gestor/balancechart.h"

#include "domain/calendar.h"
#include "widgets/qtext.h"

namespace kalibet::ui {

BalanceChart::BalanceChart(QWidget* parent)
    : DateChart(ValueKind::Euros, parent)
{
    setTitle(qs(kTitle));
    setMinimumSize(220, 160);
}

namespace {

QDate dateOf(domain::DayCount day)
{
    const domain::CivilDate c = domain::civilFromDayCount(day);
    return {c.year, c.month, c.day};
}

} // namespace

void BalanceChart::setSeries(const std::vector<money::BalancePoint>& points,
                             const std::vector<domain::DayCount>& pending)
{
    std::vector<DatePoint> shown;
    shown.reserve(points.size());
    for (const money::BalancePoint& p : points) {
        shown.push_back({dateOf(p.date), static_cast<double>(p.balanceCents) / 100});
    }
    std::vector<QDate> marks;
    marks.reserve(pending.size());
    for (const domain::DayCount d : pending) {
        marks.push_back(dateOf(d));
    }
    setMarks(std::move(marks), qs(kPendingTip));
    setPoints(std::move(shown));
}

} // namespace kalibet::ui
