#pragma once

#include "domain/calendar.h"
#include "stats/selectdraws.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kalibet::stats {

/// Weekday ticks in the order the boxes are read: [0] Monday ... [6] Sunday.
using WeekdayTicks = std::array<bool, 7>;

/// The check box array Check3: the selection boxes of the statistics tab and of step 1 of the
/// automatic creation wizard, by index.
inline constexpr int kCheck3Count = 19;
inline constexpr std::array<int, 7> kStatsWeekdayBoxes{0, 1, 9, 13, 10, 14, 17};
inline constexpr std::array<int, 7> kWizardWeekdayBoxes{3, 4, 11, 15, 12, 16, 18};
inline constexpr int kStatsTodosBox = 5;
inline constexpr int kWizardTodosBox = 7;
inline constexpr int kStatsPeriodBox = 6;
inline constexpr int kWizardPeriodBox = 8;
inline constexpr int kComparativaBox = 2;
/// Slider1: 0 on the statistics tab, 1 in the wizard.
inline constexpr int kStatsSlider = 0;
inline constexpr int kWizardSlider = 1;

/// The captions of the weekday boxes, Monday first.
inline constexpr std::array<const char*, 7> kWeekdayCaptions{"L", "M", "X", "J", "V", "S", "D"};

/// What the selection controls of both sets show. The UI shows it; the functions below change
/// it the way a click or a slider move does.
struct SelectionControls
{
    std::array<bool, kCheck3Count> ticked{};
    /// Only the statistics weekday boxes are ever disabled here (by "Comparativa").
    std::array<bool, kCheck3Count> enabled{};
    /// Slider1 0 and 1: months m.
    std::array<int, 2> months{1, 1};
    /// Maximum of both months sliders: the statsMonths setting.
    int monthsMaximum = 24;
    /// Both months sliders are shown only while the period box is ticked.
    bool slidersVisible = false;
    /// Caption of both period boxes.
    std::string periodCaption = "Último mes";
    /// The weekday legend of the chart, shown while "Comparativa" is ticked.
    bool legendVisible = false;

    /// Every weekday and "Todos" ticked, the period box and "Comparativa" not; sliders at 1.
    static SelectionControls initial();

    /// The weekday boxes of the statistics tab, Monday first: the only ones the selection reads.
    WeekdayTicks statsWeekdays() const;
    /// The same as the filter of a selection walk.
    WeekdayFilter weekdayFilter() const;
    /// True while the statistics "Todos" box is not ticked.
    bool restricted() const { return !ticked[kStatsTodosBox]; }
    bool comparativa() const { return ticked[kComparativaBox]; }
};

/// The selection state the main window keeps (shared with the wizard).
struct SelectionState
{
    int selectedDrawCount = 0;
    domain::DayCount selectionNewestDate = 0;
    domain::DayCount selectionOldestDate = 0;
    /// True while a click on a selection box is handled; describeSelection clears it.
    bool selectionBusy = false;
};

/// A box of Check3 was clicked and now shows `value`: the twin copying and the "Todos"/period
/// pairing. Returns the `restricted` argument of applyPeriod, or nothing when the click is not
/// to be handled (a click while another is being handled, or an index that is no selection
/// box). Sets selectionBusy.
std::optional<bool> boxClick(SelectionControls& controls, SelectionState& state, int index,
                             bool value);

/// The cut-off of the last m months: today - 30.5 x m days, fraction kept.
double monthsCutOff(domain::DayCount today, int months);

/// The cut-off the boxes show: the last m months of the statistics slider while the period box
/// is ticked, 0 (the whole archive) while "Todos" is. Every refresh of the selection walks from
/// it, so that the texts, the tallies and the chart always say what the boxes say.
double selectionCutOff(const SelectionControls& controls, domain::DayCount today);

/// applyPeriod: shows or hides the sliders and copies the statistics "Todos" or period box to
/// the wizard. Returns the cut-off of the walk to run (0 for the whole archive).
double applyPeriod(SelectionControls& controls, bool restricted, domain::DayCount today);

/// "Último mes" for m below 2, else "Últimos <m> meses".
std::string periodCaption(int months);

