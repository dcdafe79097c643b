#pragma once

#include "widgets/chartscale.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QWidget>

#include <vector>

class QFontMetricsF;
class QPainter;

namespace kalibet::ui {

/// Everything a chart shows and where, in the widget's pixels: each text with its rectangle,
/// each bar, each point. The chart paints exactly this, so the tests read what a reader sees.
struct ChartLook
{
    struct Text
    {
        QString text;
        QRectF rect;
    };
    struct Bar
    {
        int series = 0;
        int category = 0;
        double value = 0;
        QRectF rect; ///< whole pixels
        QColor colour;
    };
    struct Point
    {
        QDate date;
        double value = 0;
        QPointF at;
    };
    struct LegendEntry
    {
        Text label;
        QRectF swatch;
        QColor colour;
    };
    /// A cell of a grid: a value shaded in its series' colour, its figure written where it fits.
    struct Cell
    {
        int row = 0;    ///< the category
        int column = 0; ///< the series
        double value = 0;
        QRectF rect; ///< whole pixels
        QColor fill;
        QColor ink; ///< the figure's colour, which reads on `fill`
    };
    /// A mark on a date of a line (such as a prize still waiting for its amount).
    struct Mark
    {
        QDate date;
        QPointF at;  ///< on the line at that date
        QRectF rect; ///< what the pointer finds it by
    };

    QRectF plot; ///< the area of the bars or the line
    Text title;  ///< empty when the chart has none
    Text note;   ///< a sentence in the middle of the plot, such as why it is empty
    ValueScale scale;
    std::vector<Text> tickLabels; ///< one a tick of `scale`, bottom up
    std::vector<double> tickY;    ///< the height of each tick's grid line
    std::vector<Text> axisLabels; ///< under the plot: categories or dates, left to right
    QFont axisFont;               ///< the type of axisLabels
    std::vector<Text> valueLabels;
    QFont valueFont;
    std::vector<Bar> bars;
    std::vector<Point> points;
    std::vector<Mark> marks;
    std::vector<Text> rowLabels;  ///< left of a grid, top down
    QFont rowFont;                ///< the type of rowLabels
    std::vector<Text> cellLabels; ///< one a cell, in the cells' order, or none
    QFont cellFont;
    std::vector<Cell> cells;
    std::vector<LegendEntry> legend;
    QColor background;
    QColor text;
    QColor grid;

    /// The height of a value on the value axis.
    double yOf(double value) const;
    /// Every text shown, whatever its part of the chart.
    std::vector<Text> texts() const;
};

/// A chart painted with QPainter: a title on top, a value axis on the left with "nice" ticks
/// for the height it gets (whole numbers or euros, Spanish figures), the plot, an axis under it
/// and a legend at the bottom. Its colours come from the palette (background and foreground
/// roles), so it reads on light and dark themes; it shows the exact value of what the pointer
/// rests on as a tooltip. The kinds of plot (BarChart, DateChart) derive from it.
class Chart : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Chart)

public:
    explicit Chart(ValueKind kind, QWidget* parent = nullptr);
    ~Chart() override;

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    void setLegendVisible(bool visible);
    /// A sentence shown in the middle of the plot (such as why it shows nothing); empty for none.
    void setNote(const QString& note);
    ValueKind valueKind() const { return m_kind; }

    /// What the chart shows at its present size, palette and data.
    const ChartLook& look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    struct Range
    {
        double low = 0;
        double high = 0;
    };
    struct LegendItem
    {
        QString name;
        QColor colour;
    };

    /// The values to fit on the value axis.
    virtual Range valueRange() const = 0;
    /// Whether values are written above the bars: the axis then keeps a line of room on top.
    virtual bool valuesOnTop() const { return false; }
    /// Whether the chart has a value axis on its left; a grid has its row names there instead.
    virtual bool hasValueAxis() const { return true; }
    /// Room the plot leaves on its left when there is no value axis.
    virtual double leftMargin(const QFontMetricsF&) const { return 0; }
    /// Room the plot leaves on its right for the axis labels under it.
    virtual double rightMargin(const QFontMetricsF&) const { return 0; }
    virtual std::vector<LegendItem> legendItems() const { return {}; }
    /// Fills the plot's part of `look` (bars or points, axis and value labels); `look.plot`,
    /// `look.scale` and the colours are set.
    virtual void layOutPlot(ChartLook& look) const = 0;
    /// Paints the plot's part of `look`, over the grid.
    virtual void paintPlot(QPainter& painter, const ChartLook& look) const = 0;
    /// The tooltip of a point of the widget, or an empty text.
    virtual QString toolTipAt(const ChartLook& look, QPointF at) const = 0;

    /// Whether the palette's background is dark.
    bool darkBackground() const;
    /// Data changed: the look is worked out again and painted.
    void dataChanged();
    /// Top of the labels under the plot, for the plot's layout.
    static double axisLabelTop(const ChartLook& look, const QFontMetricsF& metrics);
    /// Keeps the axis labels inside the widget and drops any that would touch the one before.
    void settleAxisLabels(ChartLook& look) const;
    /// Sizes from the widget's type down to `smallest`, half a point at a time.
    static std::vector<QFont> shrinking(const QFont& base, qreal smallest);
    /// The labels under the plot, one a slot `slot` wide from its left: the largest type down to
    /// `smallest` at which the widest fits its slot with air either side; at the smallest, every
    /// k-th; a label wider than the whole plot is shortened. Sets `look.axisFont`.
    void layOutCategoryLabels(ChartLook& look, const QStringList& labels, double slot,
                              qreal smallest) const;

    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void layOut(ChartLook& look) const;

    ValueKind m_kind;
    QString m_title;
    QString m_note;
    bool m_legendVisible = true;
    mutable bool m_stale = true;
    mutable ChartLook m_look;
};

} // namespace kalibet::ui
