#include "widgets/datechart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kalibet::ui {

DateChart::DateChart(ValueKind kind, QWidget* parent)
    : Chart(kind, parent)
{
    setLegendVisible(false);
}

void DateChart::setPoints(std::vector<DatePoint> points)
{
    m_points = std::move(points);
    dataChanged();
}

void DateChart::setLineColours(const QColor& onLight, const QColor& onDark)
{
    m_onLight = onLight;
    m_onDark = onDark;
    dataChanged();
}

void DateChart::setMarks(std::vector<QDate> dates, const QString& toolTip)
{
    m_marks = std::move(dates);
    m_markTip = toolTip;
    dataChanged();
}

QColor DateChart::lineColour() const
{
    return darkBackground() ? m_onDark : m_onLight;
}

Chart::Range DateChart::valueRange() const
{
    Range r;
    for (const DatePoint& p : m_points) {
        r.low = std::min(r.low, p.value);
        r.high = std::max(r.high, p.value);
    }
    return r;
}

double DateChart::rightMargin(const QFontMetricsF& metrics) const
{
    // Half the widest date label: the last one may sit at the right end.
    return std::ceil(metrics.horizontalAdvance(QStringLiteral("sept 2028")) / 2);
}

void DateChart::layOutPlot(ChartLook& look) const
{
    if (m_points.empty()) {
        return;
    }
    const QDate first = m_points.front().date;
    const QDate last = std::max(m_points.back().date, first.addDays(1)); // one day at least
    const double days = static_cast<double>(first.daysTo(last));
    const auto xOf = [&](QDate d) {
        return look.plot.left() + static_cast<double>(first.daysTo(d)) / days * look.plot.width();
    };
    for (const DatePoint& p : m_points) {
        look.points.push_back({p.date, p.value, QPointF(xOf(p.date), look.yOf(p.value))});
    }
    // A mark sits on the step of its day: the value of the last point at or before it.
    const double half = 4;
    for (const QDate d : m_marks) {
        if (d < m_points.front().date || d > m_points.back().date) {
            continue;
        }
        const auto after =
            std::upper_bound(m_points.begin(), m_points.end(), d,
                             [](QDate day, const DatePoint& p) { return day < p.date; });
        const QPointF at(xOf(d), look.yOf(std::prev(after)->value));
        look.marks.push_back({d, at, QRectF(at - QPointF(half, half), QSizeF(2 * half, 2 * half))});
    }
    const QFontMetricsF metrics(font());
    const double top = axisLabelTop(look, metrics);
    for (const DateTick& t : dateTicks(first, last, look.plot.width(), metrics)) {
        const double w = std::ceil(metrics.horizontalAdvance(t.text));
        look.axisLabels.push_back({t.text, QRectF(xOf(t.date) - w / 2, top, w, metrics.height())});
    }
    settleAxisLabels(look);
}

void DateChart::paintPlot(QPainter& painter, const ChartLook& look) const
{
    if (look.points.empty()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(lineColour(), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (look.points.size() == 1) {
        const QPointF at = look.points.front().at;
        painter.drawLine(at, QPointF(look.plot.right(), at.y()));
        paintMarks(painter, look);
        return;
    }
    QPainterPath path(look.points.front().at);
    for (std::size_t i = 1; i < look.points.size(); ++i) {
        path.lineTo(look.points[i].at.x(), look.points[i - 1].at.y());
        path.lineTo(look.points[i].at);
    }
    painter.drawPath(path);
    paintMarks(painter, look);
}

void DateChart::paintMarks(QPainter& painter, const ChartLook& look) const
{
    // A diamond in the marks' colour, outlined in the text colour so that it shows on any line.
    painter.setPen(QPen(look.text, 1));
    painter.setBrush(markColour());
    for (const ChartLook::Mark& m : look.marks) {
        const QRectF& r = m.rect;
        const QPointF diamond[] = {{r.center().x(), r.top()},
                                   {r.right(), r.center().y()},
                                   {r.center().x(), r.bottom()},
                                   {r.left(), r.center().y()}};
        painter.drawPolygon(diamond, 4);
    }
    painter.setBrush(Qt::NoBrush);
}

QString DateChart::toolTipAt(const ChartLook& look, QPointF at) const
{
    const QString day = QStringLiteral("dd/MM/yyyy");
    for (const ChartLook::Mark& m : look.marks) {
        if (m.rect.adjusted(-2, -2, 2, 2).contains(at)) {
            return chartLocale().toString(m.date, day) + QStringLiteral(": ") + m_markTip;
        }
    }
    if (look.points.empty() || at.x() < look.plot.left() - 4 || at.x() > look.plot.right() + 4 ||
        at.y() < look.plot.top() || at.y() > look.plot.bottom()) {
        return {};
    }
    // The step under the pointer: the last point at or left of it.
    const ChartLook::Point* under = &look.points.front();
    for (const ChartLook::Point& p : look.points) {
        if (p.at.x() <= at.x() + 0.5) {
            under = &p;
        }
    }
    return chartLocale().toString(under->date, day) + QStringLiteral(": ") +
           exactText(under->value, valueKind());
}

} // namespace kalibet::ui
