#pragma once

#include "stats/selection.h"
#include "widgets/barchart.h"
#include "widgets/gridchart.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <array>

class QGroupBox;
class QScrollBar;

namespace kalibet::ui {

/// The chart of the statistics tab: how often each number came out, numbers 1 to 25 or 25 to 49
/// (half selector HScroll2), as one series of bars or, under "Comparativa", seven by weekday with
/// their legend (Frame5). The seven series are a table, a row a number and a column a weekday,
/// each cell shaded in its weekday's colour by its count and the count written in it: seven bars
/// a number would be two pixels wide at the window's size, and 25 columns of seven cells too
/// narrow for their figures.
class EstadisticasGrafico final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EstadisticasGrafico)

public:
    explicit EstadisticasGrafico(QWidget* parent = nullptr);

    /// The colour of a weekday's series and legend square, Monday first: red, green, blue,
    /// yellow, magenta, cyan and black; the colours are toned so that they read on light and dark
    /// themes, and black is outlined in the text colour.
    static QColor weekdayColour(int day);
    /// The colour of the single series.
    static QColor plainColour();

    /// New tallies: the chart is drawn again.
    void showTallies(const stats::NumberTallies& tallies, bool comparativa);
    /// Chart refresh: the half of the selector, plain or by weekday.
    void refresh();
    /// What the chart shows now.
    const stats::ChartData& shown() const { return m_shown; }
    /// The chart in sight: mSChart1, or weekdayGrid under "Comparativa".
    Chart* shownChart() const;

    BarChart* mSChart1 = nullptr;
    GridChart* weekdayGrid = nullptr;
    QScrollBar* hScroll2 = nullptr;
    QGroupBox* frame5 = nullptr;

protected:
    void changeEvent(QEvent* e) override;

private:
    stats::NumberTallies m_tallies;
    bool m_comparativa = false;
    stats::ChartData m_shown;
};

} // namespace kalibet::ui
