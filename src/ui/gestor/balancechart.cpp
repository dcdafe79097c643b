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

void BalanceChart::setSeries(const std::vector<money::BalancePoint>& points)
{
    std::vector<DatePoint> shown;
    shown.reserve(points.size());
    for (const money::BalancePoint& p : points) {
        const domain::CivilDate c = domain::civilFromDayCount(p.date);
        shown.push_back({QDate(c.year, c.month, c.day), static_cast<double>(p.balanceCents) / 100});
    }
    setPoints(std::move(shown));
}

} // namespace kalibet::ui
