#pragma once

#include "widgets/chart.h"

#include <QStringList>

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
class BarChart : public Chart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarChart)

public:
    explicit BarChart(ValueKind kind = ValueKind::Count, QWidget* parent = nullptr);

    void setData(const QStringList& categories, std::vector<BarSeries> series);
    const QStringList& categories() const { return m_categories; }
    const std::vector<BarSeries>& series() const { return m_series; }

    /// Whether figures are written above the bars (where they fit). On by default.
    void setValuesShown(bool shown);
    /// The smallest type size the category labels and figures shrink to.
    void setSmallestPointSize(qreal points);
    /// The tooltip's word before a category ("Número" gives "Número 7, Lunes: 152").
    void setCategoryCaption(const QString& caption);

protected:
    Range valueRange() const override;
    bool valuesOnTop() const override;
    std::vector<LegendItem> legendItems() const override;
    void layOutPlot(ChartLook& look) const override;
    void paintPlot(QPainter& painter, const ChartLook& look) const override;
    QString toolTipAt(const ChartLook& look, QPointF at) const override;

private:
    int categoryCount() const;

    QStringList m_categories;
    std::vector<BarSeries> m_series;
    bool m_valuesShown = true;
    qreal m_smallest = 6.5;
    QString m_caption;
};

} // namespace kalibet::ui
