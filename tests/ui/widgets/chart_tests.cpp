// The painted charts as a reader sees them: the figures of the value axis, texts that never
// overlap, bars as tall as their values on the picture itself, dates along the bottom, the
// colours of a light and of a dark desktop, and the exact value under the pointer.

#include "domain/calendar.h"
#include "gestor/balancechart.h"
#include "lookhelpers.h"
#include "uitestmain.h"
#include "widgets/barchart.h"
#include "widgets/chartscale.h"
#include "widgets/datechart.h"
#include "widgets/gridchart.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

using namespace kalibet;
using ui::BarChart;
using ui::BarSeries;
using ui::ChartLook;
using ui::DateChart;
using ui::DatePoint;
using ui::GridChart;
using ui::GridSeries;
using ui::ValueKind;

Q_DECLARE_METATYPE(ValueKind)

namespace {

/// Euros as Spain writes them: points between thousands, a decimal comma, a space and the sign.
QString euro(const char* figure)
{
    return QString::fromUtf8(figure) + QStringLiteral(" €");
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
    if (kind == QLatin1String("grid")) {
        auto c = std::make_unique<GridChart>();
        std::vector<GridSeries> days;
        for (int d = 0; d < 7; ++d) {
            days.push_back({QStringLiteral("Miércoles %1").arg(d), QStringLiteral("X%1").arg(d),
                            QColor::fromHsv(d * 50, 200, 200), counts(150 + d * 30, 90)});
        }
        c->setData(numbers(), std::move(days));
        return c;
    }
    if (kind == QLatin1String("nothing played")) {
        auto c = std::make_unique<BarChart>();
        c->setTitle(QStringLiteral("Aciertos de todas las peñas desde la creación de éstas."));
        c->setValuesShown(false);
        c->setNote(QStringLiteral("Ninguna peña ha jugado todavía."));
        c->setData({QStringLiteral(" ")},
                   {{QStringLiteral("Sorteos sin premio"), QColor(0x5B, 0x8F, 0xD9), {}, {0}},
                    {QStringLiteral("Premios"), QColor(0xF0, 0x9A, 0x2E), {}, {0}}});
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
        QTest::newRow("0..1352 (a number over the whole archive)")
            << 0.0 << 1352.0 << c << 8
            << list({"0", "200", "400", "600", "800", "1.000", "1.200", "1.400"});
        QTest::newRow("-8,00..3287,59 €")
            << -8.0 << 3287.59 << e << 5
            << QStringList{euro("-1.000"), euro("0"),     euro("1.000"),
                           euro("2.000"),  euro("3.000"), euro("4.000")};
        QTest::newRow("-8,00..3287,59 € tall")
            << -8.0 << 3287.59 << e << 8
            << QStringList{euro("-500"),  euro("0"),     euro("500"),
                           euro("1.000"), euro("1.500"), euro("2.000"),
                           euro("2.500"), euro("3.000"), euro("3.500")};
        QTest::newRow("-1.488,50..0 €, one step")
            << -1488.5 << 0.0 << e << 1 << QStringList{euro("-2.000"), euro("0")};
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
            // Whole numbers with points between thousands: "1.000", "94.869".
            static const QRegularExpression spanish(QStringLiteral("^\\d{1,3}(\\.\\d{3})*$"));
            for (const ui::Tick& t : look.scale.ticks) {
                QVERIFY2(spanish.match(t.text).hasMatch(), qPrintable(t.text));
                QCOMPARE(QString(t.text).remove(QLatin1Char('.')).toLongLong(),
                         std::llround(t.value));
            }
        }
        QVERIFY(before > 2);
    }

