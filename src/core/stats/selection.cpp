#include "stats/selection.h"

#include <algorithm>
#include <string_view>

namespace kalibet::stats {

namespace {

std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

/// The twin of a box in the other set; -1 for a box without one.
int twinOf(int index)
{
    for (std::size_t d = 0; d < 7; ++d) {
        if (kStatsWeekdayBoxes[d] == index) {
            return kWizardWeekdayBoxes[d];
        }
        if (kWizardWeekdayBoxes[d] == index) {
            return kStatsWeekdayBoxes[d];
        }
    }
    switch (index) {
    case kStatsTodosBox:
        return kWizardTodosBox;
    case kWizardTodosBox:
        return kStatsTodosBox;
    case kStatsPeriodBox:
        return kWizardPeriodBox;
    case kWizardPeriodBox:
        return kStatsPeriodBox;
    default:
        return -1;
    }
}

bool isStatsWeekday(int index)
{
    return std::find(kStatsWeekdayBoxes.begin(), kStatsWeekdayBoxes.end(), index) !=
           kStatsWeekdayBoxes.end();
}

void setPair(SelectionControls& c, bool todos)
{
    c.ticked[at(kStatsTodosBox)] = todos;
    c.ticked[at(kWizardTodosBox)] = todos;
    c.ticked[at(kStatsPeriodBox)] = !todos;
    c.ticked[at(kWizardPeriodBox)] = !todos;
}

int clampMonths(int months, int maximum)
{
    return std::clamp(months, 1, std::max(1, maximum));
}

constexpr std::array<std::string_view, 7> kUpperNames{"LUNES",   "MARTES", "MIÉRCOLES", "JUEVES",
                                                      "VIERNES", "SÁBADO", "DOMINGO"};
constexpr std::array<std::string_view, 7> kNames{"Lunes",   "Martes", "Miércoles", "Jueves",
                                                 "Viernes", "Sábado", "Domingo"};
constexpr std::string_view kSentenceStart = "sólo los números de los sorteos del ";

/// "A", "A y B", "A, B y C".
std::string joinNames(const std::array<std::string_view, 7>& names, const WeekdayTicks& ticks)
{
    std::vector<std::string_view> chosen;
    for (std::size_t d = 0; d < 7; ++d) {
        if (ticks[d]) {
            chosen.push_back(names[d]);
        }
    }
    std::string out;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0) {
            out += i + 1 == chosen.size() ? " y " : ", ";
        }
        out += chosen[i];
    }
    return out;
}

/// Combinations whose wording the program fixes; an empty text follows the rule. Days are
/// written with the captions of the boxes, Monday first.
struct FixedWording
{
    std::string_view days;
    std::string_view sentence;
    std::string_view shortText;
};

constexpr std::array<FixedWording, 21> kFixedWordings{{
    {"LMVS", "", "LUNES, MARTES, VIERNES y SÁBADO."},
    {"LMXJVS", "", "L, M, X, J, V y S."},
    {"LMJ", "sólo los números de los sorteos del LUNES, MARTES y JUEVES", ""},
    {"LMS", "sólo los números de los sorteos del LUNES, MARTES y SÁBADO", ""},
    {"LMJS", "sólo los números de los sorteos del LUNES, MARTES, JUEVES y SÁBADO", ""},
    {"LMXV", "sólo los números de los sorteos del LUNES, MARTES, MIÉRCOLES y VIERNES", ""},
    {"LMXJ", "sólo los números de los sorteos del LUNES, MARTES, MIÉRCOLES y JUEVES", ""},
    {"LMXS", "sólo los números de los sorteos del LUNES, MARTES, MIÉRCOLES y Sábado", ""},
    {"LMXJS", "sólo los números de los sorteos del LUNES, MARTES, MIÉRCOLES, JUEVES y SÁBADO", ""},
    {"LMXVS", "sólo los números de los sorteos del LUNES, MARTES, MIÉRCOLES, VIERNES y SÁBADO", ""},
    {"XJS", "", "Miércoles Jueves y Sábado."},
    {"MJVD", "sólo los números de los sorteos del MARTES, JUEVES, VIERNES Y DOMINGO.", ""},
    {"LJD", "sólo los números de los sorteos del LUNES, JUEVES Y DOMINGO.", ""},
    {"LMSD", "", "Lunes, Martes, Sábado y Domingo"},
    {"LMXJSD", "", "L, M, X, J, S y D."},
    {"LMXVSD", "", "L, M, X, V, S y D."},
    {"MXJVSD", "", "M, X, J, V, S y D."},
    {"LXJVSD", "", "L, X, J, V, S y D."},
    {"LMXJVD", "", "L, M, X, J, V y D."},
    {"LXJVD", "sólo los números de los sorteos del LUNES, MIÉRCOLES, JUEVES y VIERNES y DOMINGO.",
     ""},
    {"XJSD", "", "Miércoles Jueves, Sábado y Domingo."},
}};

