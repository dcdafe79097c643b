/*
 * Builds the texts that the results tests serve as answers: JSON made from draw records, and one
 * HTML page. serviceAnswer() wraps one drawObject() per record, and drawObject() takes its
 * combination from combinacionText(). sampleDraw() supplies records where a test needs no real
 * ones. The PrintTo() functions at the end shape GoogleTest's failure output.
 */
#include "answers.h"

#include "domain/calendar.h"
#include "results/onlineupdate.h"
#include "session/messages.h"

#include <cstdio>
#include <ostream>

namespace kalibet::testing {

// The array holds the six drawn numbers at 0 to 5, the C value at 6 and the R value at 7. The
// first six are padded to two digits, the last two are not: 5 gives "05" among the six but "C(5)"
// after them.
std::string combinacionText(const storage::DrawRecord& draw)
{
    char text[96];
    std::snprintf(text, sizeof text, "%02d - %02d - %02d - %02d - %02d - %02d C(%d) R(%d)",
                  draw.numbers[0], draw.numbers[1], draw.numbers[2], draw.numbers[3],
                  draw.numbers[4], draw.numbers[5], draw.numbers[6], draw.numbers[7]);
    return text;
}

std::string drawObject(const storage::DrawRecord& draw, std::string_view documentUrl)
{
    const domain::CivilDate d = domain::civilFromDayCount(draw.drawDate);
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d 21:32:00", d.year, d.month, d.day);
    // The service writes plain ASCII, with \u escapes for the rest.
    static const char* const kWeekdays[] = {"domingo", "lunes",   "martes",      "mi\\u00e9rcoles",
                                            "jueves",  "viernes", "s\\u00e1bado"};
    // weekdayNumber() counts from 1 for Sunday and the table from 0, hence the minus one: Monday
    // 20 January 2025 gives 2 and picks "lunes".
    const std::string weekday = kWeekdays[domain::weekdayNumber(draw.drawDate) - 1];
    // Date, weekday, year and combination follow the record; the other values are fixed, so
    // id_sorteo is the same in every object of a list.
    std::string s = "{\"fecha_sorteo\":\"" + std::string(date) + "\",\"dia_semana\":\"" + weekday +
                    "\",\"id_sorteo\":\"1316901201\",\"game_id\":\"BONO\",\"anyo\":\"" +
                    std::to_string(d.year) +
                    "\",\"premio_bote\":\"1800000\",\"cdc\":\"13169\",\"apuestas\":\"4778339\","
                    "\"recaudacion\":\"2389169\",\"combinacion\":\"" +
                    combinacionText(draw) +
                    "\",\"premios\":\"1314043\",\"fondo_bote\":\"1592657\",\"escrutinio\":["
                    "{\"tipo\":\"1\\u00aa  (6 Aciertos) \",\"categoria\":1,\"premio\":\"0\","
                    "\"ganadores\":\"0\"},"
                    "{\"tipo\":\"2\\u00aa  (5 Aciertos + C) \",\"categoria\":2,\"premio\":"
                    "\"147909,26\",\"ganadores\":\"1\"},"
                    "{\"tipo\":\"3\\u00aa  (5 Aciertos) \",\"categoria\":3,\"premio\":\"1397,44\","
                    "\"ganadores\":\"53\"},"
                    "{\"tipo\":\"4\\u00aa  (4 Aciertos) \",\"categoria\":4,\"premio\":\"31,48\","
                    "\"ganadores\":\"2353\"},"
                    "{\"tipo\":\"5\\u00aa  (3 Aciertos) \",\"categoria\":5,\"premio\":\"4\","
                    "\"ganadores\":\"40961\"},"
                    "{\"tipo\":\"Reintegro\",\"categoria\":6,\"premio\":\"0,5\","
                    "\"ganadores\":\"475364\"}]";
    // The address goes in as it is, so the caller has to escape it for JSON first.
    if (!documentUrl.empty()) {
        s += ",\"documentos\":[{\"nombre\":\"Acta del sorteo\",\"urlContenido\":\"" +
             std::string(documentUrl) + "\"}]";
    }
    return s + "}";
}

std::string serviceAnswer(std::span<const storage::DrawRecord> newestFirst)
{
    std::string s = "[";
    for (std::size_t i = 0; i < newestFirst.size(); ++i) {
        if (i > 0) {
            s += ',';
        }
        s += drawObject(newestFirst[i]);
    }
    s += "]";
    return s;
}

std::vector<storage::DrawRecord> newestFirst(std::span<const storage::DrawRecord> oldestFirst)
{
    return {oldestFirst.rbegin(), oldestFirst.rend()};
}

storage::DrawRecord sampleDraw(int year, int month, int day, int seed)
{
    storage::DrawRecord d;
    d.drawDate = domain::dayCountFromCivil(year, month, day);
    // With base from 0 to 6 the six numbers ascend without repeats up to 42, and the seventh lies
    // between 43 and 49, clear of them. A sum of 45677 gives base 2: 3, 10, 17, 24, 31, 38, then
    // 47, then 7. The sum must not be negative, since % would keep the sign.
    const int base = (d.drawDate + seed) % 7;
    for (std::size_t i = 0; i < 6; ++i) {
        d.numbers[i] = static_cast<std::int16_t>(1 + base + static_cast<int>(i) * 7);
    }
    d.numbers[6] = static_cast<std::int16_t>(49 - base);
    d.numbers[7] = static_cast<std::int16_t>((d.drawDate + seed) % 10);
    return d;
}

std::string firewallPage()
{
    return "<html><head><title>403 Forbidden</title></head><body><h1>Access Denied</h1>You "
           "don't have permission to access this page on this server.<p>Reference "
           "#18.5f2e1b17.1734250000.3a9c2f</p></body></html>\n";
}

} // namespace kalibet::testing

namespace kalibet::session {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the type it prints.
void PrintTo(const Message& m, std::ostream* os)
{
    *os << "{\"" << m.text << "\", \"" << m.title << "\", icon " << static_cast<int>(m.icon) << "}";
}
} // namespace kalibet::session

namespace kalibet::results {
void PrintTo(const TransferPanel& p, std::ostream* os)
{
    *os << "{\"" << p.label6 << "\", \"" << p.label58 << "\", " << p.progress << ", "
        << (p.timerEnabled ? "on" : "off") << "}";
}
} // namespace kalibet::results
