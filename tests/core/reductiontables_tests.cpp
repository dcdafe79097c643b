/*
 * Checks listing, reading and expanding a text file of reduction tables, where each table is a
 * number count, a guarantee line, a bet count and then the bet lines. Apart from the missing-file
 * case, each test writes its own text into a fresh temporary directory and passes the path on.
 * Listing returns table headers with an ordinal, and that ordinal is what reading and expansion
 * take to find a table. Expansion replaces the positions in the bet lines with the caller's chosen
 * numbers. Damage is reported on reading or expanding, not on listing.
 */
#include "storage/reductiontables.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using namespace kalibet::storage;
using kt::TempDir;

namespace {

// Three tables of N = 7, 7 and 10. The last one announces its bet count after a blank.
const std::string kThreeTables = "7\r\n"
                                 "5 aciertos con 1\r\n"
                                 "1\r\n"
                                 "010203040506\r\n"
                                 "7\r\n"
                                 "6 aciertos con 7 (todas)\r\n"
                                 "2\r\n"
                                 "010203040506\r\n"
                                 "020304050607\r\n"
                                 "10\r\n"
                                 "3 aciertos con 2\r\n"
                                 " 2\r\n"
                                 "010203040506\r\n"
                                 "05060708091 \r\n";

std::filesystem::path writeTables(const TempDir& dir, const std::string& text)
{
    dir.write("tablas.bin", text);
    return dir / "tablas.bin";
}

} // namespace

TEST(ReductionTables, ListsByCountWithOrdinalsAndRange)
{
    TempDir dir;
    const auto file = writeTables(dir, kThreeTables);
    const auto seven = listReductionTables(file, 7);
    ASSERT_TRUE(seven);
    ASSERT_EQ(seven->tables.size(), 2U);
    EXPECT_EQ(seven->tables[0].tableOrdinal, 0);
    EXPECT_EQ(seven->tables[1].tableOrdinal, 1);
    EXPECT_EQ(seven->tables[1].guaranteeText, "6 aciertos con 7 (todas)");
    // The hits come from the number that opens the text: 6, not the 7 further on.
    EXPECT_EQ(seven->tables[1].guaranteedHits, 6);
    EXPECT_EQ(seven->tables[1].betCount, 2);
    const auto ten = listReductionTables(file, 10);
    ASSERT_TRUE(ten);
    ASSERT_EQ(ten->tables.size(), 1U);
    // Ordinals count over the whole file, not within the filtered list: the only table of 10 is
    // the third, so 2.
    EXPECT_EQ(ten->tables[0].tableOrdinal, 2);
    EXPECT_EQ(ten->tables[0].betCount, 2);
    // A count without tables gives a successful, empty list, and the range below still describes
    // the whole file.
    const auto eight = listReductionTables(file, 8);
    ASSERT_TRUE(eight);
    EXPECT_TRUE(eight->tables.empty());
    for (const auto* list : {&*seven, &*ten, &*eight}) {
        EXPECT_EQ(list->firstNumberCount, 7);
        EXPECT_EQ(list->lastNumberCount, 10);
    }
    const auto all = listAllReductionTables(file);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3U);
    for (std::size_t i = 0; i < all->size(); ++i) {
        EXPECT_EQ((*all)[i].tableOrdinal, static_cast<int>(i));
    }
}

TEST(ReductionTables, ReadingATableSkipsTheBetLinesBeforeIt)
{
    TempDir dir;
    const auto file = writeTables(dir, kThreeTables);
    const auto t = readReductionTable(file, 2);
    ASSERT_TRUE(t) << t.error().message;
    EXPECT_EQ(t->header.numberCount, 10);
    ASSERT_EQ(t->bets.size(), 2U);
    // Each position takes two characters, so the last field of "05060708091 " is "1 " and reads as
    // 1.
    EXPECT_EQ(t->bets[1], (std::array<int, 6>{5, 6, 7, 8, 9, 1}));
    EXPECT_FALSE(readReductionTable(file, 3));
    EXPECT_EQ(readReductionTable(file, 3).error().kind, TablesError::Kind::NoSuchTable);
}

// "01", " 1" and "1 " are the same position, and whatever follows the twelfth character is
// ignored.
TEST(ReductionTables, FieldSpellingsExpandAlike)
{
    TempDir dir;
    const std::string text = "7\r\n5 aciertos\r\n4\r\n"
                             "010203040506\r\n"
                             " 1 2 3 4 5 6\r\n"
                             "1 2 3 4 5 6 \r\n"
                             "020304050607 ignored after twelve\r\n";
    const auto file = writeTables(dir, text);
    const std::vector<std::int16_t> chosen = {3, 8, 15, 22, 30, 41, 47};
    const auto bets = expandReductionTable(file, 0, chosen);
    ASSERT_TRUE(bets) << bets.error().message;
    ASSERT_EQ(bets->size(), 4U);
    const std::array<std::int16_t, 6> first = {3, 8, 15, 22, 30, 41};
    EXPECT_EQ((*bets)[0], first);
    EXPECT_EQ((*bets)[1], first);
    EXPECT_EQ((*bets)[2], first);
    // Positions 2 to 7 pick the second to seventh chosen numbers.
    EXPECT_EQ((*bets)[3], (std::array<std::int16_t, 6>{8, 15, 22, 30, 41, 47}));
}

