#include "childprocess.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "storage/drawarchive.h"
#include "tempdir.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using kt::TempDir;
using storage::DrawArchive;
using storage::DrawRecord;

namespace {

DrawRecord draw(domain::DayCount date, std::int16_t first = 1, std::int16_t reintegro = 5)
{
    DrawRecord d;
    d.numbers = {first, 12, 23, 34, 41, 49, 7, reintegro};
    d.drawDate = date;
    return d;
}

std::vector<std::uint8_t> archiveBytes(std::initializer_list<DrawRecord> draws)
{
    return kt::encodeArchive(std::vector<DrawRecord>(draws));
}

const domain::DayCount kDay7 = domain::dayCountFromCivil(2026, 12, 7);

} // namespace

TEST(DrawRecordLayout, FieldsAtTheirOffsets)
{
    DrawRecord d;
    d.numbers = {1, 2, 3, 300, -2, 49, 7, -1};
    d.drawDate = 46367;
    const auto bytes = storage::encodeDraw(d);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[6], 300 & 0xFF);
    EXPECT_EQ(bytes[7], 300 >> 8);
    EXPECT_EQ(bytes[8], 0xFE);
    EXPECT_EQ(bytes[9], 0xFF);
    EXPECT_EQ(bytes[14], 0xFF) << "reintegro -1";
    EXPECT_EQ(bytes[15], 0xFF);
    double date = 0;
    std::memcpy(&date, bytes.data() + 16, 8);
    EXPECT_EQ(date, 46367.0);
    EXPECT_EQ(storage::decodeDraw(bytes), d);
}

TEST(DrawArchive, MissingFileIsCreatedEmpty)
{
    TempDir dir;
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    EXPECT_TRUE(dir.exists("kalinume.dat"));
    EXPECT_EQ(archive.nextDrawRecord(), 1);
    EXPECT_EQ(archive.newestDate(), 0);
    EXPECT_EQ(archive.readDraw(1), nullptr);
    EXPECT_TRUE(archive.clockCheck(domain::dayCountFromCivil(2026, 12, 13)));
}

TEST(DrawArchive, StrayBytesAreIgnoredAndOverwrittenByTheNextAppend)
{
    TempDir dir;
    auto bytes = archiveBytes({draw(kDay7 - 2), draw(kDay7 - 1)});
    bytes.push_back(0xAB);
    bytes.push_back(0xCD);
    ASSERT_EQ(bytes.size(), 50U);
    dir.write("kalinume.dat", bytes);

    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    EXPECT_EQ(archive.nextDrawRecord(), 3);
    EXPECT_EQ(archive.newestDate(), kDay7 - 1);

    const DrawRecord third = draw(kDay7, 9);
    ASSERT_TRUE(archive.appendDraws(std::vector{third}));
    const auto after = dir.read("kalinume.dat");
    ASSERT_EQ(after.size(), 72U);
    EXPECT_EQ(storage::decodeDraw(std::span<const std::uint8_t, 24>(after.data() + 48, 24)), third);
    EXPECT_EQ(archive.nextDrawRecord(), 4);
}

TEST(DrawArchive, AppendWritesNewestFirstListOldestFirst)
{
    TempDir dir;
    dir.write("kalinume.dat", archiveBytes({draw(kDay7)}));
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    const std::vector<DrawRecord> newestFirst = {draw(kDay7 + 3, 10), draw(kDay7 + 2, 9),
                                                 draw(kDay7 + 1, 8)};
    ASSERT_TRUE(archive.appendDraws(newestFirst));
    ASSERT_EQ(archive.drawCount(), 4U);
    EXPECT_EQ(archive.readDraw(2)->drawDate, kDay7 + 1);
    EXPECT_EQ(archive.readDraw(3)->drawDate, kDay7 + 2);
    EXPECT_EQ(archive.readDraw(4)->drawDate, kDay7 + 3);
    EXPECT_EQ(archive.currentDraw(), newestFirst.front());

    DrawArchive reread(dir.path());
    ASSERT_TRUE(reread.open());
    EXPECT_EQ(std::vector(reread.draws().begin(), reread.draws().end()),
              std::vector(archive.draws().begin(), archive.draws().end()));
}

TEST(DrawArchive, DeleteFirstOfThreeKeepsTheOthersInOrder)
{
    TempDir dir;
    const DrawRecord a = draw(kDay7, 1), b = draw(kDay7 + 1, 2), c = draw(kDay7 + 2, 3);
    dir.write("kalinume.dat", archiveBytes({a, b, c}));
    dir.write("kalinume.tmp", archiveBytes({a, a, a, a})); // left over: contributes nothing
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    ASSERT_TRUE(archive.deleteDraw(1));
    EXPECT_EQ(archive.nextDrawRecord(), 3);
    EXPECT_EQ(dir.read("kalinume.dat"), archiveBytes({b, c}));
    EXPECT_FALSE(dir.exists("kalinume.tmp"));
    EXPECT_FALSE(archive.deleteDraw(3)) << "no record 3 any more";
}

