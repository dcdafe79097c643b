#include "widgets/chart.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace kalibet::ui {

namespace {

constexpr double kMargin = 6;
constexpr double kGap = 4;

QFont titleFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}

} // namespace

double ChartLook::yOf(double value) const
{
    const double span = scale.high - scale.low;
    if (span <= 0) {
        return plot.bottom();
    }
    return plot.bottom() - (value - scale.low) / span * plot.height();
}

std::vector<ChartLook::Text> ChartLook::texts() const
{
    std::vector<Text> all;
    if (!title.text.isEmpty()) {
        all.push_back(title);
    }
    all.insert(all.end(), tickLabels.begin(), tickLabels.end());
    all.insert(all.end(), axisLabels.begin(), axisLabels.end());
    all.insert(all.end(), valueLabels.begin(), valueLabels.end());
    all.insert(all.end(), rowLabels.begin(), rowLabels.end());
    all.insert(all.end(), cellLabels.begin(), cellLabels.end());
    if (!note.text.isEmpty()) {
        all.push_back(note);
    }
    for (const LegendEntry& e : legend) {
        all.push_back(e.label);
    }
    return all;
}

Chart::Chart(ValueKind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Chart::~Chart() = default;

void Chart::setTitle(const QString& title)
{
    m_title = title;
    dataChanged();
}

void Chart::setLegendVisible(bool visible)
{
    m_legendVisible = visible;
    dataChanged();
}

void Chart::setNote(const QString& note)
{
    m_note = note;
    dataChanged();
}

const ChartLook& Chart::look() const
{
    if (m_stale) {
        m_look = ChartLook{};
        layOut(m_look);
        m_stale = false;
    }
    return m_look;
}

QSize Chart::sizeHint() const
{
    return {400, 260};
}

QSize Chart::minimumSizeHint() const
{
    return {160, 120};
}

bool Chart::darkBackground() const
{
    return palette().color(backgroundRole()).lightness() < 128;
}

void Chart::dataChanged()
{
    m_stale = true;
    update();
}

double Chart::axisLabelTop(const ChartLook& look, const QFontMetricsF& metrics)
{
    // Below the lowest tick's label, which reaches half a line under the plot.
    return look.plot.bottom() + metrics.height() / 2 + 2;
}

void Chart::settleAxisLabels(ChartLook& look) const
{
    std::vector<ChartLook::Text> kept;
    for (ChartLook::Text t : look.axisLabels) {
        if (t.rect.left() < 0) {
            t.rect.moveLeft(0);
        }
        if (t.rect.right() > width()) {
            t.rect.moveRight(width());
        }
        if (!kept.empty() && t.rect.left() < kept.back().rect.right() + kGap) {
            continue;
        }
        kept.push_back(t);
    }
    look.axisLabels = std::move(kept);
}

std::vector<QFont> Chart::shrinking(const QFont& base, qreal smallest)
{
    std::vector<QFont> out{base};
    if (base.pointSizeF() <= 0) {
        return out; // a size in pixels: kept
    }
    for (qreal size = base.pointSizeF() - 0.5; size >= smallest - 1e-9; size -= 0.5) {
        QFont f = base;
        f.setPointSizeF(size);
        out.push_back(f);
    }
    return out;
}

void Chart::layOutCategoryLabels(ChartLook& look, const QStringList& labels, double slot,
                                 qreal smallest) const
{
    const double labelTop = axisLabelTop(look, QFontMetricsF(font()));
    const std::vector<QFont> sizes = shrinking(font(), smallest);
    QFont chosen = sizes.back();
    int every = 1;
    const auto widest = [&](const QFont& f) {
        const QFontMetricsF m(f);
        double w = 0;
        for (const QString& label : labels) {
            w = std::max(w, m.horizontalAdvance(label));
        }
        return std::ceil(w); // as the labels' rectangles take it
    };
    bool fits = false;
    for (const QFont& f : sizes) {
        if (widest(f) + kGap <= slot) {
            chosen = f;
            fits = true;
            break;
        }
    }
    if (!fits) {
        every = static_cast<int>(std::ceil((widest(chosen) + kGap) / slot));
    }
    look.axisFont = chosen;
    const QFontMetricsF m(chosen);
    for (int c = 0; c < static_cast<int>(labels.size()); c += every) {
        const QString text = m.elidedText(labels[c], Qt::ElideRight, look.plot.width());
        const double w = std::ceil(m.horizontalAdvance(text));
        const double centre = look.plot.left() + (c + 0.5) * slot;
        look.axisLabels.push_back({text, QRectF(centre - w / 2, labelTop, w, m.height())});
    }
    settleAxisLabels(look);
}

void Chart::layOut(ChartLook& look) const
{
    const QPalette& p = palette();
    look.background = p.color(backgroundRole());
    look.text = p.color(foregroundRole());
    look.grid = look.text;
    look.grid.setAlpha(50);

    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);

    if (!m_title.isEmpty()) {
        const QFontMetricsF tm(titleFont(font()));
        QRectF r = tm.boundingRect(QRectF(area.left(), area.top(), area.width(), 10000),
                                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_title);
        r.setLeft(std::max(r.left(), area.left()));
        r.setRight(std::min(r.right(), area.right()));
        look.title = {m_title, r};
        area.setTop(r.bottom() + kGap);
    }

    if (m_legendVisible) {
        const std::vector<LegendItem> items = legendItems();
        // Rows from the top of the legend; moved down into place below.
        double x = area.left();
        double y = 0;
        const double swatch = std::round(line * 0.7);
        std::vector<ChartLook::LegendEntry> entries;
        for (const LegendItem& item : items) {
            const double w = swatch + kGap + metrics.horizontalAdvance(item.name);
            if (x > area.left() && x + w > area.right()) {
                x = area.left();
                y += line + 2;
            }
            ChartLook::LegendEntry e;
            e.swatch = QRectF(x, y + (line - swatch) / 2, swatch, swatch);
            e.label = {item.name, QRectF(x + swatch + kGap, y, w - swatch - kGap, line)};
            e.colour = item.colour;
            entries.push_back(e);
            x += w + 3 * kGap;
        }
        if (!entries.empty()) {
            const double height = y + line;
            // Each row centred.
            double rowTop = -1;
            std::size_t rowStart = 0;
            const auto centre = [&](std::size_t end) {
                const double right = entries[end - 1].label.rect.right();
                const double shift = std::floor((area.right() - right) / 2);
                for (std::size_t i = rowStart; i < end; ++i) {
                    entries[i].swatch.translate(shift, 0);
                    entries[i].label.rect.translate(shift, 0);
                }
            };
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].label.rect.top() != rowTop) {
                    if (i > 0) {
                        centre(i);
                    }
                    rowStart = i;
                    rowTop = entries[i].label.rect.top();
                }
            }
            centre(entries.size());
            const double top = area.bottom() - height;
            for (ChartLook::LegendEntry& e : entries) {
                e.swatch.translate(0, top);
                e.label.rect.translate(0, top);
            }
            look.legend = std::move(entries);
            area.setBottom(top - kGap);
        }
    }

    // The plot: half a line on top for the highest tick's label, the axis labels under it.
    const double plotTop = area.top() + (hasValueAxis() ? line / 2 : 0);
    const double plotBottom = std::max(plotTop + 1, area.bottom() - line - line / 2 - 2);
    const double height = plotBottom - plotTop;
    double plotLeft = area.left() + leftMargin(metrics);
    if (hasValueAxis()) {
        Range range = valueRange();
        if (valuesOnTop()) {
            // A line of room above the tallest bar for its figure.
            const double room = std::min(0.5, (line + 2) / height);
            range.high = std::max(range.high, 0.0) +
                         (std::max(range.high, 0.0) - std::min(range.low, 0.0)) * room / (1 - room);
        }
        look.scale = niceScale(range.low, range.high, maxIntervalsFor(height, line), m_kind);
        double labelWidth = 0;
        for (const Tick& t : look.scale.ticks) {
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(t.text));
        }
        plotLeft = area.left() + std::ceil(labelWidth) + 2 * kGap;
    } else {
        look.scale.ticks.clear();
    }
    const double plotRight = std::max(plotLeft + 1, area.right() - rightMargin(metrics));
    look.plot = QRectF(QPointF(std::round(plotLeft), std::round(plotTop)),
                       QPointF(std::round(plotRight), std::round(plotBottom)));

    // On a plot too low for its ticks' labels (a chart squeezed below its size) those that
    // would touch the one below are left out, with their grid lines.
    std::vector<Tick> labelled;
    for (const Tick& t : look.scale.ticks) {
        const double y = look.yOf(t.value);
        const double w = std::ceil(metrics.horizontalAdvance(t.text));
        const QRectF r(look.plot.left() - kGap - w, y - line / 2, w, line);
        if (!look.tickLabels.empty() && r.bottom() > look.tickLabels.back().rect.top()) {
            continue;
        }
        look.tickY.push_back(y);
        look.tickLabels.push_back({t.text, r});
        labelled.push_back(t);
    }
    look.scale.ticks = std::move(labelled);
    look.axisFont = font();
    look.valueFont = font();
    look.cellFont = font();
    look.rowFont = font();
    layOutPlot(look);

    if (!m_note.isEmpty()) {
        // In the middle of the plot, on as many lines as its width needs; on a plot too low for
        // them, on one line cut short; on one too low for a line, not at all. It may reach half a
        // line above and below the plot, where only the axes' labels beside and under it are.
        const QRectF room = look.plot.adjusted(kGap, -line / 2, -kGap, line / 2);
        QRectF r = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, m_note);
        QString shown = m_note;
        if (r.height() > room.height() || r.width() > room.width()) {
            shown = metrics.elidedText(m_note, Qt::ElideRight, room.width());
            r = metrics.boundingRect(room, Qt::AlignCenter, shown);
        }
        if (!shown.isEmpty() && r.height() <= room.height() && r.width() <= room.width()) {
            look.note = {shown, r};
        }
    }
}

