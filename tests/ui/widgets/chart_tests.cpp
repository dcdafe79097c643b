// The painted charts as a reader sees them: the figures of the value axis, texts that never
// overlap, bars as tall as their values on the picture itself, dates along the bottom, the
// colours of a light and of a dark desktop, and the exact value under the pointer.

#include "widgets/barchart.h"
#include "widgets/chartscale.h"
#include "widgets/datechart.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <functional>
#include <memory>

using namespace kalibet;
using ui::BarChart;
using ui::BarSeries;
using ui::ChartLook;
using ui::DateChart;
using ui::DatePoint;
using ui::ValueKind;

Q_DECLARE_METATYPE(ValueKind)

namespace {

/// Euros as the Spanish locale writes them: a non-breaking space before the sign.
QString euro(const char* figure)
{
    return QString::fromUtf8(figure) + QChar(0x00A0) + QStringLiteral("€");
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    return dark;
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items) {
        out.append(QString::fromUtf8(item));
    }
    return out;
}

QStringList tickTexts(const ChartLook& look)
{
    QStringList out;
    for (const ui::Tick& t : look.scale.ticks) {
        out.append(t.text);
    }
    return out;
}

/// 25 numbers' counts, the shape of the statistics chart over the whole archive.
std::vector<double> counts(int base, int spread)
{
    std::vector<double> v;
    for (int i = 0; i < 25; ++i) {
        v.push_back(base + (i * 37) % spread);
    }
    return v;
}

QStringList numbers()
{
    QStringList out;
    for (int n = 1; n <= 25; ++n) {
        out.append(QString::number(n));
    }
    return out;
}

/// A balance that starts below zero and climbs, one point every `every` days.
std::vector<DatePoint> balance(QDate first, int count, int every)
{
    std::vector<DatePoint> out;
    double value = -8;
    for (int i = 0; i < count; ++i) {
        out.push_back({first.addDays(static_cast<qint64>(i) * every), value});
        value += (i % 7 == 3) ? 412.37 : -1.5;
    }
    return out;
}

std::unique_ptr<ui::Chart> makeChart(const QString& kind)
{
    if (kind == QLatin1String("prizes")) {
        auto c = std::make_unique<BarChart>();
        c->setTitle(QStringLiteral("Aciertos de todas las peñas desde la creación de éstas."));
        c->setData({QStringLiteral(" ")},
                   {{QStringLiteral("Sorteos sin premio"), QColor(0x5B, 0x8F, 0xD9), {}, {32767}},
                    {QStringLiteral("Premios"), QColor(0xF0, 0x9A, 0x2E), {}, {32767}}});
        return c;
    }
    if (kind == QLatin1String("numbers")) {
        auto c = std::make_unique<BarChart>();
        c->setLegendVisible(false);
        c->setData(numbers(), {{QStringLiteral("Sorteos"), QColor(30, 136, 229), Qt::black,
                                counts(1000, 190)}});
        return c;
    }
    if (kind == QLatin1String("weekdays")) {
        auto c = std::make_unique<BarChart>();
        c->setLegendVisible(false);
        std::vector<BarSeries> days;
        for (int d = 0; d < 7; ++d) {
            days.push_back({QStringLiteral("Día %1").arg(d),
                            QColor::fromHsv(d * 50, 200, 200),
                            {},
                            counts(120 + d * 10, 60)});
        }
        c->setData(numbers(), std::move(days));
        return c;
    }
    if (kind == QLatin1String("legend")) {
        auto c = std::make_unique<BarChart>(ValueKind::Euros);
        c->setData({QStringLiteral("Primera categoría"), QStringLiteral("Segunda")},
                   {{QStringLiteral("Ganado en la peña"), Qt::darkGreen, {}, {3287.59, 12}},
                    {QStringLiteral("Gastado en la peña"), Qt::darkRed, {}, {-8, 1500}},
                    {QStringLiteral("Balance"), Qt::darkBlue, {}, {3279.59, -1488}}});
        return c;
    }
    auto c = std::make_unique<DateChart>();
    c->setTitle(QStringLiteral("Balance de la peña en euros."));
    if (kind == QLatin1String("one day")) {
        c->setPoints({{QDate(2025, 1, 6), 29}});
    } else if (kind == QLatin1String("forty days")) {
        c->setPoints(balance(QDate(2024, 12, 12), 40, 1));
    } else if (kind == QLatin1String("three years")) {
        c->setPoints(balance(QDate(2022, 3, 1), 470, 2));
    } else if (kind == QLatin1String("the archive")) {
        c->setPoints(balance(QDate(1988, 3, 1), 2300, 6));
    }
    return c;
}

