#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

class QFontMetricsF;

namespace kalibet::ui {

/// What a value axis counts: whole things (draws, prizes) or euros.
enum class ValueKind
{
    Count,
    Euros,
};

/// The locale of the charts' dates: Spanish of Spain, whatever the machine's.
QLocale chartLocale();

/// A count as the charts write it: points between thousands from four digits on, as the euros
/// ("1.352", "94.869", "-1.000"), so that a column of ticks reads alike.
QString countText(long long value);
/// A value as an axis shows it: a count as a whole number, euros as whole euros ("1.000 €",
/// "-500 €") unless the step between ticks has cents ("0,50 €"), as Spain writes them.
QString tickText(double value, ValueKind kind, double step);
/// A value exactly, as a tooltip or a bar's figure shows it: a count as a whole number, euros
/// with two decimals ("3.287,59 €", "-8,00 €").
QString exactText(double value, ValueKind kind);

/// One labelled value of an axis.
struct Tick
{
    double value = 0;
    QString text;
};

/// A value axis: from `low` to `high`, both ticks, `step` apart.
struct ValueScale
{
    double low = 0;
    double high = 1;
    double step = 1;
    std::vector<Tick> ticks;
};

/// The "nice numbers" axis over [low, high]: the smallest step of 1, 2 or 5 times a power of ten
/// (at least 1 for counts, 0,01 euros for money) that covers the range in at most `maxIntervals`
/// steps; the ends are the multiples of the step at or beyond the range, so that each end is a
/// tick. Zero is always inside. A count never gets a fractional step, so no label repeats.
ValueScale niceScale(double low, double high, int maxIntervals, ValueKind kind);

/// The most intervals an axis of `pixels` can hold with labels `labelHeight` tall that never
/// touch (at least one).
int maxIntervalsFor(double pixels, double labelHeight);

/// One labelled date of a date axis.
struct DateTick
{
    QDate date;
    QString text;
};

/// The labelled dates between `first` and `last` for an axis `pixels` wide: days, months or
/// years (at the first of the month or of the year), the smallest interval at which the labels,
/// as wide as `metrics` measures them, keep a gap between them.
std::vector<DateTick> dateTicks(QDate first, QDate last, double pixels,
                                const QFontMetricsF& metrics);

} // namespace kalibet::ui
