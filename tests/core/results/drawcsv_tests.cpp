#include "childprocess.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "results/drawcsv.h"
#include "resultsfixtures.h"
#include "storage/drawarchive.h"
#include "tempdir.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace domain = kalibet::domain;
namespace results = kalibet::results;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using storage::DrawRecord;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 1, 15);

std::filesystem::path shippedFile()
{
    return std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / results::kShippedHistoryName;
}

using kalibet::testing::readText;

DrawRecord draw(int y, int m, int d, std::array<std::int16_t, 8> numbers)
{
    DrawRecord r;
    r.numbers = numbers;
    r.drawDate = domain::dayCountFromCivil(y, m, d);
    return r;
}

/// The shipped file read on its own terms: "dd/mm/yyyy;n1;...;C;R" after a header.
std::vector<DrawRecord> scanShippedFile()
{
    std::ifstream in(shippedFile());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Fecha;N1;N2;N3;N4;N5;N6;C;R");
    std::vector<DrawRecord> draws;
    while (std::getline(in, line)) {
        int day = 0;
        int month = 0;
        int year = 0;
        int n[7] = {};
        char r[4] = {};
        const int got =
            std::sscanf(line.c_str(), "%2d/%2d/%4d;%d;%d;%d;%d;%d;%d;%d;%3s", &day, &month, &year,
                        &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], r);
        EXPECT_TRUE(got == 10 || got == 11) << line;
        DrawRecord d;
        d.drawDate = domain::dayCountFromCivil(year, month, day);
        for (std::size_t i = 0; i < 7; ++i) {
            d.numbers[i] = static_cast<std::int16_t>(n[i]);
        }
        d.numbers[7] = got == 11 ? static_cast<std::int16_t>(std::atoi(r)) : std::int16_t{-1};
        draws.push_back(d);
    }
    return draws;
}

std::vector<DrawRecord> decodeArchive(const std::vector<std::uint8_t>& bytes)
{
    std::vector<DrawRecord> draws;
    for (std::size_t at = 0; at + DrawRecord::kSize <= bytes.size(); at += DrawRecord::kSize) {
        draws.push_back(storage::decodeDraw(std::span<const std::uint8_t, DrawRecord::kSize>(
            bytes.data() + at, DrawRecord::kSize)));
    }
    return draws;
}

} // namespace

TEST(ShippedHistory, IsTheSourceLessTheDrawsThatCannotBeTrue)
{
    // The source's draws, less those whose complementario is one of the six.
    std::vector<DrawRecord> expected;
    for (const DrawRecord& d : kt::loadRealDraws()) {
        if (std::find(d.numbers.begin(), d.numbers.begin() + 6, d.complementario()) ==
            d.numbers.begin() + 6) {
            expected.push_back(d);
        }
    }
    ASSERT_EQ(expected.size(), 8979u);
    EXPECT_EQ(scanShippedFile(), expected);
}

TEST(ShippedHistory, ImportIntoAnEmptyFolderGivesEachLineAsADraw)
{
    const std::vector<DrawRecord> lines = scanShippedFile();
    kt::ArchiveFolder folder({});
    const results::CsvImportSummary s =
        results::importDrawsCsvFile(folder.archive, shippedFile(), kToday);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.added, lines.size());
    EXPECT_EQ(s.alreadyThere, 0u);
    EXPECT_EQ(s.refusedCount, 0u);
    // The file on disk, decoded record by record, holds exactly the lines.
    const std::vector<DrawRecord> stored = decodeArchive(folder.bytes());
    ASSERT_EQ(stored.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(stored[i], lines[i]) << "line " << i + 2;
    }
    EXPECT_EQ(folder.archive.drawCount(), lines.size());
    EXPECT_EQ(folder.archive.newestDate(), lines.back().drawDate);
}

TEST(ShippedHistory, ExportThenImportIsByteIdentical)
{
    kt::ArchiveFolder first({});
    ASSERT_TRUE(results::importDrawsCsvFile(first.archive, shippedFile(), kToday).ok);
    const std::string exported = results::writeDrawsCsv(first.archive.draws());
    // The shipped file is what the program's own export writes.
    EXPECT_EQ(exported, readText(shippedFile()));

    kt::ArchiveFolder second({});
    const results::CsvImportSummary s = results::mergeDrawsCsv(second.archive, exported, kToday);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(second.bytes(), first.bytes());
}