bool inside(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() - 0.01 && inner.top() >= outer.top() - 0.01 &&
           inner.right() <= outer.right() + 0.01 && inner.bottom() <= outer.bottom() + 0.01;
}

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

/// Whether the picture holds, inside `r`, a pixel nearer `colour` than `background` by far
/// (small type is smoothed: its darkest pixels seldom take the text colour whole).
bool paintedIn(const QImage& image, const QRectF& r, const QColor& colour, const QColor& background)
{
    const QRect area = r.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (distance(c, colour) * 3 < distance(c, background)) {
                return true;
            }
        }
    }
    return false;
}

/// The tooltip the chart shows when the pointer rests at `at`.
QString toolTipAt(QWidget& w, QPoint at)
{
    QToolTip::hideText();
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) {
        QTest::qWait(20); // the tip fades out
    }
    QHelpEvent help(QEvent::ToolTip, at, w.mapToGlobal(at));
    QApplication::sendEvent(&w, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class ChartTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void niceTicks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<ValueKind>("kind");
        QTest::addColumn<int>("intervals");
        QTest::addColumn<QStringList>("texts");
        const auto c = ValueKind::Count;
        const auto e = ValueKind::Euros;
        QTest::newRow("0..1") << 0.0 << 1.0 << c << 5 << list({"0", "1"});
        QTest::newRow("nothing") << 0.0 << 0.0 << c << 5 << list({"0", "1"});
        QTest::newRow("0..7 tall")
            << 0.0 << 7.0 << c << 8 << list({"0", "1", "2", "3", "4", "5", "6", "7"});
        QTest::newRow("0..7 short") << 0.0 << 7.0 << c << 4 << list({"0", "2", "4", "6", "8"});
        QTest::newRow("0..7 one step") << 0.0 << 7.0 << c << 1 << list({"0", "10"});
        QTest::newRow("0..137 tall")
            << 0.0 << 137.0 << c << 8 << list({"0", "20", "40", "60", "80", "100", "120", "140"});
        QTest::newRow("0..137 short") << 0.0 << 137.0 << c << 5 << list({"0", "50", "100", "150"});
        QTest::newRow("0..94869") << 0.0 << 94869.0 << c << 5
                                  << list({"0", "20.000", "40.000", "60.000", "80.000", "100.000"});
        QTest::newRow("0..94869 tall")
            << 0.0 << 94869.0 << c << 10
            << list({"0", "10.000", "20.000", "30.000", "40.000", "50.000", "60.000", "70.000",
                     "80.000", "90.000", "100.000"});
        QTest::newRow("-8,00..3287,59 €")
            << -8.0 << 3287.59 << e << 5 << QStringList{euro("-1000"), euro("0"),    euro("1000"),
                                                        euro("2000"),  euro("3000"), euro("4000")};
        QTest::newRow("-8,00..3287,59 € tall")
            << -8.0 << 3287.59 << e << 8
            << QStringList{euro("-500"), euro("0"),    euro("500"),  euro("1000"), euro("1500"),
                           euro("2000"), euro("2500"), euro("3000"), euro("3500")};
        QTest::newRow("cents") << 0.0 << 0.5 << e << 5
                               << QStringList{euro("0,00"), euro("0,10"), euro("0,20"),
                                              euro("0,30"), euro("0,40"), euro("0,50")};
        QTest::newRow("all below zero")
            << -37.5 << -8.0 << e << 4
            << QStringList{euro("-40"), euro("-30"), euro("-20"), euro("-10"), euro("0")};
    }

    void niceTicks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(ValueKind, kind);
        QFETCH(int, intervals);
        QFETCH(QStringList, texts);
        const ui::ValueScale s = ui::niceScale(low, high, intervals, kind);
        QStringList got;
        for (const ui::Tick& t : s.ticks) {
            got.append(t.text);
        }
        QCOMPARE(got, texts);
        QVERIFY(s.low <= std::min(low, 0.0) && s.high >= high);
        QCOMPARE(s.ticks.front().value, s.low);
        QCOMPARE(s.ticks.back().value, s.high);
    }

    void theValueAxisFitsTheHeightItGets_data()
    {
        QTest::addColumn<double>("top");
        QTest::newRow("1") << 1.0;
        QTest::newRow("7") << 7.0;
        QTest::newRow("137") << 137.0;
        QTest::newRow("94869") << 94869.0;
    }

    void theValueAxisFitsTheHeightItGets()
    {
        QFETCH(double, top);
        BarChart chart;
        chart.setData({QStringLiteral("a")}, {{QStringLiteral("s"), Qt::blue, {}, {top}}});
        std::size_t before = 0;
        for (const int height : {120, 200, 320, 600, 1000}) {
            chart.resize(300, height);
            const ChartLook& look = chart.look();
            QStringList texts = tickTexts(look);
            QVERIFY2(texts.size() >= 2, qPrintable(texts.join(QLatin1Char(' '))));
            QCOMPARE(texts.removeDuplicates(), qsizetype{0}); // never 0, 0, 1, 1, 2
            // The step is 1, 2 or 5 times a power of ten, and whole: counts have no halves.
            const double step = look.scale.step;
            const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
            QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                         std::abs(mantissa - 5) < 1e-9,
                     qPrintable(QString::number(step)));
            QVERIFY(step >= 1);
            // The tallest bar and its figure fit under the top tick.
            QVERIFY(look.scale.high >= top);
            // Labels a line apart at least; a taller chart never gets fewer of them.
            for (std::size_t i = 1; i < look.tickY.size(); ++i) {
                QVERIFY(look.tickY[i - 1] - look.tickY[i] >= look.tickLabels[i].rect.height());
            }
            QVERIFY(look.scale.ticks.size() >= before);
            before = look.scale.ticks.size();
            for (const ui::Tick& t : look.scale.ticks) {
                QCOMPARE(t.text, ui::chartLocale().toString(std::llround(t.value)));
            }
        }
        QVERIFY(before > 2);
    }

    void noTwoTextsOverlap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const char* kind : {"prizes", "numbers", "weekdays", "legend", "one day", "forty days",
                                 "three years", "the archive", "empty"}) {
            for (const QSize size : {QSize(160, 120), QSize(220, 140), QSize(460, 260),
                                     QSize(900, 420), QSize(1300, 700)}) {
                QTest::addRow("%s %dx%d", kind, size.width(), size.height())
                    << QString::fromLatin1(kind) << size;
            }
        }
    }

    void noTwoTextsOverlap()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        std::unique_ptr<ui::Chart> chart = makeChart(kind);
        chart->resize(size);
        const ChartLook& look = chart->look();
        const std::vector<ChartLook::Text> texts = look.texts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QVERIFY2(inside(QRectF(chart->rect()), texts[i].rect), qPrintable(texts[i].text));
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                QVERIFY2(
                    !texts[i].rect.intersects(texts[j].rect),
                    qPrintable(
                        QStringLiteral("\"%1\" over \"%2\"").arg(texts[i].text, texts[j].text)));
            }
        }
        // The labels under the plot read left to right, one a slot, in the data's order.
        for (std::size_t i = 1; i < look.axisLabels.size(); ++i) {
            QVERIFY(look.axisLabels[i].rect.left() > look.axisLabels[i - 1].rect.right());
        }
        QCOMPARE(look.tickLabels.size(), look.scale.ticks.size());
        // Each label shows whole: its rectangle holds its text at the type it is drawn in.
        for (const ChartLook::Text& t : look.axisLabels) {
            QVERIFY(QFontMetricsF(look.axisFont).horizontalAdvance(t.text) <=
                    t.rect.width() + 0.01);
        }
        for (const ChartLook::Text& t : look.valueLabels) {
            QVERIFY(QFontMetricsF(look.valueFont).horizontalAdvance(t.text) <=
                    t.rect.width() + 0.01);
        }
        // Wide enough, every number of the statistics chart shows, at a readable size.
        if (kind == QLatin1String("numbers") || kind == QLatin1String("weekdays")) {
            if (size.width() >= 460) {
                QCOMPARE(look.axisLabels.size(), std::size_t{25});
                QVERIFY(look.axisFont.pointSizeF() >= 6.5);
            } else {
                QVERIFY(look.axisLabels.size() >= 5);
            }
        }
        if (kind == QLatin1String("numbers") && size.width() >= 900) {
            QCOMPARE(look.valueLabels.size(), std::size_t{25}); // every figure over its bar
        }
        // Dates: from the charts' smallest size up, at least two, so that the span reads.
        if (kind == QLatin1String("three years") || kind == QLatin1String("the archive")) {
            QVERIFY(look.axisLabels.size() >= (size.width() >= 220 ? 2U : 1U));
        }
    }

    void eachBarIsAsTallAsItsValue_data()
    {
        QTest::addColumn<ValueKind>("kind");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QSize>("size");
        const QList<double> few{0, 1, 2, 3, 7};
        const QList<double> many{912, 1034, 998, 1101, 876, 1002, 940};
        const QList<double> money{-8, 3287.59, 1514, 29, -1488.5};
        for (const QSize size : {QSize(220, 140), QSize(460, 260), QSize(900, 500)}) {
            const int w = size.width();
            const int h = size.height();
            QTest::addRow("0..7 %dx%d", w, h) << ValueKind::Count << few << size;
            QTest::addRow("counts %dx%d", w, h) << ValueKind::Count << many << size;
            QTest::addRow("euros %dx%d", w, h) << ValueKind::Euros << money << size;
        }
    }

    void eachBarIsAsTallAsItsValue()
    {
        QFETCH(ValueKind, kind);
        QFETCH(QList<double>, values);
        QFETCH(QSize, size);
        BarChart chart(kind);
        const QColor colour(0x1E, 0x88, 0xE5);
        chart.setData({}, {{QStringLiteral("s"), colour, {}, {values.begin(), values.end()}}});
        chart.resize(size);
        const QImage image = chart.grab().toImage();
        const ChartLook& look = chart.look();
        // Pixels a unit, read off the axis as a reader does: from the grid lines of two ticks.
        const double perUnit = (look.tickY.front() - look.tickY.back()) /
                               (look.scale.ticks.back().value - look.scale.ticks.front().value);
        double zero = 0;
        for (std::size_t i = 0; i < look.scale.ticks.size(); ++i) {
            if (look.scale.ticks[i].value == 0) {
                zero = look.tickY[i];
            }
        }
        QCOMPARE(look.bars.size(), static_cast<std::size_t>(values.size()));
        for (const ChartLook::Bar& b : look.bars) {
            const double expected = std::abs(b.value) * perUnit;
            QVERIFY2(std::abs(b.rect.height() - expected) <= 1.0,
                     qPrintable(QStringLiteral("%1: %2 px, %3 expected")
                                    .arg(b.value)
                                    .arg(b.rect.height())
                                    .arg(expected)));
            // Up from the zero line, or down from it.
            const double end = b.value >= 0 ? b.rect.top() : b.rect.bottom();
            QVERIFY(std::abs(end - (zero - b.value * perUnit)) <= 1.0);
            // And so on the picture: the bar's colour runs from its far end to the zero line.
            const int x = static_cast<int>(b.rect.center().x());
            int first = -1;
            int last = -1;
            for (int y = static_cast<int>(look.plot.top()); y <= look.plot.bottom(); ++y) {
                if (image.pixelColor(x, y) == colour) {
                    first = first < 0 ? y : first;
                    last = y;
                }
            }
            if (b.rect.height() < 1) {
                QCOMPARE(first, -1);
                continue;
            }
            QVERIFY2(std::abs(last - first + 1 - expected) <= 1.0,
                     qPrintable(QStringLiteral("%1: %2 px painted, %3 expected")
                                    .arg(b.value)
                                    .arg(last - first + 1)
                                    .arg(expected)));
        }
    }

    void theDatesAlongTheBottomSkipToFit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("format");
        QTest::newRow("forty days, wide")
            << QStringLiteral("forty days") << 1300 << QStringLiteral("dd/MM/yy");
        QTest::newRow("forty days, narrow")
            << QStringLiteral("forty days") << 220 << QStringLiteral("MMM yyyy");
        QTest::newRow("three years, wide")
            << QStringLiteral("three years") << 1300 << QStringLiteral("MMM yyyy");
        QTest::newRow("three years, narrow")
            << QStringLiteral("three years") << 220 << QStringLiteral("yyyy");
        QTest::newRow("the archive")
            << QStringLiteral("the archive") << 900 << QStringLiteral("yyyy");
        QTest::newRow("one day") << QStringLiteral("one day") << 460 << QStringLiteral("dd/MM/yy");
    }

    void theDatesAlongTheBottomSkipToFit()
    {
        QFETCH(QString, kind);
        QFETCH(int, width);
        QFETCH(QString, format);
        std::unique_ptr<ui::Chart> chart = makeChart(kind);
        chart->resize(width, 260);
        const auto* dates = static_cast<DateChart*>(chart.get());
        const ChartLook& look = chart->look();
        QVERIFY(!look.axisLabels.empty());
        QDate previous;
        for (const ChartLook::Text& t : look.axisLabels) {
            QDate d = ui::chartLocale().toDate(t.text, format);
            if (!format.contains(QStringLiteral("yyyy"))) {
                d = d.addYears(100); // two digits read as 19yy
            }
            QVERIFY2(d.isValid(), qPrintable(t.text + QStringLiteral(" / ") + format));
            // Dates of the span, in order.
            QVERIFY(d >= QDate(dates->points().front().date.year(), 1, 1));
            QVERIFY(d <= dates->points().back().date.addDays(1));
            QVERIFY(!previous.isValid() || d > previous);
            previous = d;
        }
        // Each point at its date: days are evenly spread along the plot.
        const std::vector<ChartLook::Point>& p = look.points;
        QCOMPARE(p.size(), dates->points().size());
        QCOMPARE(p.front().at.x(), look.plot.left());
        if (p.size() > 2) {
            QCOMPARE(p.back().at.x(), look.plot.right());
            const double perDay =
                look.plot.width() / static_cast<double>(p.front().date.daysTo(p.back().date));
            const std::size_t mid = p.size() / 2;
            QVERIFY(std::abs(p[mid].at.x() - look.plot.left() -
                             static_cast<double>(p.front().date.daysTo(p[mid].date)) * perDay) <
                    0.01);
            QVERIFY(std::abs(p[mid].at.y() - look.yOf(p[mid].value)) < 0.01);
        }
    }

    void lightAndDarkDesktops_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        for (const char* kind : {"prizes", "numbers", "three years"}) {
            QTest::addRow("%s, light", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, dark", kind) << QString::fromLatin1(kind) << true;
        }
    }

    void lightAndDarkDesktops()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        std::unique_ptr<ui::Chart> chart = makeChart(kind);
        if (dark) {
            chart->setPalette(darkPalette());
        }
        chart->resize(460, 300);
        const QImage image = chart->grab().toImage();
        const ChartLook& look = chart->look();
        const QPalette p = chart->palette();
        QCOMPARE(look.background, p.color(QPalette::Window));
        QCOMPARE(look.text, p.color(QPalette::WindowText));
        QCOMPARE(image.pixelColor(1, 1), look.background);
        // The texts are drawn in the text colour, which stands apart from the background.
        QVERIFY(std::abs(look.text.lightnessF() - look.background.lightnessF()) > 0.6);
        for (const ChartLook::Text& t : look.texts()) {
            if (!t.text.trimmed().isEmpty()) {
                QVERIFY2(paintedIn(image, t.rect, look.text, look.background), qPrintable(t.text));
            }
        }
        for (const ChartLook::Bar& b : look.bars) {
            if (b.rect.height() > 2) {
                QVERIFY(paintedIn(image, b.rect.adjusted(1, 1, -1, -1), b.colour, look.background));
            }
        }
        for (const ChartLook::LegendEntry& e : look.legend) {
            QVERIFY(paintedIn(image, e.swatch, e.colour, look.background));
        }
        if (!look.points.empty()) {
            // The line in a tone that reads on this background.
            const QColor line = dark ? QColor(0x6C, 0xB4, 0xF0) : QColor(0x1F, 0x6F, 0xB4);
            const QPointF mid = look.points[look.points.size() / 2].at;
            QVERIFY(
                paintedIn(image, QRectF(mid - QPointF(3, 3), QSizeF(6, 6)), line, look.background));
        }
    }

    void thePointerShowsTheExactValue()
    {
        BarChart bars;
        bars.setCategoryCaption(QStringLiteral("Número"));
        bars.setData({QStringLiteral(" 7"), QStringLiteral(" 8")},
                     {{QStringLiteral("Lunes"), Qt::red, {}, {152, 3}},
                      {QStringLiteral("Martes"), Qt::green, {}, {0, 140}}});
        bars.resize(400, 260);
        bars.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bars));
        const auto barOf = [&](int series, int category) {
            for (const ChartLook::Bar& b : bars.look().bars) {
                if (b.series == series && b.category == category) {
                    return b.rect;
                }
            }
            return QRectF();
        };
        QCOMPARE(toolTipAt(bars, barOf(0, 0).center().toPoint()),
                 QStringLiteral("Número 7, Lunes: 152"));
        // Over a bar of 0, in its column.
        const QRectF empty = barOf(1, 0);
        QCOMPARE(toolTipAt(bars, QPoint(static_cast<int>(empty.center().x()),
                                        static_cast<int>(bars.look().plot.center().y()))),
                 QStringLiteral("Número 7, Martes: 0"));
        // Between the groups, and on the title: nothing.
        const double between = (barOf(1, 0).right() + barOf(0, 1).left()) / 2;
        QCOMPARE(toolTipAt(bars, QPoint(static_cast<int>(between), barOf(0, 1).bottom() - 2)),
                 QString());
        QCOMPARE(toolTipAt(bars, QPoint(2, 2)), QString());

        DateChart line;
        line.setPoints(
            {{QDate(2025, 1, 6), 29}, {QDate(2025, 1, 8), 3287.59}, {QDate(2025, 1, 20), -1488.5}});
        line.resize(400, 260);
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line));
        const std::vector<ChartLook::Point>& points = line.look().points;
        // The step of 08/01 holds until 20/01.
        const QPoint onStep((points[1].at + points[2].at).toPoint().x() / 2,
                            static_cast<int>(points[1].at.y()));
        QCOMPARE(toolTipAt(line, onStep), QStringLiteral("08/01/2025: ") + euro("3287,59"));
        QCOMPARE(toolTipAt(line, points[2].at.toPoint()),
                 QStringLiteral("20/01/2025: ") + euro("-1488,50"));
    }
};

QTEST_MAIN(ChartTests)
#include "chart_tests.moc"