    void noTwoTextsOverlap_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const char* kind :
             {"prizes", "numbers", "weekdays", "grid", "nothing played", "legend", "one day",
              "forty days", "three years", "the archive", "empty"}) {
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
        if (kind == QLatin1String("grid")) {
            // The weekdays under the columns, the numbers beside the rows: every one where the
            // rows are a line high, every other one at least.
            QCOMPARE(look.axisLabels.size(), std::size_t{7});
            QVERIFY(look.rowLabels.size() >= (size.height() >= 260 ? 13U : 1U));
            if (size.height() >= 420) {
                QCOMPARE(look.rowLabels.size(), std::size_t{25});
            }
        }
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
        for (const char* kind : {"prizes", "numbers", "grid", "nothing played", "three years"}) {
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
        // (The figures in a grid's cells have inks of their own, checked with the grid.)
        std::vector<ChartLook::Text> texts = look.texts();
        std::erase_if(texts, [&](const ChartLook::Text& t) {
            return std::any_of(look.cellLabels.begin(), look.cellLabels.end(),
                               [&](const ChartLook::Text& c) { return c.rect == t.rect; });
        });
        for (const ChartLook::Text& t : texts) {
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

    void theGridWritesEachCountInItsCell_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("written");
        // About the statistics chart's size in the window at 1280x900 and 1366x768, and its
        // smallest, where the figures no longer fit: the shades and the tooltips remain.
        for (const QSize size : {QSize(460, 260), QSize(760, 330), QSize(1000, 520)}) {
            const bool written = size.width() > 460;
            QTest::addRow("%dx%d, light", size.width(), size.height()) << size << false << written;
            QTest::addRow("%dx%d, dark", size.width(), size.height()) << size << true << written;
        }
    }

    void theGridWritesEachCountInItsCell()
    {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        QFETCH(bool, written);
        GridChart grid;
        grid.setCategoryCaption(QStringLiteral("Número"));
        if (dark) {
            grid.setPalette(darkPalette());
        }
        // Numbers 1..25 by weekday: Monday's 7 is its highest (1.024), Sunday (black) counts
        // little, a count of 0 here and there.
        const std::array<QColor, 7> colours{
            QColor(229, 57, 53), QColor(67, 160, 71), QColor(30, 136, 229), QColor(240, 200, 40),
            QColor(213, 0, 213), QColor(0, 188, 212), QColor(0, 0, 0)};
        const std::array<const char*, 7> names{"Lunes",   "Martes", "Miércoles", "Jueves",
                                               "Viernes", "Sábado", "Domingo"};
        std::vector<GridSeries> days;
        for (std::size_t d = 0; d < 7; ++d) {
            std::vector<double> v;
            for (int n = 0; n < 25; ++n) {
                v.push_back(d == 6 ? 1 + (n * 7) % 60
                                   : 150 + static_cast<double>((n * 37 + d) % 90));
            }
            days.push_back(
                {QString::fromUtf8(names[d]), QString::fromUtf8(names[d]).left(1), colours[d], v});
        }
        days[0].values[6] = 1024;
        days[2].values[3] = 0;
        grid.setData(numbers(), days);
        grid.resize(size);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QImage image = grid.grab().toImage();
        const ChartLook& look = grid.look();

        // A row a number, a column a weekday; every count written, at a readable size, or none.
        QCOMPARE(look.cells.size(), std::size_t{25 * 7});
        QCOMPARE(look.cellLabels.size(), written ? look.cells.size() : std::size_t{0});
        QVERIFY(look.cellFont.pointSizeF() >= 6.5);
        QCOMPARE(look.rowLabels.size(), written ? std::size_t{25} : std::size_t{13});
        QVERIFY(look.rowFont.pointSizeF() >= 6.5);
        QCOMPARE(look.axisLabels.size(), std::size_t{7});
        const auto at = [&](int number, int day) -> const ChartLook::Cell& {
            return look.cells[static_cast<std::size_t>(number * 7 + day)];
        };
        for (std::size_t i = 0; i < look.cells.size(); ++i) {
            const ChartLook::Cell& c = look.cells[i];
            QCOMPARE(
                c.value,
                days[static_cast<std::size_t>(c.column)].values[static_cast<std::size_t>(c.row)]);
            QVERIFY(std::abs(c.ink.lightness() - c.fill.lightness()) >= 90);
            if (written) {
                // The figure inside its cell, in an ink that stands out from the cell's fill.
                const ChartLook::Text& figure = look.cellLabels[i];
                QVERIFY2(inside(c.rect, figure.rect), qPrintable(figure.text));
                QVERIFY(paintedIn(image, figure.rect, c.ink, c.fill));
                QCOMPARE(figure.text,
                         c.value == 1024 ? QStringLiteral("1.024") : QString::number(c.value));
            }
            // The cell in its fill on the picture, away from the figure.
            QCOMPARE(image.pixelColor(c.rect.topLeft().toPoint() + QPoint(1, 1)), c.fill);
            // Weekdays left to right, numbers top down, no cell over another.
            if (c.column > 0) {
                QVERIFY(c.rect.left() > look.cells[i - 1].rect.right());
                QCOMPARE(c.rect.top(), look.cells[i - 1].rect.top());
            }
            if (c.row > 0) {
                QVERIFY(c.rect.top() > look.cells[i - 7].rect.bottom());
            }
            // Its number on the left of its row, its weekday's letter under its column.
            if (written) {
                QVERIFY(
                    std::abs(c.rect.center().y() -
                             look.rowLabels[static_cast<std::size_t>(c.row)].rect.center().y()) <=
                    1.0);
            }
            QVERIFY(
                std::abs(c.rect.center().x() -
                         look.axisLabels[static_cast<std::size_t>(c.column)].rect.center().x()) <=
                1.0);
        }
        for (std::size_t d = 0; d < 7; ++d) {
            QCOMPARE(look.axisLabels[d].text, QString::fromUtf8(names[d]).left(1));
        }
        QCOMPARE(look.rowLabels.front().text, QStringLiteral("1"));
        QCOMPARE(look.rowLabels.back().text, QStringLiteral("25"));
        // A column's highest count takes its colour whole (black on a dark background the text
        // colour), a 0 the background, and more is never paler.
        QCOMPARE(look.background, grid.palette().color(QPalette::Window));
        QCOMPARE(at(6, 0).fill, colours[0]);
        // Every weekday but black keeps its own colour on both backgrounds.
        for (int d = 0; d < 6; ++d) {
            QCOMPARE(grid.fullColour(days[static_cast<std::size_t>(d)]),
                     colours[static_cast<std::size_t>(d)]);
        }
        QCOMPARE(at(3, 2).fill, look.background);
        const QColor sundayFull =
            dark ? grid.palette().color(QPalette::WindowText) : QColor(0, 0, 0);
        const auto sundayTop = std::max_element(
            look.cells.begin(), look.cells.end(), [](const auto& a, const auto& b) {
                return (a.column == 6 ? a.value : -1) < (b.column == 6 ? b.value : -1);
            });
        QCOMPARE(sundayTop->fill, sundayFull);
        for (const ChartLook::Cell& a : look.cells) {
            for (const ChartLook::Cell& b : look.cells) {
                if (a.column == b.column && a.value > b.value) {
                    QVERIFY(distance(a.fill, look.background) >= distance(b.fill, look.background));
                }
            }
        }
        // The pointer on a cell names its number, its day and its count.
        QCOMPARE(toolTipAt(grid, at(6, 0).rect.center().toPoint()),
                 QStringLiteral("Número 7, Lunes: 1.024"));
        QCOMPARE(toolTipAt(grid, at(24, 6).rect.center().toPoint()),
                 QStringLiteral("Número 25, Domingo: ") + QString::number(days[6].values[24]));
        testing::screenshot(&grid,
                            QStringLiteral("grid-%1x%2-%3")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }

    void theBalanceMarksThePrizesWaitingForTheirAmounts()
    {
        // A balance over 40 days with points every 4 days; pending prizes on a day with a point,
        // on a day between two (on the step of the day before) and on days out of the span.
        ui::BalanceChart chart;
        const domain::DayCount first = domain::dayCountFromCivil(2025, 1, 6);
        std::vector<money::BalancePoint> points;
        for (int i = 0; i <= 10; ++i) {
            points.push_back({first + 4 * i, (i % 3 == 1 ? 250000 : -800) - 150 * i});
        }
        chart.setSeries(points, {first - 3, first + 8, first + 14, first + 41});
        chart.resize(600, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const ChartLook& look = chart.look();
        QCOMPARE(look.marks.size(), std::size_t{2});
        // A reader finds a day along the plot: its share of the 40 days of the span.
        const auto xOf = [&](domain::DayCount d) {
            return look.plot.left() + look.plot.width() * static_cast<double>(d - first) / 40.0;
        };
        QCOMPARE(look.marks[0].date, QDate(2025, 1, 14));
        QVERIFY(std::abs(look.marks[0].at.x() - xOf(first + 8)) < 0.01);
        QVERIFY(std::abs(look.marks[0].at.y() - look.yOf(points[2].balanceCents / 100.0)) < 0.01);
        QCOMPARE(look.marks[1].date, QDate(2025, 1, 20));
        QVERIFY(std::abs(look.marks[1].at.x() - xOf(first + 14)) < 0.01);
        QVERIFY(std::abs(look.marks[1].at.y() - look.yOf(points[3].balanceCents / 100.0)) < 0.01);
        testing::screenshot(&chart, QStringLiteral("balance-marks"));
        // On the picture, in the marks' colour where they are and nowhere else on the line.
        const QImage image = chart.grab().toImage();
        const QColor mark = ui::DateChart::markColour();
        for (const ChartLook::Mark& m : look.marks) {
            QCOMPARE(image.pixelColor(m.at.toPoint()), mark);
        }
        const QPointF plain = look.points[6].at;
        QVERIFY(
            !paintedIn(image, QRectF(plain - QPointF(4, 4), QSizeF(8, 8)), mark, look.background));
        // The pointer on a mark tells what it is.
        QCOMPARE(toolTipAt(chart, look.marks[1].at.toPoint()),
                 QStringLiteral("20/01/2025: premio pendiente de importe"));
        // Without pending prizes, no mark.
        chart.setSeries(points);
        QVERIFY(chart.look().marks.empty());
        QVERIFY(!paintedIn(chart.grab().toImage(), look.plot, mark, look.background));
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
        QCOMPARE(toolTipAt(line, onStep), QStringLiteral("08/01/2025: ") + euro("3.287,59"));
        QCOMPARE(toolTipAt(line, points[2].at.toPoint()),
                 QStringLiteral("20/01/2025: ") + euro("-1.488,50"));
    }
};

KALIBET_UI_TEST_MAIN(ChartTests)
#include "chart_tests.moc"
