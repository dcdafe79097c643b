#include "estadisticasgrafico.h"

#include "qtext.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValueAxis>

namespace kalibet::ui {

namespace {

// Mid tones: each stands out on a white and on a near-black background.
constexpr std::array<QRgb, 7> kWeekdayColours{
    qRgb(229, 57, 53),   // red
    qRgb(67, 160, 71),   // green
    qRgb(30, 136, 229),  // blue
    qRgb(240, 200, 40),  // yellow
    qRgb(213, 0, 213),   // magenta
    qRgb(0, 188, 212),   // cyan
    qRgb(110, 110, 110), // black, lightened so that it still shows on a dark theme
};

/// The top of the value axis: four ticks of 1, 2 or 5 times a power of ten above the maximum.
int niceTop(int maximum)
{
    int power = 1;
    while (true) {
        for (const int step : {1, 2, 5}) {
            if (4 * step * power >= std::max(1, maximum)) {
                return 4 * step * power;
            }
        }
        power *= 10;
    }
}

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
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_axisX = new QBarCategoryAxis(m_chart);
    m_axisY = new QValueAxis(m_chart);
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // After addAxis, which gives the axis the theme's font: two digits under each of 25 bars.
    QFont small = m_axisX->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    m_axisX->setLabelsFont(small);
    m_axisX->setTruncateLabels(false);
    m_axisY->setTickCount(5);
    mSChart1 = new QChartView(m_chart, this);
    mSChart1->setObjectName(QStringLiteral("MSChart1"));
    mSChart1->setRenderHint(QPainter::Antialiasing);
    mSChart1->setMinimumSize(420, 260);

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
    applyPalette();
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
    m_chart->removeAllSeries();
    auto* series = new QBarSeries;
    series->setBarWidth(0.9);
    // Seven thin bars a number: an outline would hide their colour.
    const QColor border = palette().color(QPalette::WindowText);
    for (std::size_t s = 0; s < m_shown.series.size(); ++s) {
        const stats::ChartSeries& one = m_shown.series[s];
        auto* set = new QBarSet(qs(one.name));
        QList<qreal> values;
        values.reserve(static_cast<qsizetype>(one.values.size()));
        for (const int v : one.values) {
            values.append(v);
        }
        set->append(values);
        const QColor colour = m_comparativa ? weekdayColour(static_cast<int>(s)) : plainColour();
        set->setColor(colour);
        set->setBorderColor(m_comparativa ? colour : border);
        series->append(set);
    }
    m_chart->addSeries(series);
    QStringList labels;
    for (const std::string& label : m_shown.labels) {
        labels.append(qs(label).trimmed()); // the leading blank only costs room under the bar
    }
    m_axisX->setCategories(labels);
    series->attachAxis(m_axisX);
    series->attachAxis(m_axisY);
    m_axisY->setRange(0, niceTop(m_shown.maximum));
}

void EstadisticasGrafico::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        applyPalette();
        refresh();
    }
}

void EstadisticasGrafico::applyPalette()
{
    // The chart follows the desktop theme: its own background and texts from the palette.
    const QPalette p = palette();
    m_chart->setBackgroundBrush(p.brush(QPalette::Base));
    m_chart->setPlotAreaBackgroundVisible(false);
    for (QAbstractAxis* axis :
         {static_cast<QAbstractAxis*>(m_axisX), static_cast<QAbstractAxis*>(m_axisY)}) {
        axis->setLabelsColor(p.color(QPalette::Text));
        axis->setLinePenColor(p.color(QPalette::Mid));
        axis->setGridLineColor(p.color(QPalette::Midlight));
    }
}

} // namespace kalibet::ui