std::string captionsOf(const WeekdayTicks& ticks)
{
    std::string out;
    for (std::size_t d = 0; d < 7; ++d) {
        if (ticks[d]) {
            out += kWeekdayCaptions[d];
        }
    }
    return out;
}

std::string labelOf(int number)
{
    return " " + std::to_string(number);
}

} // namespace

SelectionControls SelectionControls::initial()
{
    SelectionControls c;
    c.enabled.fill(true);
    for (std::size_t d = 0; d < 7; ++d) {
        c.ticked[at(kStatsWeekdayBoxes[d])] = true;
        c.ticked[at(kWizardWeekdayBoxes[d])] = true;
    }
    setPair(c, true);
    return c;
}

WeekdayTicks SelectionControls::statsWeekdays() const
{
    WeekdayTicks t{};
    for (std::size_t d = 0; d < 7; ++d) {
        t[d] = ticked[at(kStatsWeekdayBoxes[d])];
    }
    return t;
}

WeekdayFilter SelectionControls::weekdayFilter() const
{
    const WeekdayTicks t = statsWeekdays();
    WeekdayFilter f{};
    // The filter counts from Sunday (weekday number 1); the boxes from Monday.
    for (std::size_t d = 0; d < 7; ++d) {
        f[(d + 1) % 7] = t[d];
    }
    return f;
}

std::optional<bool> boxClick(SelectionControls& c, SelectionState& state, int index, bool value)
{
    if (state.selectionBusy || index < 0 || index >= kCheck3Count) {
        return std::nullopt;
    }
    const int twin = twinOf(index);
    if (twin < 0 && index != kComparativaBox) {
        return std::nullopt;
    }
    state.selectionBusy = true;
    c.ticked[at(index)] = value;

    const bool comparativa = c.comparativa();
    for (const int box : kStatsWeekdayBoxes) {
        if (comparativa) {
            c.ticked[at(box)] = true;
        }
        c.enabled[at(box)] = !comparativa;
    }
    c.legendVisible = comparativa;

    if (twin >= 0) {
        // A disabled box cannot change: under "Comparativa" the statistics weekdays stay ticked
        // whatever the wizard's twin says.
        if (!(comparativa && isStatsWeekday(twin))) {
            c.ticked[at(twin)] = value;
        }
        if (index == kStatsTodosBox || index == kWizardTodosBox) {
            setPair(c, value);
        } else if (index == kStatsPeriodBox || index == kWizardPeriodBox) {
            setPair(c, !value);
        }
    }
    return c.restricted();
}

double monthsCutOff(domain::DayCount today, int months)
{
    return static_cast<double>(today) - 30.5 * months;
}

double selectionCutOff(const SelectionControls& c, domain::DayCount today)
{
    return c.restricted() ? monthsCutOff(today, c.months[kStatsSlider]) : 0.0;
}

double applyPeriod(SelectionControls& c, bool restricted, domain::DayCount today)
{
    c.slidersVisible = restricted;
    if (restricted) {
        c.ticked[at(kWizardPeriodBox)] = c.ticked[at(kStatsPeriodBox)];
    } else {
        c.ticked[at(kWizardTodosBox)] = c.ticked[at(kStatsTodosBox)];
    }
    return restricted ? monthsCutOff(today, c.months[kStatsSlider]) : 0.0;
}

std::string periodCaption(int months)
{
    return months < 2 ? std::string("Último mes") : "Últimos " + std::to_string(months) + " meses";
}

double monthsChange(SelectionControls& c, int /*slider*/, int months, domain::DayCount today)
{
    const int m = clampMonths(months, c.monthsMaximum);
    c.months = {m, m};
    c.periodCaption = periodCaption(m);
    return c.restricted() ? monthsCutOff(today, m) : 0.0;
}

void setMonthsMaximum(SelectionControls& c, int maximum)
{
    c.monthsMaximum = std::max(1, maximum);
    for (int& m : c.months) {
        m = clampMonths(m, c.monthsMaximum);
    }
    c.periodCaption = periodCaption(c.months[kStatsSlider]);
}

void takeWalk(SelectionState& state, const DrawSelection& walk)
{
    state.selectedDrawCount = walk.selectedDrawCount;
    if (walk.newestDate) {
        state.selectionNewestDate = *walk.newestDate;
    }
    if (walk.oldestDate) {
        state.selectionOldestDate = *walk.oldestDate;
    }
}