TEST(ShippedHistory, TheSameFileTwiceAddsNothingTheSecondTime)
{
    kt::ArchiveFolder folder({});
    ASSERT_TRUE(results::importDrawsCsvFile(folder.archive, shippedFile(), kToday).ok);
    const std::vector<std::uint8_t> after = folder.bytes();
    std::filesystem::remove(folder.dir / storage::DrawArchive::kBackupName);

    const results::CsvImportSummary again =
        results::importDrawsCsvFile(folder.archive, shippedFile(), kToday);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(again.alreadyThere, after.size() / DrawRecord::kSize);
    EXPECT_EQ(folder.bytes(), after);
    // Nothing new: no rewrite, so no backup either.
    EXPECT_FALSE(folder.dir.exists(storage::DrawArchive::kBackupName));
}

TEST(DrawsCsv, EachBadLineIsRefusedWithItsReason)
{
    struct Case
    {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"03/01/2025;1;2;3;4;5;50;7;1", "el número 50 está fuera de 1..49"},
        {"03/01/2025;0;2;3;4;5;6;7;1", "el número 0 está fuera de 1..49"},
        {"03/01/2025;1;2;3;4;5;6;50;1", "el complementario 50 está fuera de 1..49"},
        {"03/01/2025;1;2;3;4;5;5;7;1", "número repetido: 5"},
        {"03/01/2025;1;2;3;4;5;6;4;1", "el complementario 4 está entre los seis números"},
        {"03/01/2025;1;2;3;4;5;6;7;10", "el reintegro 10 está fuera de 0..9"},
        {"03/01/2025;1;2;3;4;5;6;7;x", "el reintegro no es un número"},
        {"03/01/2025;1;2;3;-4;5;6;7;1", "el campo 5 no es un número"},
        {"03/01/2025;1;2;3;4;5;6;;1", "el campo 8 no es un número"},
        {"31/02/2025;1;2;3;4;5;6;7;1", "fecha imposible"},
        {"29/02/2025;1;2;3;4;5;6;7;1", "fecha imposible"},
        {"00/01/2025;1;2;3;4;5;6;7;1", "fecha imposible"},
        {"03/13/2025;1;2;3;4;5;6;7;1", "fecha imposible"},
        {"3/1/25;1;2;3;4;5;6;7;1", "fecha imposible"},
        {"31/12/1899;1;2;3;4;5;6;7;1", "fecha imposible"},
        {"2025-01-03;1;2;3;4;5;6;7;1", "fecha imposible"},
        {"16/01/2026;1;2;3;4;5;6;7;1", "fecha futura (16/01/2026)"},
        {"03/01/2025;1;2;3;4;5;6;7", "se esperan 9 campos: fecha, seis números, complementario y "
                                     "reintegro"},
        {"03/01/2025;1;2;3;4;5;6;7;1;0", "se esperan 9 campos: fecha, seis números, "
                                         "complementario y reintegro"},
        {"03/01/2025 1 2 3 4 5 6 7 1", "se esperan 9 campos: fecha, seis números, complementario "
                                       "y reintegro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text =
            std::string("02/01/2025;1;2;3;4;5;6;7;1\n") + c.line + "\n04/01/2025;1;2;3;4;5;6;7;\n";
        const results::DrawsCsv csv = results::readDrawsCsv(text, kToday);
        EXPECT_FALSE(csv.fileError);
        ASSERT_EQ(csv.refused.size(), 1u);
        EXPECT_EQ(csv.refused[0], (results::CsvRefusal{2, c.reason}));
        EXPECT_EQ(csv.refusedCount, 1u);
        // The lines around it still go in.
        ASSERT_EQ(csv.draws.size(), 2u);
        EXPECT_EQ(csv.lines, (std::vector<std::size_t>{1, 3}));
    }
}

