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

void EstadisticasGrafico::refresh()
{
    m_shown = stats::chartData(m_tallies, hScroll2->value(), m_comparativa);
    // Black bars (Sunday) and the single series get an outline in the text colour, which
    // shows on a dark theme; the coloured weekday bars are too thin for one.
    const QColor text = palette().color(QPalette::Text); // the chart's, which it inherits
    std::vector<BarSeries> series;
    for (std::size_t s = 0; s < m_shown.series.size(); ++s) {
        const stats::ChartSeries& one = m_shown.series[s];
        BarSeries bars;
        bars.name = qs(one.name);
        bars.colour = m_comparativa ? weekdayColour(static_cast<int>(s)) : plainColour();
        if (!m_comparativa || bars.colour == QColor(Qt::black)) {
            bars.outline = text;
        }
        bars.values.assign(one.values.begin(), one.values.end());
        series.push_back(std::move(bars));
    }
    QStringList labels;
    for (const std::string& label : m_shown.labels) {
        labels.append(qs(label).trimmed()); // the leading blank only costs room under the bar
    }
    mSChart1->setData(labels, std::move(series));
}

void EstadisticasGrafico::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        refresh(); // the outlines take the new text colour
    }
}

} // namespace kalibet::ui
