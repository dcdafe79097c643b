// Writes the seed corpora of the fuzz targets into <folder>/<reader>/ from real samples: the newest
// real draws of the shared results, answers shaped as the results service writes them (the update
// tests' answers), the shipped tablas.bin and records the program writes. Run by make-corpus.sh.
#include "answers.h"
#include "domain/text1252.h"
#include "fuzzsupport.h"
#include "realdraws.h"
#include "storage/penarecord.h"
#include "storage/settingsfile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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
    return 0;
}