std::optional<WeekdayTexts> weekdayTexts(const WeekdayTicks& weekdays)
{
    const auto count = std::count(weekdays.begin(), weekdays.end(), true);
    if (count == 0) {
        return std::nullopt;
    }
    if (count == 7) {
        return WeekdayTexts{"TODOS los sorteos de la semana.", "Todos."};
    }
    WeekdayTexts t{std::string(kSentenceStart) + joinNames(kUpperNames, weekdays) + ".",
                   joinNames(kNames, weekdays) + "."};
    const std::string days = captionsOf(weekdays);
    for (const FixedWording& w : kFixedWordings) {
        if (w.days == days) {
            if (!w.sentence.empty()) {
                t.sentence = w.sentence;
            }
            if (!w.shortText.empty()) {
                t.shortText = w.shortText;
            }
        }
    }
    return t;
}

SelectionDescription describeSelection(SelectionState& state, const SelectionControls& c,
                                       const SorteosRow& previous)
{
    state.selectionBusy = false;
    SelectionDescription d;
    d.row = previous;
    d.row.Dia2 = state.selectionNewestDate;
    d.row.Dia1 = state.selectionOldestDate;
    d.row.Total = state.selectedDrawCount;

    std::string period;
    if (!c.restricted()) {
        period = "todos los sorteos. Desde el ";
    } else if (c.months[kStatsSlider] == 1) {
        period = "sólo el último mes de sorteos, desde el ";
    } else {
        period = "los últimos " + std::to_string(c.months[kStatsSlider]) +
                 " meses de sorteos, desde el ";
    }
    d.summaryLine = "-Tiene seleccionados " + period + domain::shortDateText(d.row.Dia1) + " al " +
                    domain::shortDateText(d.row.Dia2) + ", en total, " +
                    std::to_string(d.row.Total) + " sorteos en la base de datos.";

    const std::optional<WeekdayTexts> texts = weekdayTexts(c.statsWeekdays());
    if (texts) {
        d.row.Diasajugar = texts->shortText;
    }
    d.weekdayLine = texts && state.selectedDrawCount > 0 ? "-Ha seleccionado " + texts->sentence
                                                         : std::string(kNoDrawsLine);
    return d;
}

NumberTallies::NumberTallies()
{
    for (std::size_t r = 0; r < 25; ++r) {
        firstHalf[r].number = static_cast<int>(r) + 1;
        firstHalf[r].label = labelOf(firstHalf[r].number);
        secondHalf[r].number = static_cast<int>(r) + 25;
        secondHalf[r].label = labelOf(secondHalf[r].number);
    }
}

NumberTallies numberTallies(const DrawSelection& walk)
{
    NumberTallies t;
    for (std::size_t r = 0; r < 25; ++r) {
        for (TallyRow* row : {&t.firstHalf[r], &t.secondHalf[r]}) {
            const auto n = static_cast<std::size_t>(row->number);
            row->count = walk.tallies[n];
            row->byWeekday = walk.weekdayTallies[n];
        }
    }
    return t;
}

ChartData chartData(const NumberTallies& tallies, int half, bool comparativa)
{
    const std::array<TallyRow, 25>& rows = tallies.half(half);
    ChartData data;
    for (const TallyRow& row : rows) {
        data.labels.push_back(row.label);
    }
    if (!comparativa) {
        ChartSeries s{"Sorteos", {}};
        for (const TallyRow& row : rows) {
            s.values.push_back(row.count);
            data.maximum = std::max(data.maximum, row.count);
        }
        data.series.push_back(std::move(s));
        return data;
    }
    for (std::size_t d = 0; d < 7; ++d) {
        ChartSeries s{std::string(kNames[d]), {}};
        for (const TallyRow& row : rows) {
            s.values.push_back(row.byWeekday[d]);
            data.maximum = std::max(data.maximum, row.byWeekday[d]);
        }
        data.series.push_back(std::move(s));
    }
    return data;
}

Ranking rankNumbers(const NumberTallies& tallies)
{
    std::array<NumerosRow, 49> rows{};
    for (std::size_t k = 0; k < 25; ++k) {
        rows[k] = {tallies.firstHalf[k].number, tallies.firstHalf[k].count};
    }
    for (std::size_t k = 1; k < 25; ++k) {
        rows[24 + k] = {tallies.secondHalf[k].number, tallies.secondHalf[k].count};
    }
    // Stable: equal counts keep the ascending order of the numbers.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const NumerosRow& a, const NumerosRow& b) { return a.Veces > b.Veces; });
    Ranking r;
    for (std::size_t i = 0; i < 49; ++i) {
        r.rankedNumbers[i] = static_cast<std::int16_t>(rows[i].Numero);
        r.rankedCounts[i] = static_cast<std::int16_t>(std::min(rows[i].Veces, 32767));
    }
    return r;
}

std::vector<NumerosRow> numerosRows(const Ranking& ranking, int n)
{
    std::vector<NumerosRow> rows;
    for (std::size_t j = 0; j < static_cast<std::size_t>(std::clamp(n, 0, 49)); ++j) {
        rows.push_back({ranking.rankedNumbers[j], ranking.rankedCounts[j]});
    }
    return rows;
}

} // namespace kalibet::stats
