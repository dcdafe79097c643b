// kalipremios.csv: written whole through a temporary file, read forgivingly line by line, a
// damaged file kept aside whole and never over an earlier one.

#include "money/amountsfile.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using kalibet::domain::dayCountFromCivil;
using kalibet::money::AmountsByDate;
using kalibet::money::AmountsCsvRead;
using kalibet::money::DatedAmounts;
using kalibet::money::PrizeAmounts;
using kalibet::money::PrizeAmountsFile;
using kalibet::testing::TempDir;

std::string text(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST(AmountsCsv, WritesReadableLinesAndReadsThemBack)
{
    AmountsByDate amounts;
    amounts[dayCountFromCivil(2025, 1, 21)] = PrizeAmounts{{0, 14790926, 139744, 3148, 400}};
    amounts[dayCountFromCivil(2025, 1, 20)] = PrizeAmounts{{60000000, 0, 150000, 3000, 400}};
    const std::string csv = kalibet::money::writeAmountsCsv(amounts);
    EXPECT_EQ(csv, "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n"
                   "20/01/2025;60000000;0;150000;3000;400\n"
                   "21/01/2025;0;14790926;139744;3148;400\n");
    EXPECT_EQ(kalibet::money::readAmountsCsv(csv), (AmountsCsvRead{amounts, {}}));
}

// What an editor or a spreadsheet leaves in a file is read: a byte-order mark, CRLF, blank lines,
// a last line without its end, no header.
TEST(AmountsCsv, ReadsWhatAnEditorLeaves)
{
    const std::string header = "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3";
    AmountsByDate two;
    two[dayCountFromCivil(2025, 1, 20)] = PrizeAmounts{{1, 2, 3, 4, 5}};
    two[dayCountFromCivil(2025, 1, 21)] = PrizeAmounts{{6, 7, 8, 9, 10}};
    const std::string cases[] = {
        "\xEF\xBB\xBF" + header + "\n20/01/2025;1;2;3;4;5\n21/01/2025;6;7;8;9;10\n",
        header + "\r\n20/01/2025;1;2;3;4;5\r\n21/01/2025;6;7;8;9;10\r\n",
        header + "\n20/01/2025;1;2;3;4;5\n21/01/2025;6;7;8;9;10",
        header + "\n\n20/01/2025;1;2;3;4;5\n   \n21/01/2025;6;7;8;9;10\n\n",
        "20/01/2025;1;2;3;4;5\n21/01/2025;6;7;8;9;10\n",
        // A date twice keeps the last line.
        header + "\n20/01/2025;9;9;9;9;9\n21/01/2025;6;7;8;9;10\n20/01/2025;1;2;3;4;5\n",
    };
    for (const std::string& c : cases) {
        EXPECT_EQ(kalibet::money::readAmountsCsv(c), (AmountsCsvRead{two, {}})) << c;
    }
    EXPECT_EQ(kalibet::money::readAmountsCsv(""), AmountsCsvRead{});
}

// A line that cannot be read is dropped alone, and its number given; the lines around it stay.
TEST(AmountsCsv, ADamagedLineIsDroppedAlone)
{
    const std::string header = "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n";
    const std::string before = "19/01/2025;1;1;1;1;1\n";
    const std::string after = "21/01/2025;2;2;2;2;2\n";
    const std::string damaged[] = {
        "20/01/2025;1;2;3;4",             // a field missing
        "20/01/2025;1;2;3;4;5;6",         // one too many
        "30/02/2025;1;2;3;4;5",           // no such day
        "20/01/2025;1;2;-3;4;5",          // negative
        "20/01/2025;1;2;3,5;4;5",         // not whole cents
        "20/01/2025;20000000001;0;0;0;0", // above 200 million euros
        "20/01/2025;1;2;3;4;x",           // not a number
        std::string("20/01/2025;1;2;\0;4;5", 20),
        "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3", // a header inside
    };
    AmountsByDate kept;
    kept[dayCountFromCivil(2025, 1, 19)] = PrizeAmounts{{1, 1, 1, 1, 1}};
    kept[dayCountFromCivil(2025, 1, 21)] = PrizeAmounts{{2, 2, 2, 2, 2}};
    for (const std::string& line : damaged) {
        EXPECT_EQ(kalibet::money::readAmountsCsv(header + before + line + "\n" + after),
                  (AmountsCsvRead{kept, {3}}))
            << line;
    }
    // Not a file of amounts at all: every line told.
    EXPECT_EQ(kalibet::money::readAmountsCsv("uno\ndos\n\ntres").badLines,
              (std::vector<int>{1, 2, 4}));
}

// A file with a damaged line keeps its other amounts: the file as it was goes to kalipremios.bad,
// kalipremios.csv is written again with the lines read, and the user is told the line once. A
// second damaged file goes to kalipremios.bad.2, never over the first.
TEST(PrizeAmountsFile, ADamagedLineKeepsTheRestAndTheFileAside)
{
    const TempDir dir;
    const std::string first = "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n"
                              "19/01/2025;1;1;1;1;1\n"
                              "20/01/2025;1;2;3\n"
                              "21/01/2025;2;2;2;2;2";
    dir.write(PrizeAmountsFile::kFileName, first);
    PrizeAmountsFile file(dir.path());
    const PrizeAmountsFile::LoadResult loaded = file.load();
    EXPECT_TRUE(loaded.setAside);
    EXPECT_TRUE(loaded.io);
    EXPECT_EQ(loaded.badLines, std::vector<int>{3});
    EXPECT_EQ(file.size(), 2u);
    EXPECT_EQ(text(dir.read(PrizeAmountsFile::kBadName)), first);
    EXPECT_EQ(text(dir.read(PrizeAmountsFile::kFileName)), "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n"
                                                           "19/01/2025;1;1;1;1;1\n"
                                                           "21/01/2025;2;2;2;2;2\n");
    EXPECT_EQ(kalibet::money::amountsLoadMessage(loaded).text,
              "No se pudo leer la línea 3 del archivo de importes de premios (kalipremios.csv); se "
              "han dejado fuera y se conserva el resto. El archivo tal como estaba se ha guardado "
              "como kalipremios.bad. Los importes que faltan se volverán a guardar con las "
              "próximas actualizaciones o con \"Bajar importes de premios\" del menú General.");
    // Told once: the file written again reads whole.
    PrizeAmountsFile next(dir.path());
    EXPECT_FALSE(next.load().setAside);
    EXPECT_EQ(next.size(), 2u);

    const std::string second = "\xEF\xBB\xBF"
                               "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\r\n"
                               "x\r\ny\r\n22/01/2025;3;3;3;3;3\r\n";
    dir.write(PrizeAmountsFile::kFileName, second);
    PrizeAmountsFile again(dir.path());
    const PrizeAmountsFile::LoadResult l2 = again.load();
    EXPECT_EQ(l2.setAsideName, "kalipremios.bad.2");
    EXPECT_EQ(l2.badLines, (std::vector<int>{2, 3}));
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(text(dir.read(PrizeAmountsFile::kBadName)), first);
    EXPECT_EQ(text(dir.read("kalipremios.bad.2")), second);
    EXPECT_EQ(kalibet::money::amountsLoadMessage(l2).text.substr(0, 36),
              "No se pudieron leer las líneas 2, 3");
}

TEST(PrizeAmountsFile, MergeRewritesTheFileAndANewLoadReadsIt)
{
    const TempDir dir;
    PrizeAmountsFile file(dir.path());
    EXPECT_FALSE(file.load().setAside);
    EXPECT_EQ(file.size(), 0u);
    const DatedAmounts first{dayCountFromCivil(2025, 1, 20), PrizeAmounts{{0, 1, 2, 3, 4}}};
    ASSERT_TRUE(file.merge(std::vector{first}));
    EXPECT_FALSE(dir.exists(PrizeAmountsFile::kTempName));
    // A date held takes the newer amounts; a new date is added.
    const DatedAmounts corrected{first.date, PrizeAmounts{{0, 1, 2, 3, 5}}};
    const DatedAmounts second{dayCountFromCivil(2025, 1, 21), PrizeAmounts{{9, 8, 7, 6, 5}}};
    ASSERT_TRUE(file.merge(std::vector{second, corrected}));
    EXPECT_EQ(text(dir.read(PrizeAmountsFile::kFileName)), "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n"
                                                           "20/01/2025;0;1;2;3;5\n"
                                                           "21/01/2025;9;8;7;6;5\n");
    PrizeAmountsFile again(dir.path());
    EXPECT_FALSE(again.load().setAside);
    ASSERT_NE(again.find(second.date), nullptr);
    EXPECT_EQ(*again.find(second.date), second.amounts);
    EXPECT_EQ(*again.find(first.date), corrected.amounts);
    EXPECT_EQ(again.find(dayCountFromCivil(2025, 1, 22)), nullptr);
}

TEST(PrizeAmountsFile, ADamagedFileIsSetAsideOnceAndFillsAgain)
{
    const TempDir dir;
    const std::string damaged = "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n20/01/2025;1;2;3";
    dir.write(PrizeAmountsFile::kFileName, damaged);
    PrizeAmountsFile file(dir.path());
    const PrizeAmountsFile::LoadResult loaded = file.load();
    EXPECT_TRUE(loaded.setAside);
    EXPECT_TRUE(loaded.io);
    EXPECT_EQ(file.size(), 0u);
    EXPECT_FALSE(dir.exists(PrizeAmountsFile::kFileName));
    EXPECT_EQ(text(dir.read(PrizeAmountsFile::kBadName)), damaged);
    EXPECT_TRUE(loaded.wholeFile);
    EXPECT_EQ(kalibet::money::amountsLoadMessage(loaded), kalibet::money::amountsSetAsideMessage());
    // Told once: the next start finds no file to set aside.
    PrizeAmountsFile next(dir.path());
    EXPECT_FALSE(next.load().setAside);
    // Damaged whole again: kept beside the first one, and the message names it.
    dir.write(PrizeAmountsFile::kFileName, std::string_view("no es un archivo"));
    const PrizeAmountsFile::LoadResult second = PrizeAmountsFile(dir.path()).load();
    EXPECT_EQ(second.setAsideName, "kalipremios.bad.2");
    EXPECT_EQ(text(dir.read(PrizeAmountsFile::kBadName)), damaged);
    EXPECT_NE(kalibet::money::amountsLoadMessage(second).text.find("kalipremios.bad.2"),
              std::string::npos);
    // The next update fills it again.
    const DatedAmounts a{dayCountFromCivil(2025, 1, 22), PrizeAmounts{{0, 0, 0, 0, 400}}};
    ASSERT_TRUE(next.merge(std::vector{a}));
    PrizeAmountsFile reread(dir.path());
    EXPECT_FALSE(reread.load().setAside);
    EXPECT_EQ(reread.size(), 1u);
}

TEST(PrizeAmountsFile, AFailedWriteChangesNothing)
{
    const TempDir dir;
    PrizeAmountsFile file(dir.path() / "no-such-folder");
    const DatedAmounts a{dayCountFromCivil(2025, 1, 22), PrizeAmounts{{0, 0, 0, 0, 400}}};
    EXPECT_FALSE(file.merge(std::vector{a}));
    EXPECT_EQ(file.size(), 0u);
}

} // namespace
