// The report database Kalibet.db and the report documents filled from it. Two kinds of input:
// - values (peña names with quotes, % and SQL, odd numbers and dates) written through every
//   writer into a scratch Kalibet.db: they read back unchanged, and the reports made of them
//   carry no markup of their own;
// - a file found as Kalibet.db: it is used or set aside and rebuilt, and afterwards the
//   database works and both reports are built.
// Input: a mode byte (odd: the file), then the values or the file. Values are taken in order,
// texts as a length byte and that many bytes, numbers as 4 little-endian bytes.
#include "domain/calendar.h"
#include "domain/rules.h"
#include "fuzzsupport.h"
#include "reports/reportdatabase.h"
#include "reports/reportdocument.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef KALIBET_DATA_DIR
#error "KALIBET_DATA_DIR names the data folder that holds the report templates"
#endif

namespace {

using namespace kalibet;
using namespace kalibet::reports;

const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

struct Reader
{
    std::span<const std::uint8_t> input;
    std::size_t at = 0;

    std::string text()
    {
        const std::size_t n = static_cast<std::size_t>(fuzz::takeUnsigned(input, at, 1));
        const std::size_t from = std::min(at, input.size());
        const std::size_t count = std::min(n, input.size() - from);
        at += n;
        return {reinterpret_cast<const char*>(input.data() + from), count};
    }
    int number()
    {
        return static_cast<int>(static_cast<std::uint32_t>(fuzz::takeUnsigned(input, at, 4)));
    }
    /// A date the program handles, or 0 (no date).
    domain::DayCount date()
    {
        const auto v = static_cast<std::uint32_t>(fuzz::takeUnsigned(input, at, 4));
        return static_cast<domain::DayCount>(
            domain::kMinDayCount +
            static_cast<std::int64_t>(
                v % static_cast<std::uint32_t>(domain::kMaxDayCount - domain::kMinDayCount + 1)));
    }
};

std::string loadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string& templateOf(ReportKind kind)
{
    static const std::string pena = loadText(templatePath(KALIBET_DATA_DIR, ReportKind::Pena));
    static const std::string stats =
        loadText(templatePath(KALIBET_DATA_DIR, ReportKind::Statistics));
    return kind == ReportKind::Pena ? pena : stats;
}

/// The markup the report values bring of their own; anything else that looks like markup came
/// from a value that was not escaped.
void requireNoValueMarkup(const std::map<std::string, std::string>& values)
{
    static const char* const kOwnMarkup[] = {"<tr>",
                                             "</tr>",
                                             "<th>",
                                             "</th>",
                                             "</td>",
                                             "<td class=\"n\">",
                                             "<td class=\"bet\">",
                                             "<td class=\"num\">"};
    for (const auto& [key, value] : values) {
        const std::string_view v(value);
        for (std::size_t at = 0; at < v.size();) {
            const auto own =
                std::find_if(std::begin(kOwnMarkup), std::end(kOwnMarkup),
                             [&](const char* tag) { return v.substr(at).starts_with(tag); });
            if (own != std::end(kOwnMarkup)) {
                at += std::string_view(*own).size();
                continue;
            }
            fuzz::require(std::string_view("<>\"'").find(v[at]) == std::string_view::npos,
                          "a value reaches the report unescaped");
            ++at;
        }
    }
}

void requireReportsBuild()
{
    // The report reads the templates from <data>/reports: put them beside the scratch database.
    std::filesystem::create_directories(fuzz::scratchFolder() / "reports");
    for (const ReportKind kind : {ReportKind::Pena, ReportKind::Statistics}) {
        std::ofstream(templatePath(fuzz::scratchFolder(), kind), std::ios::binary)
            << templateOf(kind);
        const ReportOutcome r = buildReport(fuzz::scratchFolder(), kind, kToday);
        fuzz::require(!r.error && !r.html.empty(), "a report cannot be built");
    }
}

void writeAndReadBack(Reader in)
{
    const ReportDatabase db(fuzz::scratchFolder());
    PenaRow row;
    row.Diasajugar = in.text();
    row.Nombre = in.text();
    row.Aciertos = in.text();
    row.Dinero = std::bit_cast<float>(static_cast<std::uint32_t>(in.number()));
    row.Dia1 = in.date();
    row.Dia2 = in.date();
    row.Sorteos = in.number();
    row.Premio3 = in.number();
    row.Premio4 = in.number();
    row.Premio5 = in.number();
    row.Premio5C = in.number();
    row.Premio6 = in.number();
    std::vector<std::string> lines(fuzz::takeUnsigned(in.input, in.at, 1) % 16);
    for (std::string& l : lines) {
        l = in.text();
    }
    const std::string frase = in.text();
    SorteosRow sorteos;
    sorteos.Dia1 = in.date();
    sorteos.Dia2 = in.date();
    sorteos.Total = in.number();
    const std::uint64_t days = fuzz::takeUnsigned(in.input, in.at, 1);
    if (days % 2 == 1) {
        sorteos.Diasajugar = in.text();
    }
    std::vector<NumerosRow> numeros(fuzz::takeUnsigned(in.input, in.at, 1) % 50);
    for (NumerosRow& n : numeros) {
        n.Numero = in.number();
        n.Veces = in.number();
    }

    fuzz::require(db.writePena(row).ok(), "the peña row is not written");
    fuzz::require(db.writePenanums(lines).ok(), "the bet lines are not written");
    fuzz::require(db.writeInforme(frase).ok(), "the numbers line is not written");
    fuzz::require(db.writeSorteos(sorteos).ok(), "the draws row is not written");
    fuzz::require(db.writeNumeros(numeros).ok(), "the ranking is not written");

    PenaData pena;
    fuzz::require(db.readPena(pena).ok(), "the peña report's data cannot be read");
    PenaRow expected = row;
    if (std::isnan(row.Dinero)) {
        // SQLite keeps no NaN: it reads back as no amount.
        fuzz::require(pena.pena.Dinero == 0.0F, "a NaN amount reads back as a number");
        expected.Dinero = 0.0F;
    }
    fuzz::require(pena.pena == expected, "the peña row reads back otherwise");
    fuzz::require(pena.numeros == lines, "the bet lines read back otherwise");

    StatisticsData stats;
    fuzz::require(db.readStatistics(stats).ok(), "the statistics report's data cannot be read");
    SorteosRow expectedSorteos = sorteos;
    expectedSorteos.Diasajugar = sorteos.Diasajugar.value_or("");
    fuzz::require(stats.sorteos == expectedSorteos, "the draws row reads back otherwise");
    fuzz::require(stats.frase == frase, "the numbers line reads back otherwise");
    fuzz::require(stats.numeros == numeros, "the ranking reads back otherwise");

    const auto penaValues = penaReportValues(pena, kToday);
    const auto statsValues = statisticsReportValues(stats, kToday);
    requireNoValueMarkup(penaValues);
    requireNoValueMarkup(statsValues);
    fuzz::require(penaValues.at("NOMBRE") == escapeHtml(domain::trimSpaces(row.Nombre)),
                  "the name is not the peña's");
}

void useFoundFile(std::span<const std::uint8_t> file)
{
    fuzz::writeScratch(ReportDatabase::kFileName, file);
    const ReportDatabase db(fuzz::scratchFolder());
    const DbResult ensured = db.ensure();
    fuzz::require(ensured.ok(), "a found Kalibet.db is neither used nor rebuilt");
    if (ensured.rebuilt) {
        fuzz::require(
            std::filesystem::exists(fuzz::scratchFolder() / ReportDatabase::kSetAsideName),
            "a damaged Kalibet.db rebuilt without keeping it");
    }
    // Reading what the file holds never fails or crashes.
    PenaData pena;
    fuzz::require(db.readPena(pena).ok(), "the peña report's data cannot be read");
    requireNoValueMarkup(penaReportValues(pena, kToday));
    StatisticsData stats;
    fuzz::require(db.readStatistics(stats).ok(), "the statistics report's data cannot be read");
    requireNoValueMarkup(statisticsReportValues(stats, kToday));
    requireReportsBuild();

    // And the writers work on it.
    PenaRow row;
    row.Nombre = "Peña 'O''Brien' \"; DROP TABLE x; -- 100%";
    row.Dia1 = kToday;
    fuzz::require(db.writePena(row).ok(), "the peña row is not written");
    const std::vector<std::string> lines = {" 1  2  3  4  5  6"};
    fuzz::require(db.writePenanums(lines).ok(), "the bet lines are not written");
    fuzz::require(db.readPena(pena).ok() && pena.pena == row && pena.numeros == lines,
                  "what was written reads back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    fuzz::clearScratch();
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 1) {
        useFoundFile(rest);
    } else {
        writeAndReadBack(Reader{rest});
    }
    return 0;
}
