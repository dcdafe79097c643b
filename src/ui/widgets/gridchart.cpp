#include "widgets/gridchart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalibet::ui {

namespace {

constexpr double kGap = 4;
/// The share of the full colour the lowest count above 0 of a column gets.
constexpr double kPalest = 0.15;

/// `from` moved towards `to` by `share` (0..1).
QColor mix(const QColor& from, const QColor& to, double share)
{
    const auto part = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return {part(from.red(), to.red()), part(from.green(), to.green()),
            part(from.blue(), to.blue())};
}

/// How light a colour looks (0..255).
double luma(const QColor& c)
{
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

} // namespace

GridChart::GridChart(QWidget* parent)
    : CategoryChart(ValueKind::Count, parent)
{
    setLegendVisible(false);
}

QColor GridChart::fullColour(const GridSeries& series) const
{
    const QColor b = palette().color(backgroundRole());
    const QColor& c = series.colour;
    const int apart = std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) +
                      std::abs(c.blue() - b.blue());
    if (apart < 150) {
        return palette().color(foregroundRole());
    }
    return series.colour;
}

double GridChart::shade(double value, double lowest, double highest)
{
    if (value <= 0) {
        return 0;
    }
    if (highest <= lowest) {
        return 1;
    }
    return kPalest + (1 - kPalest) * (value - lowest) / (highest - lowest);
}

Chart::Range GridChart::valueRange() const
{
    return {};
}

double GridChart::leftMargin(const QFontMetricsF& metrics) const
{
    double w = 0;
    for (const QString& c : m_categories) {
        w = std::max(w, metrics.horizontalAdvance(c));
    }
    return std::ceil(w) + 2 * kGap;
}