bool Chart::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString text = toolTipAt(look(), help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(e);
}

void Chart::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange ||
        e->type() == QEvent::StyleChange) {
        dataChanged();
    }
}

void Chart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    m_stale = true;
}

void Chart::paintEvent(QPaintEvent*)
{
    const ChartLook& l = look();
    QPainter painter(this);
    painter.fillRect(rect(), l.background);

    if (!l.title.text.isEmpty()) {
        painter.setFont(titleFont(font()));
        painter.setPen(l.text);
        painter.drawText(l.title.rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         l.title.text);
    }

    // Grid lines at the ticks; the line of zero in the text colour, as the axis.
    painter.setFont(font());
    for (std::size_t i = 0; i < l.tickY.size(); ++i) {
        const double y = std::round(l.tickY[i]) + 0.5;
        const bool zero = l.scale.ticks[i].value == 0;
        painter.setPen(QPen(zero ? l.text : l.grid, 1));
        painter.drawLine(QPointF(l.plot.left() - kGap / 2, y), QPointF(l.plot.right(), y));
        painter.setPen(l.text);
        painter.drawText(l.tickLabels[i].rect, Qt::AlignRight | Qt::AlignVCenter,
                         l.tickLabels[i].text);
    }
    if (hasValueAxis()) {
        painter.setPen(QPen(l.text, 1));
        painter.drawLine(QPointF(l.plot.left() + 0.5, l.plot.top()),
                         QPointF(l.plot.left() + 0.5, l.plot.bottom()));
    }

    paintPlot(painter, l);

    painter.setPen(l.text);
    painter.setFont(l.axisFont);
    for (const ChartLook::Text& t : l.axisLabels) {
        painter.drawText(t.rect, Qt::AlignCenter, t.text);
    }
    painter.setFont(l.valueFont);
    for (const ChartLook::Text& t : l.valueLabels) {
        painter.drawText(t.rect, Qt::AlignCenter, t.text);
    }
    painter.setFont(l.rowFont);
    for (const ChartLook::Text& t : l.rowLabels) {
        painter.drawText(t.rect, Qt::AlignRight | Qt::AlignVCenter, t.text);
    }
    painter.setFont(font());
    if (!l.note.text.isEmpty()) {
        painter.drawText(l.note.rect.adjusted(-1, 0, 1, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         l.note.text);
    }
    for (const ChartLook::LegendEntry& e : l.legend) {
        painter.fillRect(e.swatch, e.colour);
        painter.setPen(QPen(l.text, 1));
        painter.drawRect(e.swatch.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.drawText(e.label.rect, Qt::AlignLeft | Qt::AlignVCenter, e.label.text);
    }
}

} // namespace kalibet::ui