TEST(DrawsCsv, AcceptedForms)
{
    const DrawRecord a = draw(2025, 1, 2, {5, 11, 19, 26, 36, 49, 3, 0});
    const DrawRecord b = draw(2025, 1, 3, {49, 1, 7, 2, 30, 8, 9, -1});
    const DrawRecord today = draw(2026, 1, 15, {1, 2, 3, 4, 5, 6, 7, 9});
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"shipped form", "Fecha;N1;N2;N3;N4;N5;N6;C;R\n02/01/2025;5;11;19;26;36;49;3;0\n"
                         "03/01/2025;49;1;7;2;30;8;9;\n15/01/2026;1;2;3;4;5;6;7;9\n"},
        {"no header, commas, CRLF, one-digit day and month",
         "2/1/2025,5,11,19,26,36,49,3,0\r\n3/1/2025,49,1,7,2,30,8,9,\r\n"
         "15/1/2026,1,2,3,4,5,6,7,9\r\n"},
        {"byte-order mark, header with commas, blanks, quotes, blank lines, no last line end",
         "\xEF\xBB\xBF"
         "fecha, n1, n2, n3, n4, n5, n6, c, r\n\n 02/01/2025 ; 5 ;11;19;26;36;49;3; 0 \n"
         "\"03/01/2025\";\"49\";1;7;2;30;8;9;\"\"\n   \n15-01-2026;01;02;03;04;05;06;07;9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const results::DrawsCsv csv = results::readDrawsCsv(c.text, kToday);
        EXPECT_FALSE(csv.fileError);
        EXPECT_EQ(csv.refusedCount, 0u);
        EXPECT_EQ(csv.draws, (std::vector<DrawRecord>{a, b, today}));
    }
}

TEST(DrawsCsv, TheFileAsAWholeIsRefused)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* error;
    };
    const std::string nul = "02/01/2025;1;2;3;4;5;6;7;1\n" + std::string(1, '\0') + "\n";
    const Case cases[] = {
        {"a NUL byte", nul, "El archivo contiene bytes nulos: no es un archivo de texto CSV."},
        {"control bytes", "02/01/2025;1;2;3;4;5;6;7;1\n\x01\x02\x7f\n",
         "El archivo contiene datos binarios: no es un archivo de texto CSV."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const results::DrawsCsv csv = results::readDrawsCsv(c.text, kToday);
        ASSERT_TRUE(csv.fileError);
        EXPECT_EQ(*csv.fileError, c.error);
        EXPECT_TRUE(csv.draws.empty());
    }
}

TEST(DrawsCsv, ALineTooLongIsRefusedWithoutReadingIt)
{
    const std::string text = "02/01/2025;1;2;3;4;5;6;7;1" + std::string(1000, ' ') + "\n";
    const results::DrawsCsv csv = results::readDrawsCsv(text, kToday);
    ASSERT_EQ(csv.refused.size(), 1u);
    EXPECT_EQ(csv.refused[0].reason, "línea demasiado larga");
}

TEST(ImportDrawsCsv, FilesRefusedBeforeReading)
{
    const kt::TempDir files;
    files.write("bin.dat", kt::encodeArchive({draw(2025, 1, 2, {1, 2, 3, 4, 5, 6, 7, 1})}));
    files.write("none.csv", std::string("Fecha;N1\nbad line\n01/01/2025;1;1;1;1;1;1;1;1\n"));
    // A sparse file one byte over the cap: refused on its size, never read into memory.
    {
        std::ofstream(files / "huge.csv").put('x');
    }
    std::filesystem::resize_file(files / "huge.csv", results::kMaxDrawsCsvBytes + 1);
    std::filesystem::create_directory(files / "folder.csv");
    struct Case
    {
        const char* file;
        std::string error;
    };
    const Case cases[] = {
        {"missing.csv", "No se encuentra el archivo " + (files / "missing.csv").string() + "."},
        {"folder.csv", "No es un archivo de sorteos: " + (files / "folder.csv").string() + "."},
        {"huge.csv",
         "El archivo es demasiado grande para ser un archivo de sorteos (más de 8 MB)."},
        {"bin.dat", "El archivo contiene bytes nulos: no es un archivo de texto CSV."},
        {"none.csv", "El archivo no tiene ninguna línea de sorteo válida."},
    };
    const std::vector<DrawRecord> held = {draw(2025, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kt::ArchiveFolder folder(held);
        const std::vector<std::uint8_t> before = folder.bytes();
        const results::CsvImportSummary s =
            results::importDrawsCsvFile(folder.archive, files / c.file, kToday);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.error, c.error);
        EXPECT_EQ(folder.bytes(), before);
        EXPECT_FALSE(folder.dir.exists(storage::DrawArchive::kBackupName));
    }
    // The file with no valid line still says which lines and why.
    kt::ArchiveFolder folder(held);
    const results::CsvImportSummary s =
        results::importDrawsCsvFile(folder.archive, files / "none.csv", kToday);
    EXPECT_EQ(s.refusedCount, 2u);
    EXPECT_EQ(results::summaryText(s),
              "El archivo no tiene ninguna línea de sorteo válida.\n"
              "Líneas rechazadas: 2\n"
              "  Línea 2: se esperan 9 campos: fecha, seis números, complementario y reintegro\n"
              "  Línea 3: número repetido: 1\n");
}