TEST(ReductionTables, ExpansionKeepsFieldOrder)
{
    TempDir dir;
    const auto file = writeTables(dir, "8\r\n4 aciertos\r\n1\r\n080706050403\r\n");
    const std::vector<std::int16_t> chosen = {40, 30, 20, 10, 9, 8, 7, 6};
    // Positions count from 1 in the order the caller gives: 08 is the eighth number, 6, and 03 the
    // third, 20. Sorting the chosen numbers first would give 40, 30, 20, 10, 9, 8 instead.
    const auto bets = expandReductionTable(file, 0, chosen);
    ASSERT_TRUE(bets);
    EXPECT_EQ((*bets)[0], (std::array<std::int16_t, 6>{6, 7, 8, 9, 10, 20}));
}

TEST(ReductionTables, LastLineMayEndWithoutLineBreak)
{
    TempDir dir;
    const auto file = writeTables(dir, "7\r\n5 aciertos con 1\r\n1\r\n010203040506");
    const auto t = readReductionTable(file, 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->bets.size(), 1U);
}

TEST(ReductionTables, DamagedTablesAreRefusedWhereTheyWouldBeUsed)
{
    struct Case
    {
        const char* what;
        std::string text;
        TablesError::Kind kind;
    };
    // All 206 lines are really written, so the refusal must come from the count and not from a
    // truncated table.
    std::string tooManyBets = "10\r\n3 aciertos\r\n206\r\n";
    for (int i = 0; i < 206; ++i) {
        tooManyBets += "010203040506\r\n";
    }
    // Truncated is for announced bet lines that are absent: 3 announced, 1 present. A line that is
    // there but too short, or a value out of range such as position 08 in a table of 7, is
    // Invalid.
    const Case cases[] = {
        {"position above N", "7\r\n5 aciertos\r\n1\r\n010203040508\r\n",
         TablesError::Kind::Invalid},
        {"position 0", "7\r\n5 aciertos\r\n1\r\n000203040506\r\n", TablesError::Kind::Invalid},
        {"short line", "7\r\n5 aciertos\r\n1\r\n0102\r\n", TablesError::Kind::Invalid},
        {"21 numbers", "21\r\n3 aciertos\r\n1\r\n010203040506\r\n", TablesError::Kind::Invalid},
        {"5 numbers", "5\r\n3 aciertos\r\n1\r\n010203040506\r\n", TablesError::Kind::Invalid},
        {"206 bets", tooManyBets, TablesError::Kind::Invalid},
        {"0 bets", "7\r\n5 aciertos\r\n0\r\n", TablesError::Kind::Invalid},
        {"truncated", "7\r\n5 aciertos\r\n3\r\n010203040506\r\n", TablesError::Kind::Truncated},
        {"garbage header", "abc\r\ndef\r\nghi\r\n", TablesError::Kind::Invalid},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = writeTables(dir, c.text);
        const auto t = readReductionTable(file, 0);
        ASSERT_FALSE(t) << c.what;
        EXPECT_EQ(t.error().kind, c.kind) << c.what;
        EXPECT_FALSE(t.error().message.empty());
        // Twenty numbers are enough for the tables of 7 and 10, so there a short choice cannot be
        // what causes the refusal.
        const std::vector<std::int16_t> chosen(20, 1);
        EXPECT_FALSE(expandReductionTable(file, 0, chosen)) << c.what;
        EXPECT_TRUE(listAllReductionTables(file)) << c.what << ": the listing still works";
    }
}

TEST(ReductionTables, TooFewChosenNumbersAreRefused)
{
    TempDir dir;
    const auto file = writeTables(dir, kThreeTables);
    const std::vector<std::int16_t> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Table 2 needs ten numbers, so nine are refused; table 0 needs seven, and the two left over
    // do no harm.
    EXPECT_FALSE(expandReductionTable(file, 2, nine));
    EXPECT_TRUE(expandReductionTable(file, 0, nine));
}

TEST(ReductionTables, MissingFile)
{
    TempDir dir;
    // A file that does not exist is an error, unlike a file without tables of the wanted count.
    const auto all = listAllReductionTables(dir / "tablas.bin");
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error().kind, TablesError::Kind::Missing);
}