TEST(DrawArchive, DeleteAllLeavesAnEmptyFile)
{
    TempDir dir;
    dir.write("kalinume.dat", archiveBytes({draw(kDay7), draw(kDay7 + 1)}));
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    ASSERT_TRUE(archive.deleteAllDraws());
    EXPECT_EQ(archive.nextDrawRecord(), 1);
    EXPECT_EQ(archive.newestDate(), 0);
    EXPECT_TRUE(dir.read("kalinume.dat").empty());
    EXPECT_TRUE(archive.isOpen());
    ASSERT_TRUE(archive.appendDraws(std::vector{draw(kDay7 + 5)}));
    EXPECT_EQ(dir.read("kalinume.dat").size(), 24U);
}

TEST(DrawArchive, ReintegroMinusOneSurvives)
{
    TempDir dir;
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    ASSERT_TRUE(archive.appendDraws(std::vector{draw(kDay7, 1, -1)}));
    DrawArchive reread(dir.path());
    ASSERT_TRUE(reread.open());
    EXPECT_EQ(reread.currentDraw().reintegro(), -1);
}

TEST(DrawArchive, TestArchiveFileLooksAtTheLastRecordOnly)
{
    TempDir dir;
    std::vector<std::uint8_t> garbage(24 * 5, 0xEE);
    auto valid = garbage;
    const auto last = archiveBytes({draw(kDay7)});
    valid.insert(valid.end(), last.begin(), last.end());

    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"date0", archiveBytes({draw(kDay7), draw(0)}), false},
        {"date1", archiveBytes({draw(kDay7), draw(1)}), false},
        {"date2", archiveBytes({draw(2)}), true},
        {"garbage-then-valid", valid, true},
        {"garbage", garbage, false},
        {"short", std::vector<std::uint8_t>(23, 1), false},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        EXPECT_EQ(DrawArchive::testArchiveFile(dir / c.name), c.accepted) << c.name;
    }
    EXPECT_FALSE(DrawArchive::testArchiveFile(dir / "missing"));
    EXPECT_FALSE(DrawArchive::testArchiveFile(dir.path())) << "a folder";
}

TEST(DrawArchive, ReplaceBacksUpTheOldArchive)
{
    TempDir dir;
    const auto old = archiveBytes({draw(kDay7)});
    const auto candidate = archiveBytes({draw(kDay7 + 1), draw(kDay7 + 2), draw(kDay7 + 3)});
    dir.write("kalinume.dat", old);
    dir.write("kalinume.bak", std::string_view("an older backup"));
    dir.write("nuevo.dat", candidate);
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    ASSERT_TRUE(DrawArchive::testArchiveFile(dir / "nuevo.dat"));
    ASSERT_TRUE(archive.replaceArchive(dir / "nuevo.dat"));
    EXPECT_EQ(dir.read("kalinume.bak"), old);
    EXPECT_EQ(dir.read("kalinume.dat"), candidate);
    EXPECT_EQ(dir.read("nuevo.dat"), candidate);
    EXPECT_EQ(archive.nextDrawRecord(), 4);
    EXPECT_EQ(archive.newestDate(), kDay7 + 3);
}

TEST(DrawArchive, ReplaceDrawsBacksUpAndRewritesAtOnce)
{
    TempDir dir;
    const auto old = archiveBytes({draw(kDay7)});
    dir.write("kalinume.dat", old);
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    const std::vector<DrawRecord> next = {draw(kDay7 - 1, 2, -1), draw(kDay7), draw(kDay7 + 1)};
    ASSERT_TRUE(archive.replaceDraws(next));
    EXPECT_EQ(dir.read("kalinume.bak"), old);
    EXPECT_EQ(dir.read("kalinume.dat"), kt::encodeArchive(next));
    EXPECT_FALSE(dir.exists("kalinume.tmp"));
    EXPECT_EQ(archive.drawCount(), 3u);
    EXPECT_EQ(archive.newestDate(), kDay7 + 1);

    // More than the counter can number: refused, nothing touched.
    const std::vector<DrawRecord> tooMany(DrawArchive::kMaxDraws + 1, draw(kDay7));
    const storage::IoResult r = archive.replaceDraws(tooMany);
    EXPECT_EQ(r.error, storage::IoError::Failed);
    EXPECT_EQ(r.systemError, EFBIG);
    EXPECT_EQ(dir.read("kalinume.dat"), kt::encodeArchive(next));
    EXPECT_EQ(dir.read("kalinume.bak"), old);
}