TEST(ImportDrawsCsv, MergesByDateAndKeepsWhatIsHeld)
{
    const DrawRecord d1 = draw(2025, 1, 1, {1, 2, 3, 4, 5, 6, 7, 1});
    const DrawRecord d3 = draw(2025, 1, 3, {11, 12, 13, 14, 15, 16, 17, -1});
    const DrawRecord d5 = draw(2025, 1, 5, {21, 22, 23, 24, 25, 26, 27, 3});
    kt::ArchiveFolder folder({d1, d3, d5});
    const std::vector<std::uint8_t> before = folder.bytes();
    const std::string text = "06/01/2025;31;32;33;34;35;36;37;6\n" // new, newest
                             "02/01/2025;41;42;43;44;45;46;47;2\n" // new, between d1 and d3
                             "01/01/2025;6;5;4;3;2;1;7;1\n"        // held, other order
                             "03/01/2025;11;12;13;14;15;16;17;9\n" // held without reintegro
                             "05/01/2025;21;22;23;24;25;26;28;3\n" // held, other complementario
                             "02/01/2025;41;42;43;44;45;46;47;2\n" // twice in the file
                             "06/01/2025;1;2;3;4;5;6;7;6\n"        // twice, other numbers
                             "07/01/2025;1;2;3;4;5;6;7;77\n";      // bad
    const results::CsvImportSummary s = results::mergeDrawsCsv(folder.archive, text, kToday);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.added, 2u);
    EXPECT_EQ(s.alreadyThere, 3u);
    EXPECT_EQ(s.refusedCount, 3u);
    EXPECT_EQ(s.refused,
              (std::vector<results::CsvRefusal>{
                  {5, "el archivo de sorteos ya tiene el sorteo del 05/01/2025 con "
                      "otros números"},
                  {7, "el sorteo del 06/01/2025 ya sale en la línea 1 con otros números"},
                  {8, "el reintegro 77 está fuera de 0..9"}}));
    EXPECT_EQ(decodeArchive(folder.bytes()),
              (std::vector<DrawRecord>{d1, draw(2025, 1, 2, {41, 42, 43, 44, 45, 46, 47, 2}), d3,
                                       d5, draw(2025, 1, 6, {31, 32, 33, 34, 35, 36, 37, 6})}));
    // The archive as it was is kept in kalinume.bak.
    EXPECT_EQ(folder.dir.read(storage::DrawArchive::kBackupName), before);
    EXPECT_EQ(folder.archive.drawCount(), 5u);
    EXPECT_EQ(results::summaryText(s),
              "Sorteos añadidos: 2\n"
              "Sorteos que ya estaban: 3\n"
              "Líneas rechazadas: 3\n"
              "  Línea 5: el archivo de sorteos ya tiene el sorteo del 05/01/2025 con otros "
              "números\n"
              "  Línea 7: el sorteo del 06/01/2025 ya sale en la línea 1 con otros números\n"
              "  Línea 8: el reintegro 77 está fuera de 0..9\n");
}

