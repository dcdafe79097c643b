#pragma once

#include "widgets/chart.h"

namespace kalibet::ui {

/// One value on one day.
struct DatePoint
{
    QDate date;
    double value = 0;
};

/// A value over dates as steps: each value holds from its day until the next point's day, where
/// the line goes straight up or down to the next value. The dates along the bottom are days,
/// months or years, whichever keeps their labels apart.
class DateChart : public Chart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateChart)

public:
    explicit DateChart(ValueKind kind = ValueKind::Euros, QWidget* parent = nullptr);

    /// The points, oldest first.
    void setPoints(std::vector<DatePoint> points);
    const std::vector<DatePoint>& points() const { return m_points; }
    /// The line's colour on a light and on a dark background.
    void setLineColours(const QColor& onLight, const QColor& onDark);
    /// Days to mark on the line, each with a small diamond and `toolTip` under the pointer
    /// ("premio pendiente de importe"); days outside the points' span are left out.
    void setMarks(std::vector<QDate> dates, const QString& toolTip);
    const std::vector<QDate>& marks() const { return m_marks; }
    /// The marks' colour, which stands apart from the line on light and dark backgrounds.
    static QColor markColour() { return {0xF0, 0x9A, 0x2E}; }

protected:
    Range valueRange() const override;
    double rightMargin(const QFontMetricsF& metrics) const override;
    void layOutPlot(ChartLook& look) const override;
    void paintPlot(QPainter& painter, const ChartLook& look) const override;
    QString toolTipAt(const ChartLook& look, QPointF at) const override;

private:
    QColor lineColour() const;
    void paintMarks(QPainter& painter, const ChartLook& look) const;

    std::vector<DatePoint> m_points;
    std::vector<QDate> m_marks;
    QString m_markTip;
    QColor m_onLight{0x1F, 0x6F, 0xB4};
    QColor m_onDark{0x6C, 0xB4, 0xF0};
};

} // namespace kalibet::ui
