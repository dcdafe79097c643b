#include "estadisticas/estadisticasgrafico.h"

#include "widgets/qtext.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kalibet::ui {

namespace {

// Mid tones: each stands out on a white and on a near-black background; black, as the legend
// says, stands out by its outline.
constexpr std::array<QRgb, 7> kWeekdayColours{
    qRgb(229, 57, 53),  // red
    qRgb(67, 160, 71),  // green
    qRgb(30, 136, 229), // blue
    qRgb(240, 200, 40), // yellow
    qRgb(213, 0, 213),  // magenta
    qRgb(0, 188, 212),  // cyan
    qRgb(0, 0, 0),      // black: its square and its bars get an outline in the text colour
};

} // namespace

QColor EstadisticasGrafico::weekdayColour(int day)
{
    return QColor(kWeekdayColours[static_cast<std::size_t>(std::clamp(day, 0, 6))]);
}

QColor EstadisticasGrafico::plainColour()
{
    return QColor(30, 136, 229);
}

EstadisticasGrafico::EstadisticasGrafico(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Grafico"));
    mSChart1 = new BarChart(ValueKind::Count, this);
    mSChart1->setObjectName(QStringLiteral("MSChart1"));
    // A panel of its own, like the lists beside it; the weekday legend is Frame5, below.
    mSChart1->setBackgroundRole(QPalette::Base);
    mSChart1->setForegroundRole(QPalette::Text);
    mSChart1->setAutoFillBackground(false);
    mSChart1->setLegendVisible(false);
    mSChart1->setCategoryCaption(QStringLiteral("Número"));
    // Wide enough for the 25 numbers under the bars at a readable size.
    mSChart1->setMinimumSize(460, 260);

    weekdayGrid = new GridChart(this);
    weekdayGrid->setObjectName(QStringLiteral("MSChart1Comparativa"));
    weekdayGrid->setBackgroundRole(QPalette::Base);
    weekdayGrid->setForegroundRole(QPalette::Text);
    weekdayGrid->setCategoryCaption(QStringLiteral("Número"));
    weekdayGrid->setMinimumSize(460, 260);
    weekdayGrid->setVisible(false);

    hScroll2 = new QScrollBar(Qt::Horizontal, this);
    hScroll2->setObjectName(QStringLiteral("HScroll2"));
    hScroll2->setRange(1, 2);
    hScroll2->setPageStep(1);
    hScroll2->setValue(1);

    frame5 = new QGroupBox(QStringLiteral("Leyenda"), this);
    frame5->setObjectName(QStringLiteral("Frame5"));
    auto* legend = new QHBoxLayout(frame5);
    for (std::size_t d = 0; d < 7; ++d) {
        auto* square = new QLabel(frame5);
        square->setObjectName(QStringLiteral("Frame5Square_%1").arg(d));
        square->setFixedSize(14, 14);
        square->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid palette(text);")
                .arg(weekdayColour(static_cast<int>(d)).name()));
        auto* caption = new QLabel(QString::fromLatin1(stats::kWeekdayCaptions[d]), frame5);
        legend->addWidget(square);
        legend->addWidget(caption);
        legend->addSpacing(6);
    }
    legend->addStretch(1);
    frame5->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mSChart1, 1);
    layout->addWidget(weekdayGrid, 1);
    layout->addWidget(hScroll2);
    layout->addWidget(frame5);

    connect(hScroll2, &QScrollBar::valueChanged, this, &EstadisticasGrafico::refresh);
    refresh();
}

void EstadisticasGrafico::showTallies(const stats::NumberTallies& tallies, bool comparativa)
{
    m_tallies = tallies;
    m_comparativa = comparativa;
    frame5->setVisible(comparativa);
    refresh();
}

Chart* EstadisticasGrafico::shownChart() const
{
    if (m_comparativa) {
        return weekdayGrid;
    }
    return mSChart1;
}

void EstadisticasGrafico::refresh()
{
    m_shown = stats::chartData(m_tallies, hScroll2->value(), m_comparativa);
    QStringList labels;
    for (const std::string& label : m_shown.labels) {
        labels.append(qs(label).trimmed()); // the leading blank only costs room under the bar
    }
    if (m_comparativa) {
        std::vector<GridSeries> days;
        for (std::size_t s = 0; s < m_shown.series.size(); ++s) {
            const stats::ChartSeries& one = m_shown.series[s];
            // The legend's letters under the columns ("L" ... "D"), the day's name in the
            // tooltip.
            days.push_back({qs(one.name),
                            s < stats::kWeekdayCaptions.size()
                                ? QString::fromLatin1(stats::kWeekdayCaptions[s])
                                : QString(),
                            weekdayColour(static_cast<int>(s)),
                            std::vector<double>(one.values.begin(), one.values.end())});
        }
        weekdayGrid->setData(labels, std::move(days));
    } else {
        // The bars get an outline in the text colour, which shows on a dark theme.
        BarSeries bars;
        bars.colour = plainColour();
        bars.outline = palette().color(QPalette::Text); // the chart's, which it inherits
        if (!m_shown.series.empty()) {
            bars.name = qs(m_shown.series.front().name);
            bars.values.assign(m_shown.series.front().values.begin(),
                               m_shown.series.front().values.end());
        }
        mSChart1->setData(labels, {std::move(bars)});
    }
    mSChart1->setVisible(!m_comparativa);
    weekdayGrid->setVisible(m_comparativa);
}

void EstadisticasGrafico::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        refresh(); // the outlines take the new text colour
    }
}

} // namespace kalibet::ui