TEST(ImportDrawsCsv, ListsTheFirstTenRefusedLinesInLineOrder)
{
    const DrawRecord held = draw(2025, 1, 1, {1, 2, 3, 4, 5, 6, 7, 1});
    kt::ArchiveFolder folder({held});
    // Odd lines clash with the held draw, even lines are bad: 24 refused in all.
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += "01/01/2025;1;2;3;4;5;6;8;1\n";
        text += "02/01/2025;1;2;3;4;5;6;6;1\n";
    }
    text += "03/01/2025;1;2;3;4;5;6;7;1\n";
    const results::CsvImportSummary s = results::mergeDrawsCsv(folder.archive, text, kToday);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.added, 1u);
    EXPECT_EQ(s.refusedCount, 24u);
    ASSERT_EQ(s.refused.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(s.refused[i].line, i + 1);
    }
    EXPECT_TRUE(results::summaryText(s).ends_with("  (y 14 más)\n"));
}

TEST(ImportDrawsCsv, AFullArchiveTakesNoMore)
{
    std::vector<DrawRecord> held;
    for (std::size_t i = 0; i < storage::DrawArchive::kMaxDraws; ++i) {
        held.push_back(draw(1990, 1, 1, {1, 2, 3, 4, 5, 6, 7, 1}));
        held.back().drawDate += static_cast<domain::DayCount>(i);
    }
    kt::ArchiveFolder folder(held);
    const std::vector<std::uint8_t> before = folder.bytes();
    const results::CsvImportSummary s =
        results::mergeDrawsCsv(folder.archive, "01/01/1980;1;2;3;4;5;6;7;1\n", kToday);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error, "El archivo de sorteos no admite más de 32766 sorteos.");
    EXPECT_EQ(folder.bytes(), before);
}

TEST(ImportDrawsCsv, AMessageBoxForTheWindow)
{
    kt::ArchiveFolder folder({});
    const results::CsvImportSummary ok =
        results::mergeDrawsCsv(folder.archive, "02/01/2025;1;2;3;4;5;6;7;1\n", kToday);
    const kalibet::session::Message m = results::summaryMessage(ok);
    EXPECT_EQ(m.title, "Importar sorteos");
    EXPECT_EQ(m.icon, kalibet::session::Icon::Information);
    EXPECT_EQ(m.text, "Sorteos añadidos: 1\nSorteos que ya estaban: 0\nLíneas rechazadas: 0");
    const results::CsvImportSummary bad = results::mergeDrawsCsv(folder.archive, "x\n", kToday);
    EXPECT_EQ(results::summaryMessage(bad).icon, kalibet::session::Icon::Warning);
}