/// A months slider moved to m: both sliders and both captions follow. Returns the cut-off of
/// the walk to run: the last m months while the period box is ticked, the whole archive
/// otherwise (a slider moved by the program, such as a smaller maximum, must not narrow a
/// selection whose boxes say "Todos").
double monthsChange(SelectionControls& controls, int slider, int months, domain::DayCount today);

/// Sets the maximum of both sliders (statsMonths, at least 1); a slider above it comes down.
void setMonthsMaximum(SelectionControls& controls, int maximum);

/// Takes a finished walk into the state: count, and the dates when something was selected.
void takeWalk(SelectionState& state, const DrawSelection& walk);

/// The report table "Sorteos": its one row.
struct SorteosRow
{
    domain::DayCount Dia1 = 0; ///< oldest selected draw
    domain::DayCount Dia2 = 0; ///< newest selected draw
    int Total = 0;
    std::string Diasajugar;

    friend bool operator==(const SorteosRow&, const SorteosRow&) = default;
};

/// The weekday sentence and the short weekday text of some ticked weekdays.
struct WeekdayTexts
{
    std::string sentence;
    std::string shortText;

    friend bool operator==(const WeekdayTexts&, const WeekdayTexts&) = default;
};

/// The texts of the ticked weekdays (Monday first), with the program's fixed wordings for some
/// combinations; nothing when no weekday is ticked.
std::optional<WeekdayTexts> weekdayTexts(const WeekdayTicks& weekdays);

/// What describeSelection shows and stores.
struct SelectionDescription
{
    /// The "Sorteos" row to write.
    SorteosRow row;
    /// Label21: "-Tiene seleccionados ... sorteos en la base de datos."
    std::string summaryLine;
    /// Label27: "-Ha seleccionado ..." or the 0-draw message.
    std::string weekdayLine;
};

/// The 0-draw message of the weekday line.
inline constexpr const char* kNoDrawsLine =
    "¡¡Con 0 sorteos seleccionados no es posible continuar!!";

/// describeSelection: the row and the two texts of the current selection. `previous` is the row
/// as last written (its Diasajugar stays when no weekday is ticked). Clears selectionBusy.
SelectionDescription describeSelection(SelectionState& state, const SelectionControls& controls,
                                       const SorteosRow& previous);

/// One row of a half of the tallies: the label (" 7") and the counts.
struct TallyRow
{
    int number = 0;
    std::string label;
    int count = 0;
    /// Monday first.
    std::array<int, 7> byWeekday{};

    friend bool operator==(const TallyRow&, const TallyRow&) = default;
};

/// The number tallies in two halves of 25 rows: 1..25 and 25..49 (25 is in both).
struct NumberTallies
{
    std::array<TallyRow, 25> firstHalf;
    std::array<TallyRow, 25> secondHalf;

    /// Empty tallies with their labels.
    NumberTallies();
    /// The half of the half selector: 1 (numbers 1..25) or 2 (25..49).
    const std::array<TallyRow, 25>& half(int which) const
    {
        return which == 2 ? secondHalf : firstHalf;
    }
};

/// The tallies of a walk.
NumberTallies numberTallies(const DrawSelection& walk);

/// One series of the chart.
struct ChartSeries
{
    std::string name;
    std::vector<int> values;
};

/// What the chart shows: 25 bar labels and one series, or seven by weekday ("Lunes" to
/// "Domingo") under "Comparativa".
struct ChartData
{
    std::vector<std::string> labels;
    std::vector<ChartSeries> series;
    int maximum = 0; ///< the largest value shown
};

ChartData chartData(const NumberTallies& tallies, int half, bool comparativa);

/// The ranking of the 49 numbers: descending count; equal counts in ascending number order.
struct Ranking
{
    std::array<std::int16_t, 49> rankedNumbers{};
    std::array<std::int16_t, 49> rankedCounts{};
};

/// rankNumbers: counts of 1..25 from the first half, of 26..49 from the second half.
Ranking rankNumbers(const NumberTallies& tallies);

/// One row of the report table "Numeros".
struct NumerosRow
{
    int Numero = 0;
    int Veces = 0;

    friend bool operator==(const NumerosRow&, const NumerosRow&) = default;
};

/// The rows "Numeros" holds after a ranking for n: the n most frequent numbers, most frequent
/// first (n is kept within 0..49).
std::vector<NumerosRow> numerosRows(const Ranking& ranking, int n);

} // namespace kalibet::stats
