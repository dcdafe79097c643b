#include "results/requestaddress.h"

#include <cstdio>

namespace kalibet::results {

std::string serviceDate(domain::DayCount day)
{
    const domain::CivilDate d = domain::civilFromDayCount(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

std::string requestAddress(domain::DayCount today, std::string_view host)
{
    std::string url(host);
    url += addresses::kResultsServicePath;
    url += "?game_id=BONO&celebrados=true&fechaInicioInclusiva=";
    url += serviceDate(today - kDaysAsked);
    url += "&fechaFinInclusiva=";
    url += serviceDate(today);
    return url;
}

} // namespace kalibet::results