TEST(ImportDrawsCsv, AFolderThatRefusesWritingChangesNothing)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    kt::ArchiveFolder folder({draw(2025, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8})});
    folder.archive.close();
    const std::vector<std::uint8_t> before = folder.bytes();
    ::chmod(folder.dir.path().c_str(), 0555);
    ::chmod((folder.dir / storage::DrawArchive::kFileName).c_str(), 0444);
    const kt::ChildResult child = kt::runInChild(
        [&] {
            storage::DrawArchive archive(folder.dir.path());
            (void)archive.open();
            const results::CsvImportSummary s =
                results::mergeDrawsCsv(archive, "02/01/2025;1;2;3;4;5;6;7;1\n", kToday);
            const bool told = !s.ok && s.added == 0 &&
                              s.io.error == storage::IoError::PermissionDenied &&
                              s.error == kalibet::session::permissionMessage().text;
            return told ? 0 : 1;
        },
        {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(folder.bytes(), before);
#endif
}

// The prize amounts travel with the draws: written as five optional columns in cents, read back
// into the amounts file for the draws the archive holds with those numbers.
TEST(ImportDrawsCsv, PrizeAmountsGoOutAndComeBackWithTheirDraws)
{
    const DrawRecord d1 = draw(2025, 1, 1, {1, 2, 3, 4, 5, 6, 7, 1});
    const DrawRecord d2 = draw(2025, 1, 2, {11, 12, 13, 14, 15, 16, 17, -1});
    const DrawRecord d3 = draw(2025, 1, 3, {21, 22, 23, 24, 25, 26, 27, 3});
    kalibet::money::AmountsByDate amounts;
    amounts[d1.drawDate] = kalibet::money::PrizeAmounts{{0, 14790926, 139744, 3148, 400}};
    amounts[d3.drawDate] = kalibet::money::PrizeAmounts{{60000000, 0, 150000, 3000, 450}};
    const std::vector<DrawRecord> draws = {d1, d2, d3};
    const std::string exported = results::writeDrawsCsv(draws, &amounts);
    EXPECT_EQ(exported, "Fecha;N1;N2;N3;N4;N5;N6;C;R;Cent6;Cent5C;Cent5;Cent4;Cent3\n"
                        "01/01/2025;1;2;3;4;5;6;7;1;0;14790926;139744;3148;400\n"
                        "02/01/2025;11;12;13;14;15;16;17;;;;;;\n"
                        "03/01/2025;21;22;23;24;25;26;27;3;60000000;0;150000;3000;450\n");
    // Without amounts the export is as before.
    EXPECT_EQ(results::writeDrawsCsv(draws).substr(0, results::kDrawsCsvHeader.size() + 1),
              std::string(results::kDrawsCsvHeader) + "\n");

    // d1 is already held, d2 and d3 are new; a fourth line has amounts that are not cents, a
    // fifth only some of them: their draws come in, their amounts do not.
    kt::ArchiveFolder folder({d1});
    kalibet::money::PrizeAmountsFile file(folder.dir.path());
    const std::string text = exported + "04/01/2025;31;32;33;34;35;36;37;4;1;2;3.5;4;5\n" +
                             "05/01/2025;41;42;43;44;45;46;47;5;1;2;;;\n" +
                             "06/01/2025;41;42;43;44;45;46;47;5;1\n"; // ten fields: refused
    const results::CsvImportSummary s = results::mergeDrawsCsv(folder.archive, text, kToday, &file);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.added, 4u);
    EXPECT_EQ(s.alreadyThere, 1u);
    EXPECT_EQ(s.refusedCount, 1u);
    EXPECT_EQ(s.amountsKept, 2u);
    EXPECT_EQ(s.amountsRefused, 2u);
    EXPECT_EQ(file.amounts(), amounts);
    kalibet::money::PrizeAmountsFile reread(folder.dir.path());
    EXPECT_FALSE(reread.load().setAside);
    EXPECT_EQ(reread.amounts(), amounts);
    EXPECT_NE(results::summaryText(s).find("Importes de premios guardados: 2\n"
                                           "Importes de premios rechazados: 2\n"),
              std::string::npos)
        << results::summaryText(s);
}

TEST(ExportFailed, ARefusedReplaceOfAnEarlierFileNamesTheProgramHoldingIt)
{
    // Over an earlier export, a refusal is most often a spreadsheet holding it (Windows refuses
    // to replace an open file); a new file in a refused folder is a matter of permission only.
    const kt::TempDir dir;
    const std::filesystem::path earlier = dir.path() / "sorteos.csv";
    ASSERT_TRUE(results::writeCsvFile(earlier, "Fecha;N1\n"));
    const storage::IoResult refused{storage::IoError::PermissionDenied, EACCES};

    const kalibet::session::Message over =
        results::exportFailedMessage("Exportar sorteos", refused, earlier);
    EXPECT_EQ(over.title, "Exportar sorteos");
    EXPECT_EQ(over.icon, kalibet::session::Icon::Warning);
    EXPECT_NE(over.text.find(earlier.string()), std::string::npos) << over.text;
    EXPECT_NE(over.text.find("abierto en otro programa"), std::string::npos) << over.text;

    const kalibet::session::Message fresh =
        results::exportFailedMessage("Exportar sorteos", refused, dir.path() / "nuevo.csv");
    EXPECT_NE(fresh.text.find("No hay permiso para escribir en esa carpeta."), std::string::npos)
        << fresh.text;
    EXPECT_EQ(fresh.text.find("abierto en otro programa"), std::string::npos) << fresh.text;
}
