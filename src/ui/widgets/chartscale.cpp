#include "widgets/chartscale.h"

#include "money/eurotext.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kalibet::ui {

namespace {

/// Decimals that show a step of euros exactly: none for whole euros, else cents.
int euroDecimals(double step)
{
    return step >= 1.0 - 1e-9 ? 0 : 2;
}

/// The steps 1, 2, 5 x 10^n from `smallest` up.
double nextStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = step / power;
    if (mantissa < 1.5) {
        return 2 * power;
    }
    if (mantissa < 3.5) {
        return 5 * power;
    }
    return 10 * power;
}

struct DateStep
{
    enum Unit
    {
        Days,
        Months,
        Years
    } unit;
    int count;
    int shortestDays; ///< the fewest days between two ticks
};

constexpr std::array<DateStep, 14> kDateSteps{{
    {DateStep::Days, 1, 1},
    {DateStep::Days, 2, 2},
    {DateStep::Days, 7, 7},
    {DateStep::Days, 14, 14},
    {DateStep::Months, 1, 28},
    {DateStep::Months, 2, 59},
    {DateStep::Months, 3, 89},
    {DateStep::Months, 6, 181},
    {DateStep::Years, 1, 365},
    {DateStep::Years, 2, 730},
    {DateStep::Years, 5, 1826},
    {DateStep::Years, 10, 3652},
    {DateStep::Years, 20, 7305},
    {DateStep::Years, 50, 18262},
}};

QString dateFormat(DateStep::Unit unit)
{
    switch (unit) {
    case DateStep::Days:
        return QStringLiteral("dd/MM/yy");
    case DateStep::Months:
        return QStringLiteral("MMM yyyy");
    case DateStep::Years:
        break;
    }
    return QStringLiteral("yyyy");
}

std::vector<QDate> datesOf(const DateStep& s, QDate first, QDate last)
{
    std::vector<QDate> out;
    switch (s.unit) {
    case DateStep::Days:
        for (QDate d = first; d <= last; d = d.addDays(s.count)) {
            out.push_back(d);
        }
        break;
    case DateStep::Months:
        for (QDate d(first.year(), first.month(), 1); d <= last; d = d.addMonths(1)) {
            if (d >= first && (d.month() - 1) % s.count == 0) {
                out.push_back(d);
            }
        }
        break;
    case DateStep::Years:
        for (QDate d(first.year(), 1, 1); d <= last; d = d.addYears(1)) {
            if (d >= first && d.year() % s.count == 0) {
                out.push_back(d);
            }
        }
        break;
    }
    return out;
}

} // namespace

QLocale chartLocale()
{
    return QLocale(QLocale::Spanish, QLocale::Spain);
}

QString countText(long long value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char('.'));
    }
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString tickText(double value, ValueKind kind, double step)
{
    if (std::abs(value) < step * 1e-9) {
        value = 0; // no "-0"
    }
    if (kind == ValueKind::Count) {
        return countText(std::llround(value));
    }
    const std::int64_t cents = std::llround(value * 100);
    return QString::fromStdString(euroDecimals(step) == 0 ? money::wholeEurosSpain(cents)
                                                          : money::eurosSpain(cents));
}

QString exactText(double value, ValueKind kind)
{
    if (kind == ValueKind::Count) {
        return countText(std::llround(value));
    }
    return QString::fromStdString(money::eurosSpain(std::llround(value * 100)));
}

ValueScale niceScale(double low, double high, int maxIntervals, ValueKind kind)
{
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (high - low <= 0) {
        high = low + 1; // an empty chart still counts from 0 to 1
    }
    const int intervals = std::max(1, maxIntervals);
    double step = kind == ValueKind::Count ? 1.0 : 0.01;
    double first = 0;
    double last = 0;
    for (;;) {
        first = std::floor(low / step + 1e-9);
        last = std::ceil(high / step - 1e-9);
        if (last - first <= intervals) {
            break;
        }
        step = nextStep(step);
    }
    ValueScale scale;
    scale.step = step;
    scale.low = first * step;
    scale.high = last * step;
    for (double n = first; n <= last + 0.5; n += 1) {
        const double value = n * step;
        scale.ticks.push_back({value, tickText(value, kind, step)});
    }
    return scale;
}

int maxIntervalsFor(double pixels, double labelHeight)
{
    // Labels with their own height of air between them, and never closer than 28 pixels: the
    // grid lines stay apart too, and a tall axis does not become a column of figures.
    const double spacing = std::max(28.0, labelHeight * 2);
    return std::max(1, static_cast<int>(std::floor(pixels / spacing)));
}

std::vector<DateTick> dateTicks(QDate first, QDate last, double pixels,
                                const QFontMetricsF& metrics)
{
    std::vector<DateTick> out;
    if (!first.isValid() || !last.isValid() || last < first) {
        return out;
    }
    const double days = std::max<qint64>(1, first.daysTo(last));
    const double perDay = pixels / days;
    const QLocale locale = chartLocale();
    const auto widest = [&](const QString& format) {
        // A long month name in a year with wide digits.
        double w = 0;
        for (int month = 1; month <= 12; ++month) {
            w = std::max(
                w, metrics.horizontalAdvance(locale.toString(QDate(2028, month, 28), format)));
        }
        return w;
    };
    const DateStep* chosen = &kDateSteps.back();
    for (const DateStep& s : kDateSteps) {
        if (s.shortestDays * perDay >= widest(dateFormat(s.unit)) + metrics.height()) {
            chosen = &s;
            break;
        }
    }
    const QString format = dateFormat(chosen->unit);
    for (const QDate d : datesOf(*chosen, first, last)) {
        out.push_back({d, locale.toString(d, format)});
    }
    if (out.size() < 2 && pixels >= 2 * widest(format) + metrics.height()) {
        // Too narrow for two steps of the interval: the two ends of the span, if they differ.
        const QString from = locale.toString(first, format);
        const QString to = locale.toString(last, format);
        if (from != to) {
            return {{first, from}, {last, to}};
        }
    }
    if (out.empty()) {
        // A span shorter than the interval: its first day, in full.
        out.push_back({first, locale.toString(first, dateFormat(DateStep::Days))});
    }
    return out;
}

} // namespace kalibet::ui
