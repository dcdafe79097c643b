#pragma once

#include "widgets/categorychart.h"

namespace kalibet::ui {

/// One series of a grid, a column of it: a name (in the tooltip), a short label under its
/// column (the name if empty), a colour, and one value a category.
struct GridSeries
{
    QString name;
    QString label;
    QColor colour;
    std::vector<double> values;

    QString shownLabel() const { return label.isEmpty() ? name : label; }
};

/// Counts by category and series as a table of cells: a row a category (its label on the left),
/// a column a series (its label under the grid); each cell shaded in its series' colour, paler
/// for the lowest count of the column and whole for the highest, with its figure written inside
/// where the type fits (down to a smallest size; all figures or none). Where several series side
/// by side would make bars too thin to read, every value keeps a cell of its own.
class GridChart : public CategoryChart<GridSeries>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridChart)

public:
    explicit GridChart(QWidget* parent = nullptr);

    /// The colour a column's highest count gets: the series' colour, or the text colour where
    /// the series' colour would not stand out from the background (black on a dark desktop).
    QColor fullColour(const GridSeries& series) const;
    /// The share of the full colour that a cell gets: from a tint for the column's lowest count
    /// to all of it for the highest; nothing for a count of 0.
    static double shade(double value, double lowest, double highest);

protected:
    Range valueRange() const override;
    bool hasValueAxis() const override { return false; }
    double leftMargin(const QFontMetricsF& metrics) const override;
    void layOutPlot(ChartLook& look) const override;
    void paintPlot(QPainter& painter, const ChartLook& look) const override;
    QString toolTipAt(const ChartLook& look, QPointF at) const override;
};

} // namespace kalibet::ui