void GridChart::layOutPlot(ChartLook& look) const
{
    const int rows = categoryCount();
    if (rows == 0 || m_series.empty()) {
        return;
    }
    const auto columns = static_cast<double>(m_series.size());
    const double slot = look.plot.width() / columns;
    const double rowHeight = look.plot.height() / rows;
    const QColor background = look.background;
    const auto valueAt = [](const GridSeries& s, int row) {
        const auto i = static_cast<std::size_t>(row);
        return i < s.values.size() ? s.values[i] : 0.0;
    };

    // The figures: the largest type at which the widest fits a cell (a pixel narrower and lower
    // than its slot) with a pixel of air round its digits, which are as tall as capitals; none
    // when even the smallest does not.
    std::vector<QString> texts;
    for (int r = 0; r < rows; ++r) {
        for (const GridSeries& s : m_series) {
            texts.push_back(exactText(valueAt(s, r), valueKind()));
        }
    }
    const std::vector<QFont> sizes = shrinking(font(), smallestPointSize());
    const QFont* figureFont = nullptr;
    for (const QFont& f : sizes) {
        const QFontMetricsF m(f);
        double w = 0;
        for (const QString& t : texts) {
            w = std::max(w, m.horizontalAdvance(t));
        }
        if (std::ceil(w) + 2 <= std::floor(slot) - 1 &&
            std::ceil(m.capHeight()) + 2 <= std::floor(rowHeight) - 1) {
            figureFont = &f;
            break;
        }
    }
    if (figureFont != nullptr) {
        look.cellFont = *figureFont;
    }
    const QFontMetricsF figures(look.cellFont);
    // The rows' labels: the largest type whose lines fit the rows; at the smallest, those that
    // would touch the one above are left out below.
    look.rowFont = sizes.back();
    for (const QFont& f : sizes) {
        if (QFontMetricsF(f).height() <= std::floor(rowHeight)) { // rows lie on whole pixels
            look.rowFont = f;
            break;
        }
    }
    const QFontMetricsF rowMetrics(look.rowFont);

    // Each column shaded from its own lowest count to its highest.
    std::vector<double> lowest(m_series.size(), std::numeric_limits<double>::max());
    std::vector<double> highest(m_series.size(), 0.0);
    for (std::size_t s = 0; s < m_series.size(); ++s) {
        for (int r = 0; r < rows; ++r) {
            const double v = valueAt(m_series[s], r);
            if (v > 0) {
                lowest[s] = std::min(lowest[s], v);
            }
            highest[s] = std::max(highest[s], v);
        }
    }

    std::size_t t = 0;
    for (int r = 0; r < rows; ++r) {
        const double top = std::round(look.plot.top() + r * rowHeight);
        const double bottom = std::round(look.plot.top() + (r + 1) * rowHeight);
        for (std::size_t s = 0; s < m_series.size(); ++s, ++t) {
            const GridSeries& series = m_series[s];
            const double v = valueAt(series, r);
            const double left = std::round(look.plot.left() + static_cast<double>(s) * slot);
            const double right = std::round(look.plot.left() + static_cast<double>(s + 1) * slot);
            // A pixel of background between cells, so that equal neighbours stay two cells.
            const QRectF cell(left, top, right - left - 1, bottom - top - 1);
            const QColor fill =
                mix(background, fullColour(series), shade(v, lowest[s], highest[s]));
            const QColor ink = luma(fill) >= 140 ? QColor(Qt::black) : QColor(Qt::white);
            look.cells.push_back({r, static_cast<int>(s), v, cell, fill, ink});
            if (figureFont != nullptr) {
                // The rectangle of the digits: from the baseline up to the capitals' height.
                const double w = std::ceil(figures.horizontalAdvance(texts[t]));
                const double h = std::ceil(figures.capHeight());
                look.cellLabels.push_back(
                    {texts[t], QRectF(std::round(cell.center().x() - w / 2),
                                      std::round(cell.center().y() - h / 2), w, h)});
            }
        }
        // The category's label on the left of its row, at its middle.
        if (r < m_categories.size()) {
            const double w = std::ceil(rowMetrics.horizontalAdvance(m_categories[r]));
            const double h = rowMetrics.height();
            look.rowLabels.push_back(
                {m_categories[r],
                 QRectF(look.plot.left() - kGap - w, (top + bottom - 1) / 2 - h / 2, w, h)});
        }
    }
    // Labels of rows too low for them would touch: those that would are left out.
    std::vector<ChartLook::Text> kept;
    for (const ChartLook::Text& label : look.rowLabels) {
        if (kept.empty() || label.rect.top() >= kept.back().rect.bottom()) {
            kept.push_back(label);
        }
    }
    look.rowLabels = std::move(kept);

    // The series' labels under their columns.
    QStringList labels;
    for (const GridSeries& s : m_series) {
        labels.append(s.shownLabel());
    }
    layOutCategoryLabels(look, labels, slot, smallestPointSize());
}

void GridChart::paintPlot(QPainter& painter, const ChartLook& look) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ChartLook::Cell& c : look.cells) {
        painter.fillRect(c.rect, c.fill);
    }
    if (look.cellLabels.empty()) {
        return;
    }
    painter.setFont(look.cellFont);
    for (std::size_t i = 0; i < look.cells.size() && i < look.cellLabels.size(); ++i) {
        painter.setPen(look.cells[i].ink);
        const QRectF& r = look.cellLabels[i].rect;
        painter.drawText(QPointF(r.left(), r.bottom()), look.cellLabels[i].text);
    }
}

QString GridChart::toolTipAt(const ChartLook& look, QPointF at) const
{
    for (const ChartLook::Cell& c : look.cells) {
        if (c.rect.adjusted(0, 0, 1, 1).contains(at)) {
            QString head = categoryHead(c.row);
            const QString& name = m_series[static_cast<std::size_t>(c.column)].name;
            if (!name.isEmpty()) {
                head = head.isEmpty() ? name : head + QStringLiteral(", ") + name;
            }
            return head + QStringLiteral(": ") + exactText(c.value, valueKind());
        }
    }
    return {};
}

} // namespace kalibet::ui
