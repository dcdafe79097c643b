// Writes the seed corpora of the fuzz targets into <folder>/<reader>/ from real samples: the newest
// real draws of the shared results, answers shaped as the results service writes them (the update
// tests' answers), the shipped tablas.bin and records the program writes. Run by make-corpus.sh.
#include "answers.h"
#include "domain/text1252.h"
#include "fuzzsupport.h"
#include "members/memberbook.h"
#include "money/amountsfile.h"
#include "money/history.h"
#include "realanswers.h"
#include "realdraws.h"
#include "reports/reportdatabase.h"
#include "serviceanswers.h"
#include "storage/penarecord.h"
#include "storage/recordfile.h"
#include "storage/settingsfile.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;
namespace kt = kalibet::testing;
using namespace kalibet;
using Bytes = std::vector<std::uint8_t>;

fs::path g_out;

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void seed(const char* reader, const char* name, const Bytes& bytes)
{
    const fs::path folder = g_out / reader;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<storage::DrawRecord> slice(const std::vector<storage::DrawRecord>& all,
                                       std::size_t from, std::size_t count)
{
    return {all.begin() + static_cast<std::ptrdiff_t>(from),
            all.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

std::string firstTables(const fs::path& file, int tables)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    for (int t = 0; t < tables && at < text.size(); ++t) {
        // Three header lines, the third giving the bet count, then that many bet lines.
        std::size_t line = at;
        for (int l = 0; l < 2; ++l) {
            line = text.find('\n', line) + 1;
        }
        const int bets = std::atoi(text.c_str() + line);
        at = line;
        for (int l = 0; l < bets + 1; ++l) {
            at = text.find('\n', at) + 1;
        }
    }
    return text.substr(0, at);
}

} // namespace

/// Lines [from, from + count) of a text (0 is the first line), each with its line end.
std::string linesOf(const std::string& text, std::size_t from, std::size_t count)
{
    std::size_t begin = 0;
    for (std::size_t i = 0; i < from && begin != std::string::npos; ++i) {
        begin = text.find('\n', begin);
        begin = begin == std::string::npos ? begin : begin + 1;
    }
    std::size_t end = begin;
    for (std::size_t i = 0; i < count && end != std::string::npos; ++i) {
        end = text.find('\n', end);
        end = end == std::string::npos ? end : end + 1;
    }
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

/// A text as the report database target takes it: a length byte, then the bytes.
Bytes field(std::string_view text)
{
    return Bytes{static_cast<std::uint8_t>(text.size())} + bytesOf(text.substr(0, 255));
}

Bytes number(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

/// A day count as the report database target takes it (an offset from the earliest date).
Bytes date(domain::DayCount day)
{
    return number(static_cast<std::uint32_t>(day - domain::kMinDayCount));
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <corpus folder> <source folder>\n", argv[0]);
        return 2;
    }
    g_out = argv[1];
    const fs::path source = argv[2];
    const std::vector<storage::DrawRecord> all = kt::loadRealDraws();
    const std::size_t n = all.size();

    // Archives: the newest draws, the first draws of 1988 (no reintegro), a stray half record.
    const Bytes newest = kt::encodeArchive(slice(all, n - 40, 40));
    seed("drawarchive", "newest-40", newest);
    seed("drawarchive", "first-20", kt::encodeArchive(slice(all, 0, 20)));
    seed("drawarchive", "stray-bytes", kt::encodeArchive(slice(all, n - 5, 5)) + Bytes(11, 0x2A));
    seed("archivetest", "newest-20", kt::encodeArchive(slice(all, n - 20, 20)));
    std::vector<storage::DrawRecord> undated = slice(all, n - 3, 3);
    undated.back().drawDate = 0;
    seed("archivetest", "undated-last", kt::encodeArchive(undated));

    // Peñas as the program writes them, after an options byte.
    const std::vector<storage::PenaRecord> penas = fuzz::samplePenas();
    const char* const penaNames[] = {"simple", "multiple", "reduced"};
    for (std::size_t i = 0; i < penas.size(); ++i) {
        seed("pena", penaNames[i], Bytes{0x1C} + storage::encodePena(penas[i]));
    }
    storage::LegacyPenaRecord legacy;
    legacy.Nombre = "Peña antigua";
    legacy.Diasajugar = "Miércoles";
    legacy.NumApuestas = 2;
    legacy.Apuestas[0] = {3, 7, 23, 33, 43, 48};
    legacy.Apuestas[1] = {1, 15, 26, 31, 32, 38};
    legacy.Dia1 = domain::dayCountFromCivil(2025, 7, 1);
    storage::LegacyPenaRecord multiple = legacy;
    multiple.Nombre = "Múltiple antigua";
    multiple.Diasajugar = "Todos";
    multiple.NumApuestas = 102;
    multiple.Apuestas[0] = {4, 9, 12, 22, 33, 40, 45, 1};
    seed("legacypena", "two-records",
         storage::encodeLegacyPena(legacy) + storage::encodeLegacyPena(multiple));

    // The shipped reduced systems: the first tables, asking for table 2 of 8 numbers.
    seed("tablas", "first-tables",
         Bytes{3, 8, 9} + bytesOf(firstTables(source / "data/tablas.bin", 6)));

    // Settings: a first run's record, one with the former address, one of another version.
    storage::SettingsRecord s;
    s.webAddress = "www.kalibet.example";
    s.pricePerBet = 0.5F;
    s.statsMonths = 24;
    seed("knums", "defaults", storage::encodeSettings(s));
    s.webAddress = "kalibet.example.net";
    s.printOffset1 = 2.5F;
    seed("knums", "former-host", storage::encodeSettings(s));
    s.pricePerBet = 0;
    s.reserved78 = {1, 2, 3, 4, 5, 6, 7, 8};
    seed("knums", "no-price", storage::encodeSettings(s));

    // Answers of the results service: the newest real draws, newest first.
    const std::vector<storage::DrawRecord> answerDraws = kt::newestFirst(slice(all, n - 14, 14));
    const std::string answer = kt::serviceAnswer(answerDraws);
    // The first byte keeps the first 12 draws of fuzz::realDraws() in the archive: the answer
    // then brings some draws newer than it.
    seed("resultsparse", "answer-14", Bytes{10} + bytesOf(answer));
    seed("resultsparse", "answer-none-new", Bytes{12} + bytesOf(answer));
    seed("busca", "fecha",
         Bytes{0} + bytesOf("fecha_sorteo\"") + Bytes{0} + bytesOf("-") + Bytes{0} +
             bytesOf(kt::drawObject(answerDraws[0])));
    seed("busca", "combinacion",
         Bytes{1} + bytesOf("- ") + Bytes{0} + bytesOf(" ") + Bytes{0} +
             bytesOf(kt::combinacionText(answerDraws[0])));
    seed("officialreport", "with-document",
         Bytes{1 | 4} +
             bytesOf("[" +
                     kt::drawObject(answerDraws[0], "\\/f\\/loterias\\/documentos\\/BONO_\\u00c1"
                                                    "cta.pdf") +
                     "," + kt::drawObject(answerDraws[1]) + "]"));
    seed("officialreport", "no-document", Bytes{8} + bytesOf(answer.substr(0, 3000)));

    // The service's answers as it really gives them: the newest draw not held yet on top, one
    // drawn without prizes below it, then scrutinized ones with the official document; in the
    // service's key order and in alphabetical order, compact and indented, raw and escaped.
    using State = kt::ServiceDrawFixture::State;
    std::vector<kt::ServiceDrawFixture> states = kt::fixturesOf(slice(all, n - 6, 6));
    std::reverse(states.begin(), states.end()); // newest first
    states.front().state = State::Drawn;
    states[1].documentPath = "/f/loterias/documentos/BonoLoto/2025/ACTA_SORTEO_SÁBADO.pdf";
    states[2].ganadores = {"1", "0", "12", "1180", "25730", "301844"};
    states[2].premios = {"2008996,62", "0", "2008,5", "24,8", "4", "0,5"};
    kt::ServiceDrawFixture notHeld = kt::fixtureOf({{}, all[n - 1].drawDate + 1}, State::NotHeld);
    states.insert(states.begin(), notHeld);
    const kt::AnswerStyle styles[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};
    const char* const styleNames[] = {"service-compact-raw", "alphabetical-compact-escaped",
                                      "service-indented-escaped", "alphabetical-indented-raw"};
    for (std::size_t i = 0; i < std::size(styles); ++i) {
        const std::string real = kt::serviceAnswerText(states, styles[i]);
        const std::string name = std::string("states-") + styleNames[i];
        // The archive keeps the first 8 draws of fuzz::realDraws() (to 5 August 2025): the four
        // held ones after it are new.
        seed("resultsparse", name.c_str(), Bytes{8} + bytesOf(real));
        // The report of 8 August 2025, scrutinized, with its document.
        seed("officialreport", name.c_str(), Bytes{1 | 4 | 16} + bytesOf(real));
        seed("answeramounts", name.c_str(), bytesOf(real));
        seed("serviceanswer", name.c_str(), bytesOf(real));
    }
    seed("serviceanswer", "combination", bytesOf("08 - 15 - 16 - 21 - 34 - 36 C(07) R(4)"));
    seed("serviceanswer", "only-not-held",
         bytesOf(kt::serviceAnswerText(std::vector{notHeld}, {true, true, true})));

    // A news page: a message with the maker's new address.
    std::string news =
        "<html><body><p>Nueva versión de Kalibet disponible. Visite nuestra web para "
        "descargarla.</p><p>web:www.kalibet.example/nueva>ver</p>";
    news.resize(420, ' ');
    news += "</body></html>";
    seed("news", "new-address", bytesOf(domain::toWindows1252(news)));
    seed("news", "short-page", bytesOf("<html>Sin novedades</html>"));

    // Windows-1252 text as the data files hold it.
    seed("text1252", "names", bytesOf(domain::toWindows1252("Peña Miércoles Sábado 1,5 € «ñ»")));
    Bytes everyByte(256);
    for (std::size_t i = 0; i < everyByte.size(); ++i) {
        everyByte[i] = static_cast<std::uint8_t>(i);
    }
    seed("text1252", "every-byte", everyByte);

    // Draws as CSV: pieces of the shipped history (the first draws, without reintegro, and the
    // newest, which the archive partly holds), and the plain format with commas, CRLF, a UTF-8
    // byte-order mark and no header.
    std::ifstream historyFile(source / "data/historico.csv", std::ios::binary);
    const std::string history((std::istreambuf_iterator<char>(historyFile)),
                              std::istreambuf_iterator<char>());
    const std::size_t historyLines =
        static_cast<std::size_t>(std::count(history.begin(), history.end(), '\n'));
    seed("drawcsv", "first-draws", Bytes{0} + bytesOf(linesOf(history, 0, 25)));
    seed("drawcsv", "newest-draws",
         Bytes{6} + bytesOf(linesOf(history, 0, 1) + linesOf(history, historyLines - 20, 20)));
    std::string plain = "\xEF\xBB\xBF";
    for (char c : linesOf(history, historyLines - 8, 8)) {
        if (c == ';') {
            c = ',';
        }
        plain += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    seed("drawcsv", "plain-commas-crlf", Bytes{12} + bytesOf(plain));
    seed("drawcsv", "bad-lines",
         Bytes{3} + bytesOf(linesOf(history, 0, 1) + linesOf(history, 4000, 4) +
                            "31/02/2001;1;2;3;4;5;6;7;8\n05/01/2002;1;2;3;4;5;5;7;8\n"
                            "12/03/2003;1;2;3;4;5;6;6;\n13/03/2003;1;2;3;4;5;50;7;10\n"
                            "01/01/2030;1;2;3;4;5;6;7;8\n" +
                            linesOf(history, 4001, 1).replace(11, 1, "4")));

    // Peñas for the CSV export: the sample peñas back to back.
    Bytes allPenas;
    for (const storage::PenaRecord& p : penas) {
        allPenas = allPenas + storage::encodePena(p);
    }
    seed("penacsv", "three-kinds", allPenas);

    // The report database: the values of the sample peñas, then Kalibet.db files as the
    // program writes them.
    const domain::DayCount created = domain::dayCountFromCivil(2025, 7, 1);
    const domain::DayCount newestDay = all.back().drawDate;
    seed("reportdb", "values",
         Bytes{0} + field("Todos") + field("Peña del bar") + field("12,5 %") +
             number(std::bit_cast<std::uint32_t>(3.5F)) + date(created) + date(newestDay) +
             number(40) + number(3) + number(1) + number(0) + number(0) + number(0) + Bytes{2} +
             field("12 13 18 33 38 48") + field(" 4  9 12 22 33 41") +
             field(" 5 20 22 31 32 43 47") + date(all[n - 40].drawDate) + date(newestDay) +
             number(40) + Bytes{1} + field("Lunes y Jueves.") + Bytes{3} + number(12) + number(9) +
             number(33) + number(8) + number(47) + number(8));
    seed("reportdb", "quotes-and-sql",
         Bytes{0} + field("Sábado") + field("O'Brien \"100%\"; DROP TABLE \"Peña\"; --") +
             field("<b>-</b>") + number(std::bit_cast<std::uint32_t>(-0.0F)) + date(0) +
             date(created) + number(0x7fffffff) + number(2) + number(1) + number(0) + number(0) +
             number(0) + Bytes{1} + field("%s %n ' \" ; --") + field("") + date(0) + date(0) +
             number(0) + Bytes{0} + Bytes{1} + number(0xffffffff) + number(0));
    {
        const fs::path folder = fs::temp_directory_path() / "kalibet-corpus-reportdb";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const reports::ReportDatabase db(folder);
        (void)db.ensure();
        std::vector<std::uint8_t> file;
        (void)storage::readWholeFile(db.filePath(), file);
        seed("reportdb", "fresh-db", Bytes{1} + file);
        reports::PenaRow row;
        row.Nombre = "Peña del bar";
        row.Diasajugar = "Todos";
        row.Dinero = 3.5F;
        row.Dia1 = created;
        row.Dia2 = newestDay;
        row.Aciertos = "12,5 %";
        row.Sorteos = 40;
        row.Premio3 = 3;
        (void)db.writePena(row);
        const std::vector<std::string> lines = {"12 13 18 33 38 48", " 4  9 12 22 33 41"};
        (void)db.writePenanums(lines);
        (void)db.writeInforme(" 9 24 29 35 38 41  C:39  R:7");
        const std::vector<reports::NumerosRow> ranking = {{12, 9}, {33, 8}, {47, 8}};
        (void)db.writeNumeros(ranking);
        file.clear();
        (void)storage::readWholeFile(db.filePath(), file);
        seed("reportdb", "written-db", Bytes{1} + file);
        fs::remove_all(folder);
    }

    // Prize amounts: kalipremios.csv as the program writes it (the newest real draws with the
    // amounts of the service's shape), one cut short, one with CRLF ends and a negative amount.
    money::AmountsByDate amounts;
    for (const storage::DrawRecord& d : slice(all, n - 12, 12)) {
        amounts[d.drawDate] = money::PrizeAmounts{{0, 14790926, 139744, 3148, 400}};
    }
    const std::string amountsCsv = money::writeAmountsCsv(amounts);
    seed("amountsfile", "written", bytesOf(amountsCsv));
    seed("amountsfile", "cut-short", bytesOf(amountsCsv.substr(0, amountsCsv.size() - 7)));
    seed("amountsfile", "crlf-negative",
         bytesOf(std::string(money::kAmountsHeader) + "\r\n09/08/2025;0;1;2;3;4\r\n" +
                 "10/08/2025;0;-1;2;3;4\r\n"));
    seed("amountsfile", "bom-blank-twice",
         bytesOf("\xEF\xBB\xBF" + std::string(money::kAmountsHeader) +
                 "\n\n09/08/2025;0;1;2;3;4\n09/08/2025;0;1;2;3;5"));

    // The history of the peñas and the price: kalihistoria.db as the program writes it, with a
    // peña changed once and a price change.
    {
        const fs::path folder = fs::temp_directory_path() / "kalibet-corpus-history";
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            money::MoneyHistory kept(folder);
            (void)kept.open();
            std::vector<storage::PenaRecord> two(2);
            for (storage::PenaRecord& p : two) {
                p.Nombre = "Corpus";
                p.Diasajugar = "Todos";
                p.NumApuestas = 1;
                p.Apuestas[0] = {1, 2, 3, 4, 5, 6};
                p.Dia1 = all[n - 20].drawDate;
            }
            (void)kept.sync(two, all[n - 20].drawDate + 0.4);
            two[1].Apuestas[0] = {7, 8, 9, 10, 11, 12};
            (void)kept.sync(two, all[n - 10].drawDate + 0.4);
            (void)kept.recordPrice(100, 50, all[n - 5].drawDate + 0.4);
        }
        Bytes file;
        (void)storage::readWholeFile(folder / money::MoneyHistory::kFileName, file);
        seed("moneyhistory", "written", file);
        seed("moneyhistory", "empty", Bytes{});
        fs::remove_all(folder);
    }

    // The members beside the history: two peñas, members of each (one who left), payments (one
    // money given back), as the program writes them.
    {
        const fs::path folder = fs::temp_directory_path() / "kalibet-corpus-members";
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            money::MoneyHistory kept(folder);
            (void)kept.open();
            std::vector<storage::PenaRecord> two(2);
            for (storage::PenaRecord& p : two) {
                p.Nombre = "Una";
                p.Diasajugar = "Todos";
                p.NumApuestas = 1;
                p.Apuestas[0] = {1, 2, 3, 4, 5, 6};
                p.Dia1 = 45000;
            }
            two[1].Apuestas[0] = {7, 8, 9, 10, 11, 12};
            (void)kept.sync(two, 45001.5);
            members::MemberBook book(kept);
            const auto add = [&book](int pena, const char* name, std::int64_t shares,
                                     std::optional<domain::DayCount> left) {
                members::Member m;
                m.name = name;
                m.shares = shares;
                m.joined = 45000;
                m.left = left;
                m.note = "nota";
                return book.addMember(pena, m).id;
            };
            const std::int64_t ana = add(1, "Ana", 1, std::nullopt);
            (void)add(1, "Íñigo", 3, 45010);
            const std::int64_t pepe = add(2, "Pepe", 2, std::nullopt);
            for (const auto& [pena, member, cents] :
                 {std::tuple{1, ana, std::int64_t{1250}}, std::tuple{1, ana, std::int64_t{-300}},
                  std::tuple{2, pepe, std::int64_t{500}}}) {
                members::Payment p;
                p.memberId = member;
                p.date = 45005;
                p.cents = cents;
                p.concepto = "enero";
                (void)book.addPayment(pena, p);
            }
        }
        Bytes file;
        (void)storage::readWholeFile(folder / money::MoneyHistory::kFileName, file);
        seed("members", "written", file);
        fs::remove_all(folder);
    }
    seed("memberscsv", "organiser-list",
         bytesOf("Peña;Nombre;Participaciones;Desde\r\nOFICINA;Ana;1\r\noficina;\"Pérez; "
                 "Juan\";2;13/01/2025\r\nBAR;Pepe;1\r\nOFICINA;;0\r\nOFICINA;Eva;dos;31/02/2025"));
    seed("memberscsv", "windows-1252",
         bytesOf(domain::toWindows1252("OFICINA;Íñigo;3\nOFICINA;ÍÑIGO;1;;\n")));

    // The service's answers for their amounts: its own shape, and draws without a breakdown or
    // with amounts in every form the reader takes or refuses.
    seed("answeramounts", "service-answer",
         bytesOf(kt::serviceAnswer(kt::newestFirst(slice(all, n - 10, 10)))));
    seed("answeramounts", "forms",
         bytesOf("[{\"fecha_sorteo\":\"2025-08-09 21:30:00\"},"
                 "{\"fecha_sorteo\":\"2025-08-08 21:30:00\",\"escrutinio\":[]},"
                 "{\"fecha_sorteo\":\"2025-08-07 21:30:00\",\"escrutinio\":["
                 "{\"categoria\":1,\"premio\":\"1.234.567,89\"},"
                 "{\"categoria\":\"2\",\"premio\":60000.5},"
                 "{\"categoria\":3,\"premio\":\"1500.00\"},"
                 "{\"categoria\":4,\"premio\":\"30,00 \u20ac\"},"
                 "{\"categoria\":5,\"premio\":4},"
                 "{\"categoria\":6,\"premio\":\"0,5\"}]},"
                 "{\"fecha_sorteo\":\"2025-08-06\",\"escrutinio\":["
                 "{\"categoria\":1,\"premio\":\"-4\"}]}]"));
    seed("answeramounts", "refusal-page",
         bytesOf("<html><head><title>403 Forbidden</title></head><body>Forbidden</body></html>"));
    return 0;
}
