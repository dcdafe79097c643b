#pragma once

#include "widgets/categorychart.h"

namespace kalibet::ui {

/// One series of bars: a name (legend and tooltip), a colour, an outline when the colour alone
/// would not stand out, and one value a category.
struct BarSeries
{
    QString name;
    QColor colour;
    QColor outline; ///< none when invalid
    std::vector<double> values;
};

/// Bars by category: one series gives single bars, several give a group a category, side by
/// side in the series' order. Bars take whole pixels and never overlap; the figure of a bar is
/// written above it where it fits; the category labels shrink down to a smallest type size and
/// then skip, so they never overlap either.
class BarChart : public CategoryChart<BarSeries>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarChart)

public:
    explicit BarChart(ValueKind kind = ValueKind::Count, QWidget* parent = nullptr);

    /// Whether figures are written above the bars (where they fit). On by default.
    void setValuesShown(bool shown);

protected:
    Range valueRange() const override;
    bool valuesOnTop() const override;
    std::vector<LegendItem> legendItems() const override;
    void layOutPlot(ChartLook& look) const override;
    void paintPlot(QPainter& painter, const ChartLook& look) const override;
    QString toolTipAt(const ChartLook& look, QPointF at) const override;

private:
    bool m_valuesShown = true;
};

} // namespace kalibet::ui