TEST(DrawArchive, ClockCheck)
{
    TempDir dir;
    const domain::DayCount today = domain::dayCountFromCivil(2026, 12, 13);
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    ASSERT_TRUE(archive.appendDraws(std::vector{draw(today)}));
    EXPECT_TRUE(archive.clockCheck(today)) << "a draw dated today passes";
    ASSERT_TRUE(archive.appendDraws(std::vector{draw(today + 1)}));
    EXPECT_FALSE(archive.clockCheck(today)) << "a draw dated tomorrow";
}

TEST(DrawArchive, ReadsTheRealResultsBack)
{
    TempDir dir;
    const auto real = kt::loadRealDraws();
    ASSERT_EQ(real.size(), 8982U);
    dir.write("kalinume.dat", kt::encodeArchive(real));
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    ASSERT_EQ(archive.drawCount(), 8982U);
    EXPECT_EQ(archive.nextDrawRecord(), 8983);
    EXPECT_EQ(archive.readDraw(1)->drawDate, domain::dayCountFromCivil(1988, 2, 28));
    EXPECT_EQ(domain::diasemana(archive.readDraw(1)->drawDate), "Domingo");
    EXPECT_EQ(archive.readDraw(1)->numbers,
              (std::array<std::int16_t, 8>{6, 8, 12, 23, 24, 45, 3, -1}));
    EXPECT_EQ(archive.newestDate(), domain::dayCountFromCivil(2025, 8, 9));
    EXPECT_EQ(domain::diasemana(archive.newestDate()), "Sábado");
    // The weekday in the first column of the file agrees with diasemana for every draw.
    std::ifstream csv(kt::realResultsCsv());
    std::string line;
    std::getline(csv, line);
    const std::map<std::string, std::string> abbrev = {
        {"Lun", "Lunes"},   {"Mar", "Martes"}, {"Mie", "Miércoles"}, {"Jue", "Jueves"},
        {"Vie", "Viernes"}, {"Sab", "Sábado"}, {"Dom", "Domingo"}};
    int n = 0;
    while (std::getline(csv, line) && !line.empty()) {
        ++n;
        const auto it = abbrev.find(line.substr(0, 3));
        ASSERT_NE(it, abbrev.end()) << line;
        ASSERT_EQ(domain::diasemana(archive.readDraw(n)->drawDate), it->second) << line;
    }
    EXPECT_EQ(n, 8982);
}

TEST(DrawArchive, InterruptedDeletionLeavesTheOldFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    const auto real = kt::loadRealDraws();
    const auto bytes = kt::encodeArchive(real);
    dir.write("kalinume.dat", bytes);
    // The child may write at most half the archive: the copy dies in the middle, killed by
    // SIGXFSZ (first run) or seeing its write fail (second run).
    for (const bool ignoreSignal : {false, true}) {
        const auto result = kt::runInChild(
            [&] {
                DrawArchive archive(dir.path());
                if (!archive.open()) {
                    return 2;
                }
                return archive.deleteDraw(1) ? 0 : 1;
            },
            {.fileSizeLimit = static_cast<off_t>(bytes.size() / 2),
             .ignoreFileSizeSignal = ignoreSignal,
             .dropPrivileges = false});
        if (ignoreSignal) {
            EXPECT_TRUE(result.exited);
            EXPECT_EQ(result.exitCode, 1) << "the failure is reported";
            EXPECT_FALSE(dir.exists("kalinume.tmp"));
        } else {
            EXPECT_TRUE(result.signalled);
        }
        EXPECT_EQ(dir.read("kalinume.dat"), bytes);
    }
    DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open());
    EXPECT_EQ(archive.drawCount(), 8982U);
#endif
}

TEST(DrawArchive, ReadOnlyFolderReportsPermissionDenied)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    const auto bytes = archiveBytes({draw(kDay7), draw(kDay7 + 1)});
    dir.write("kalinume.dat", bytes);
    ::chmod(dir.path().c_str(), 0555);
    ::chmod((dir / "kalinume.dat").c_str(), 0444);
    const auto result = kt::runInChild(
        [&] {
            DrawArchive archive(dir.path());
            (void)archive.open();
            if (archive.drawCount() != 2) {
                return 3; // still readable
            }
            const auto del = archive.deleteDraw(1);
            const auto all = archive.deleteAllDraws();
            const auto add = archive.appendDraws(std::vector{draw(kDay7 + 2)});
            const bool denied = del.error == storage::IoError::PermissionDenied &&
                                all.error == storage::IoError::PermissionDenied &&
                                add.error == storage::IoError::PermissionDenied;
            return denied ? 0 : 1;
        },
        {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(dir.read("kalinume.dat"), bytes);
#endif
}
