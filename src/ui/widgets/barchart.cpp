#include "widgets/barchart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kalibet::ui {

namespace {

/// The widest bar, so that one group of few bars does not become a wall.
constexpr double kWidestBar = 64;

} // namespace

BarChart::BarChart(ValueKind kind, QWidget* parent)
    : CategoryChart(kind, parent)
{}

void BarChart::setValuesShown(bool shown)
{
    m_valuesShown = shown;
    dataChanged();
}

Chart::Range BarChart::valueRange() const
{
    Range r;
    for (const BarSeries& s : m_series) {
        for (const double v : s.values) {
            r.low = std::min(r.low, v);
            r.high = std::max(r.high, v);
        }
    }
    return r;
}

bool BarChart::valuesOnTop() const
{
    return m_valuesShown;
}

std::vector<Chart::LegendItem> BarChart::legendItems() const
{
    std::vector<LegendItem> items;
    for (const BarSeries& s : m_series) {
        items.push_back({s.name, s.colour});
    }
    return items;
}

void BarChart::layOutPlot(ChartLook& look) const
{
    const int n = categoryCount();
    if (n == 0 || m_series.empty()) {
        return;
    }
    const auto groups = static_cast<double>(m_series.size());
    const double slot = look.plot.width() / n;
    const double share = m_series.size() == 1 ? 0.7 : 0.86;
    const double barWidth = std::clamp(std::floor(slot * share / groups), 1.0, kWidestBar);
    for (int c = 0; c < n; ++c) {
        const double centre = look.plot.left() + (c + 0.5) * slot;
        const double left = std::round(centre - barWidth * groups / 2);
        for (std::size_t s = 0; s < m_series.size(); ++s) {
            const BarSeries& series = m_series[s];
            const auto index = static_cast<std::size_t>(c);
            const double v = index < series.values.size() ? series.values[index] : 0.0;
            const double top = std::round(look.yOf(std::max(v, 0.0)));
            const double bottom = std::round(look.yOf(std::min(v, 0.0)));
            look.bars.push_back(
                {static_cast<int>(s), c, v,
                 QRectF(left + static_cast<double>(s) * barWidth, top, barWidth, bottom - top),
                 series.colour});
        }
    }

    layOutCategoryLabels(look, m_categories, slot, smallestPointSize());

    if (!m_valuesShown) {
        return;
    }
    // Figures over the bars: the largest type at which each fits the room between its bar's
    // neighbours; none when even the smallest does not.
    const QFontMetricsF base(font());
    const std::vector<QFont> sizes = shrinking(font(), smallestPointSize());
    const double pitch = m_series.size() == 1 ? slot : barWidth;
    std::vector<QString> texts;
    for (const ChartLook::Bar& b : look.bars) {
        texts.push_back(exactText(b.value, valueKind()));
    }
    const QFont* figureFont = nullptr;
    for (const QFont& f : sizes) {
        const QFontMetricsF m(f);
        double w = 0;
        for (const QString& t : texts) {
            w = std::max(w, m.horizontalAdvance(t));
        }
        if (w + 2 <= pitch) {
            figureFont = &f;
            break;
        }
    }
    if (figureFont == nullptr) {
        return;
    }
    look.valueFont = *figureFont;
    const QFontMetricsF figures(*figureFont);
    const double line = figures.height();
    for (std::size_t i = 0; i < look.bars.size(); ++i) {
        const ChartLook::Bar& b = look.bars[i];
        const double w = std::ceil(figures.horizontalAdvance(texts[i]));
        const double x = b.rect.center().x() - w / 2;
        QRectF r;
        if (b.value >= 0) {
            r = QRectF(x, b.rect.top() - 1 - line, w, line);
            if (r.top() < look.plot.top() - base.height() / 2) {
                continue;
            }
        } else {
            r = QRectF(x, b.rect.bottom() + 1, w, line);
            if (r.bottom() > look.plot.bottom()) {
                continue;
            }
        }
        look.valueLabels.push_back({texts[i], r});
    }
}

void BarChart::paintPlot(QPainter& painter, const ChartLook& look) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ChartLook::Bar& b : look.bars) {
        if (b.rect.height() <= 0) {
            continue;
        }
        painter.fillRect(b.rect, b.colour);
        const QColor& outline = m_series[static_cast<std::size_t>(b.series)].outline;
        if (outline.isValid()) {
            painter.setPen(QPen(outline, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(b.rect.adjusted(0, 0, -1, -1));
        }
    }
}

QString BarChart::toolTipAt(const ChartLook& look, QPointF at) const
{
    if (at.y() < look.plot.top() || at.y() > look.plot.bottom()) {
        return {};
    }
    for (const ChartLook::Bar& b : look.bars) {
        if (at.x() >= b.rect.left() && at.x() < b.rect.right()) {
            QString head = categoryHead(b.category);
            const QString& name = m_series[static_cast<std::size_t>(b.series)].name;
            if (!name.isEmpty() && (m_series.size() > 1 || head.isEmpty())) {
                head = head.isEmpty() ? name : head + QStringLiteral(", ") + name;
            }
            return head + QStringLiteral(": ") + exactText(b.value, valueKind());
        }
    }
    return {};
}

} // namespace kalibet::ui
