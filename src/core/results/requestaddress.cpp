#include "results/requestaddress.h"

#include <algorithm>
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
    return requestAddress(RequestSpan{today - kDaysAsked, today}, host);
}

std::string requestAddress(RequestSpan span, std::string_view host)
{
    std::string url(host);
    url += addresses::kResultsServicePath;
    url += "?game_id=BONO&celebrados=true&fechaInicioInclusiva=";
    url += serviceDate(span.first);
    url += "&fechaFinInclusiva=";
    url += serviceDate(span.last);
    return url;
}

std::vector<RequestSpan> requestSpans(domain::DayCount newestDate, domain::DayCount today)
{
    std::vector<RequestSpan> spans;
    const RequestSpan usual{today - kDaysAsked, today};
    if (newestDate > 0) {
        for (domain::DayCount first = newestDate + 1; first < usual.first;) {
            const domain::DayCount last =
                std::min(first + kDaysPerCatchUpRequest - 1, usual.first - 1);
            spans.push_back({first, last});
            first = last + 1;
        }
    }
    spans.push_back(usual);
    return spans;
}

} // namespace kalibet::results
