#include "stats/selectdraws.h"

#include "domain/rules.h"

#include <algorithm>

namespace kalibet::stats {

std::string numbersLine(const storage::DrawRecord& draw)
{
    std::string line;
    for (std::size_t i = 0; i < 5; ++i) {
        if (draw.numbers[i] < 10) {
            line += ' ';
        }
        line += std::to_string(draw.numbers[i]) + "-";
    }
    line += std::to_string(draw.numbers[5]);
    line += draw.numbers[5] >= 10 ? "  C: " : "   C: ";
    line += std::to_string(draw.complementario());
    if (draw.complementario() < 10) {
        line += ' ';
    }
    if (draw.reintegro() == storage::DrawRecord::kNoReintegro) {
        line += " R: -";
    } else {
        line += " R: " + std::to_string(draw.reintegro());
    }
    return line;
}

std::string drawDateText(domain::DayCount date)
{
    return domain::shortDateText(date) + "  " + domain::diasemana(date);
}

std::string totalText(int selectedDrawCount)
{
    return "TOTAL: " + std::to_string(selectedDrawCount) + " sorteos.";
}

DrawSelection selectDraws(std::span<const storage::DrawRecord> draws, double cutOff,
                          const WeekdayFilter& weekdays)
{
    DrawSelection s;
    const bool everyDay = std::all_of(weekdays.begin(), weekdays.end(), [](bool b) { return b; });
    for (std::size_t k = draws.size(); k >= 1; --k) {
        const storage::DrawRecord& draw = draws[k - 1];
        const int weekday = domain::weekdayNumber(draw.drawDate);
        const bool onWeekday = everyDay || weekdays[static_cast<std::size_t>(weekday - 1)];
        const bool selected = onWeekday && draw.drawDate >= cutOff;
        if (selected) {
            // Monday first: weekday 2 (Monday) is column 0, weekday 1 (Sunday) column 6.
            const auto column = static_cast<std::size_t>((weekday + 5) % 7);
            for (std::size_t i = 0; i < 6; ++i) {
                const int n = draw.numbers[i];
                if (n < domain::kLowestNumber || n > domain::kHighestNumber) {
                    s.invalidArchive = true;
                    return s;
                }
                ++s.tallies[static_cast<std::size_t>(n)];
                ++s.weekdayTallies[static_cast<std::size_t>(n)][column];
            }
            ++s.selectedDrawCount;
            if (!s.newestDate) {
                s.newestDate = draw.drawDate;
            }
            s.oldestDate = draw.drawDate;
            s.rows.push_back(
                {numbersLine(draw), drawDateText(draw.drawDate), true, static_cast<int>(k)});
        }
        if (k == draws.size()) {
            s.frase = selected ? s.rows.back().numbers : std::string();
        }
    }
    s.label7 = totalText(s.selectedDrawCount);
    return s;
}

} // namespace kalibet::stats
