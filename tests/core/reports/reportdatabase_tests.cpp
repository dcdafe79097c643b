/*
 * Runs ReportDatabase against a real Kalibet.db, with a new temporary folder for each test or
 * damage case. Tests write through the class and check the result either with its own read methods
 * or through query(), which opens a separate SQLite connection. exec() and raw byte edits change
 * the file behind the class, to show which states it repairs in place and which make it set the
 * file aside and rebuild. The full-disk and read-only cases do their write in a child process, so
 * that the limits do not bind the test program, and the parent then reads what was left. The last
 * two tests need no file: they check the failure messages and the ISO date conversion.
 */
#include "childprocess.h"
#include "domain/calendar.h"
#include "platform/files.h"
#include "reports/reportdatabase.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace domain = kalibet::domain;
namespace kt = kalibet::testing;
using kalibet::reports::DbStatus;
using kalibet::reports::NumerosRow;
using kalibet::reports::PenaData;
using kalibet::reports::PenaRow;
using kalibet::reports::ReportDatabase;
using kalibet::reports::SorteosRow;
using kalibet::reports::StatisticsData;
using kt::TempDir;

namespace {

// A fixed day, so that expected texts can be written out: kDay is 2026-12-13 and kDay - 30 is
// 2026-11-13.
const domain::DayCount kDay = domain::dayCountFromCivil(2026, 12, 13);

/// Runs a query of the test's own on the file and gives the first column of every row.
std::vector<std::string> query(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    // Opened read-only, so looking at the file can neither create nor change it. A failed open or
    // prepare leaves the list empty; no caller expects an empty list, so the failure shows up as a
    // failed comparison.
    if (sqlite3_open_v2(kalibet::platform::utf8Path(file).c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(s, 0);
                // SQLite gives a null pointer for an SQL NULL, and a std::string cannot be built
                // from one. The marker also keeps NULL apart from an empty text.
                out.emplace_back(t == nullptr ? "<null>" : reinterpret_cast<const char*>(t));
            }
        }
        // Must come before sqlite3_close, which refuses to close a connection with live
        // statements. After a failed prepare the pointer is null, which sqlite3_finalize accepts.
        sqlite3_finalize(s);
    }
    // Also reached when the open failed: SQLite usually hands out a handle even then, and it has
    // to be released.
    sqlite3_close(db);
    return out;
}

/// Runs a statement of the test's own (to damage or change the file behind the program).
void exec(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    // ASSERT leaves only this function, not the test that called it, and it needs a function
    // returning void.
    ASSERT_EQ(sqlite3_open(kalibet::platform::utf8Path(file).c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // sqlite3_exec runs all the statements of a text separated by semicolons and stops at the
    // first that fails. EXPECT, not ASSERT, so that the message and the connection are still
    // released below.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// A row with every prize counter different (1 to 5), so that two columns swapped on writing or
// reading would break the equality checks. Only the name varies between calls, which tells one
// write from another.
PenaRow samplePena(const std::string& name)
{
    PenaRow r;
    r.Diasajugar = "Martes";
    r.Dinero = 4.0F;
    r.Nombre = name;
    r.Dia1 = kDay - 30;
    r.Dia2 = kDay;
    r.Aciertos = "12,5 %";
    r.Sorteos = 8;
    r.Premio3 = 1;
    r.Premio4 = 2;
    r.Premio5 = 3;
    r.Premio5C = 4;
    r.Premio6 = 5;
    return r;
}

PenaRow readPenaRow(const ReportDatabase& db)
{
    PenaData data;
    // EXPECT because this function returns a value, where ASSERT does not compile. After a failed
    // read the test is marked as failed and goes on with whatever the row holds.
    EXPECT_TRUE(db.readPena(data).ok());
    return data.pena;
}

#ifndef _WIN32
/// Bet lines that take more room than Kalibet.db can gain on a full disk.
std::vector<std::string> linesPastTheDisk()
{
    std::vector<std::string> big;
    // 205 lines of 300 characters make 61,500 bytes of text, while the file may not grow by a
    // single byte.
    for (int i = 0; i < 205; ++i) {
        big.push_back(std::string(300, static_cast<char>('a' + i % 26)));
    }
    return big;
}

/// Runs `work` in a child process whose files cannot grow past the size Kalibet.db has now.
kt::ChildResult onAFullDisk(const TempDir& dir, const std::function<int()>& work)
{
    // The size is taken at the moment of the call, so the state that has to survive must be
    // written before it.
    const auto size = static_cast<off_t>(dir.read("Kalibet.db").size());
    // Passing the limit raises a signal that ends the process by default. With the signal ignored,
    // the write call returns an error instead, and the database code gets the chance to report it.
    return kt::runInChild(
        work, {.fileSizeLimit = size, .ignoreFileSizeSignal = true, .dropPrivileges = false});
}
#endif

} // namespace

// ensure() on an empty folder creates the file with its seven tables. Creating from nothing does
// not count as a rebuild, so the flag stays false.
TEST(ReportDatabase, FreshFolderGetsTablesAndTheirSingleRows)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    const auto r = db.ensure();
    ASSERT_TRUE(r.ok()) << r.detail;
    EXPECT_FALSE(r.rebuilt);
    const auto file = dir / "Kalibet.db";
    EXPECT_EQ(query(file, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
              (std::vector<std::string>{"Dinero", "DineroMas", "Informe", "Numeros", "Peña",
                                        "Peñanums", "Sorteos"}));
    // The tables that are overwritten in place start with their one row already there, while the
    // two list tables start empty.
    EXPECT_EQ(query(file, "SELECT count(*) FROM \"Peña\""), std::vector<std::string>{"1"});
    EXPECT_EQ(query(file, "SELECT count(*) FROM \"Dinero\""), std::vector<std::string>{"1"});
    EXPECT_EQ(query(file, "SELECT count(*) FROM \"Informe\""), std::vector<std::string>{"1"});
    EXPECT_EQ(query(file, "SELECT count(*) FROM \"Sorteos\""), std::vector<std::string>{"1"});
    EXPECT_EQ(query(file, "SELECT count(*) FROM \"Peñanums\""), std::vector<std::string>{"0"});
    EXPECT_EQ(query(file, "SELECT count(*) FROM \"Numeros\""), std::vector<std::string>{"0"});
}

// The cases run on one database and go from 1 line to 205, to none and to 1 again. A write that
// only added rows, or left the tail of a longer list, would fail at the third or fourth case.
TEST(ReportDatabase, PenanumsHoldsExactlyTheLinesOfTheLastWrite)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    std::vector<std::string> many;
    for (int i = 1; i <= 205; ++i) {
        // The first number cycles through 1 to 9 (i = 1 gives 2, i = 9 gives 1, i = 205 gives 8),
        // so the list holds many equal lines. Duplicates and their order must both survive.
        many.push_back(" " + std::to_string(i % 9 + 1) + "-12-23-34-41-49");
    }
    const std::vector<std::vector<std::string>> cases = {
        {" 5-12-23-34-41-49"}, many, {}, {" 1- 2- 3- 4- 5- 6- 7- 8- 9"}};
    for (const auto& lines : cases) {
        ASSERT_TRUE(db.writePenanums(lines).ok());
        PenaData data;
        ASSERT_TRUE(db.readPena(data).ok());
        EXPECT_EQ(data.numeros, lines);
    }
}

// Each table is written after its row already exists, so an insert in place of an update would
// raise the count to 2.
TEST(ReportDatabase, SingleRowTablesAreOverwrittenNeverGrown)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    ASSERT_TRUE(db.writePena(samplePena("Primera")).ok());
    const PenaRow second = samplePena("Segunda");
    ASSERT_TRUE(db.writePena(second).ok());
    ASSERT_TRUE(db.writeInforme(" 5-11-19-26-36-49  C: 3  R: 0").ok());
    // An empty phrase is a value like any other: it has to replace the earlier one, which the read
    // at the end confirms.
    ASSERT_TRUE(db.writeInforme("").ok());
    ASSERT_TRUE(db.writeSorteos({kDay - 10, kDay, 4, "Lunes."}).ok());
    const auto file = dir / "Kalibet.db";
    for (const char* table : {"SELECT count(*) FROM \"Peña\"", "SELECT count(*) FROM \"Informe\"",
                              "SELECT count(*) FROM \"Sorteos\""}) {
        EXPECT_EQ(query(file, table), std::vector<std::string>{"1"}) << table;
    }
    EXPECT_EQ(readPenaRow(db), second);
    // Checks the stored form itself, which the read methods would hide: dates lie in the table as
    // ISO text, here kDay - 30 and kDay.
    EXPECT_EQ(query(file, "SELECT \"Dia1\" || '|' || \"Dia2\" FROM \"Peña\""),
              std::vector<std::string>{"2026-11-13|2026-12-13"});
    StatisticsData stats;
    ASSERT_TRUE(db.readStatistics(stats).ok());
    EXPECT_EQ(stats.frase, "");
}

// ensure() creates the first row, so the one inserted by hand gets a higher rowid. The write must
// change the first and leave the other alone, neither updating every row nor deleting the extra
// one.
TEST(ReportDatabase, FirstRowIsTheOneOverwrittenWhenATableHoldsMore)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    ASSERT_TRUE(db.ensure().ok());
    exec(dir / "Kalibet.db", "INSERT INTO \"Informe\" (\"Frase\") VALUES ('otra fila')");
    ASSERT_TRUE(db.writeInforme("primera").ok());
    EXPECT_EQ(query(dir / "Kalibet.db", "SELECT \"Frase\" FROM \"Informe\" ORDER BY rowid"),
              (std::vector<std::string>{"primera", "otra fila"}));
}

// The cases share one database and depend on their order: the third writes no weekday text and
// expects the one that the second stored.
TEST(ReportDatabase, SorteosWithoutWeekdayTextKeepsTheStoredOne)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    struct Case
    {
        SorteosRow write;
        SorteosRow expected;
    };
    const Case cases[] = {
        {{kDay - 731, kDay, 312, "Todos."}, {kDay - 731, kDay, 312, "Todos."}},
        {{kDay - 7, kDay, 2, "Lunes y Jueves."}, {kDay - 7, kDay, 2, "Lunes y Jueves."}},
        // No weekday ticked: Total 0, the dates and the weekday text stay as they were.
        {{kDay - 7, kDay, 0, std::nullopt}, {kDay - 7, kDay, 0, "Lunes y Jueves."}},
        {{kDay, kDay, 1, "L, M, X, J, V y S."}, {kDay, kDay, 1, "L, M, X, J, V y S."}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db.writeSorteos(c.write).ok());
        StatisticsData data;
        ASSERT_TRUE(db.readStatistics(data).ok());
        EXPECT_EQ(data.sorteos, c.expected);
    }
}

// The rows come back in the order given, not sorted by number or count. The sizes also go up and
// then down (6, 49, 1, 0), so rows left over from a longer ranking would be seen.
TEST(ReportDatabase, NumerosHoldsTheRankingInOrder)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    std::vector<NumerosRow> all;
    for (int n = 49; n >= 1; --n) {
        // Runs from 49 with count 147 down to 1 with count 3, so the order written is the reverse
        // of the numeric one.
        all.push_back({n, n * 3});
    }
    const std::vector<std::vector<NumerosRow>> cases = {
        {{3, 1}, {11, 1}, {25, 1}, {26, 1}, {40, 1}, {49, 1}}, all, {{7, 120}}, {}};
    for (const auto& rows : cases) {
        ASSERT_TRUE(db.writeNumeros(rows).ok());
        StatisticsData data;
        ASSERT_TRUE(db.readStatistics(data).ok());
        EXPECT_EQ(data.numeros, rows);
    }
}

// Sends quotes, semicolons, percent signs, backslashes and non-ASCII letters through the text
// columns of four tables. Text joined into the SQL would end its literal early and either fail or
// run the rest as statements.
TEST(ReportDatabase, HostileTextGoesInAndComesOutUnchanged)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    const std::string hostile[] = {
        "O'Brien\"; DROP TABLE \"Peña\";--",
        "100% _ñ; DELETE FROM Numeros",
        "Robert'); DROP TABLE Sorteos; --",
        "a\\b 'c' \"d\" %s %n",
        "Peña del Niño ¿? €",
    };
    // One known row in Numeros, a table that the loop never writes. It must still be there at the
    // end, since one of the texts carries a DELETE for it.
    ASSERT_TRUE(db.writeNumeros(std::vector<NumerosRow>{{1, 2}}).ok());
    for (const std::string& name : hostile) {
        ASSERT_TRUE(db.writePena(samplePena(name)).ok()) << name;
        EXPECT_EQ(readPenaRow(db).Nombre, name);
        ASSERT_TRUE(db.writePenanums(std::vector<std::string>{name, name + "2"}).ok());
        ASSERT_TRUE(db.writeInforme(name).ok());
        ASSERT_TRUE(db.writeSorteos({kDay, kDay, 1, name}).ok());
        StatisticsData stats;
        ASSERT_TRUE(db.readStatistics(stats).ok());
        EXPECT_EQ(stats.frase, name);
        EXPECT_EQ(stats.sorteos.Diasajugar, name);
        PenaData pena;
        ASSERT_TRUE(db.readPena(pena).ok());
        EXPECT_EQ(pena.numeros, (std::vector<std::string>{name, name + "2"}));
    }
    // Nothing was dropped or deleted on the way.
    EXPECT_EQ(query(dir / "Kalibet.db", "SELECT count(*) FROM sqlite_master WHERE type='table'"),
              std::vector<std::string>{"7"});
    EXPECT_EQ(query(dir / "Kalibet.db", "SELECT count(*) FROM \"Numeros\""),
              std::vector<std::string>{"1"});
}

// For each kind of damage, one ordinary write has to set the file aside, build a new one and store
// its row. The flag "rebuilt" belongs to the call that did the rebuilding, so the next write
// returns it false.
TEST(ReportDatabase, DamagedFileIsSetAsideRebuiltAndToldOnce)
{
    struct Case
    {
        const char* what;
        std::function<void(const TempDir&)> damage;
    };
    // Statements run on the file, and bytes of it changed.
    const auto statements = [](const char* sql) {
        // The pointer is captured by value, which is enough because the callers pass string
        // literals, and these live as long as the program.
        return [sql](const TempDir& d) { exec(d / "Kalibet.db", sql); };
    };
    const auto byteAt = [](std::size_t at, std::uint8_t value) {
        // Captures by value, because the returned function runs long after byteAt has ended.
        return [at, value](const TempDir& d) {
            std::vector<std::uint8_t> bytes = d.read("Kalibet.db");
            bytes[at] = value;
            d.write("Kalibet.db", bytes);
        };
    };
    const Case cases[] = {
        {"not a database",
         [](const TempDir& d) {
             // The first bytes are not the signature that opens every SQLite file, so the whole
             // file is rejected whatever its length.
             d.write("Kalibet.db", std::string(4096, 'x') + "esto no es una base de datos");
         }},
        {"a table of the wrong shape",
         statements("DROP TABLE \"Peña\"; CREATE TABLE \"Peña\" (\"Otra\" TEXT); "
                    "INSERT INTO \"Peña\" VALUES ('x')")},
        // Files that SQLite reads well but that our fixed statements fail on, or on which they
        // would do other than they say.
        {"a table with a constraint its single row breaks",
         statements("DROP TABLE \"Informe\"; CREATE TABLE \"Informe\" (\"Frase\" TEXT NOT NULL)")},
        {"a view in place of a table",
         statements("DROP TABLE \"Informe\"; CREATE TABLE t (\"Frase\" TEXT); "
                    "CREATE VIEW \"Informe\" AS SELECT \"Frase\" FROM t")},
        {"a table without rowid", statements("DROP TABLE \"Informe\"; CREATE TABLE \"Informe\" "
                                             "(\"Frase\" TEXT PRIMARY KEY) WITHOUT ROWID")},
        {"a trigger that refuses the writes",
         statements("CREATE TRIGGER no BEFORE UPDATE ON \"Peña\" "
                    "BEGIN SELECT RAISE(ABORT, 'no'); END")},
        {"a trigger that writes more than asked",
         statements("CREATE TRIGGER mas AFTER UPDATE ON \"Peña\" BEGIN "
                    "UPDATE \"Peña\" SET \"Nombre\" = 'otro'; END")},
        // The file format write version, newer than this library.
        {"a header that forbids writing", byteAt(18, 3)},
        // The schema format number, 1 to 4 ("unsupported file format").
        {"a schema format this library does not know", byteAt(47, 9)},
        {"a damaged page",
         [](const TempDir& d) {
             std::vector<std::uint8_t> bytes = d.read("Kalibet.db");
             // Past the header: the pages that hold the tables.
             for (std::size_t i = 4096; i < bytes.size(); ++i) {
                 // The cast keeps the low byte, which gives a changing pattern: 4096 gives 0, 4097
                 // gives 7, 4098 gives 14. The header before it stays intact, so the file still
                 // looks like a database at first.
                 bytes[i] = static_cast<std::uint8_t>(i * 7);
             }
             d.write("Kalibet.db", bytes);
         }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ReportDatabase db(dir.path());
        // Creates a good file first; the damage is then done to a database that was in use.
        ASSERT_TRUE(db.writePena(samplePena("Antes")).ok());
        c.damage(dir);
        // Taken after the damage and before the next write, to prove that the file set aside is
        // the damaged one byte for byte.
        const std::vector<std::uint8_t> damaged = dir.read("Kalibet.db");

        const auto first = db.writePena(samplePena("Después"));
        EXPECT_TRUE(first.ok()) << c.what << ": " << first.detail;
        // Without a successful write there may be no set-aside file or row to look at, so the loop
        // goes on to the next kind of damage.
        if (!first.ok()) {
            continue;
        }
        EXPECT_TRUE(first.rebuilt) << c.what;
        EXPECT_EQ(dir.read("Kalibet.db.bad"), damaged) << c.what;
        EXPECT_EQ(readPenaRow(db).Nombre, "Después") << c.what;

        const auto second = db.writeInforme("otra");
        EXPECT_TRUE(second.ok()) << c.what;
        EXPECT_FALSE(second.rebuilt) << c.what << ": told once";
    }
}

// A table or row that is not there is a gap to fill, not damage. The tables dropped here come back
// empty, and the rest of the file stays.
TEST(ReportDatabase, MissingTableOrRowIsCreatedWithoutSettingTheFileAside)
{
    TempDir dir;
    const ReportDatabase db(dir.path());
    // This row is the witness: it can be read at the end only if the file was kept and not built
    // anew.
    ASSERT_TRUE(db.writeNumeros(std::vector<NumerosRow>{{5, 9}}).ok());
    // A file of an earlier version has no "Dinero" table: it is added, the file kept.
    exec(dir / "Kalibet.db", "DROP TABLE \"Informe\"; DROP TABLE \"Dinero\"; DELETE FROM \"Peña\"");
    // The write concerns only Informe, yet the Peña row and the Dinero table must be restored by
    // it too.
    const auto r = db.writeInforme("frase");
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.rebuilt);
    EXPECT_FALSE(dir.exists("Kalibet.db.bad"));
    EXPECT_EQ(query(dir / "Kalibet.db", "SELECT count(*) FROM \"Peña\""),
              std::vector<std::string>{"1"});
    EXPECT_EQ(query(dir / "Kalibet.db", "SELECT count(*) FROM \"Dinero\""),
              std::vector<std::string>{"1"});
    StatisticsData data;
    ASSERT_TRUE(db.readStatistics(data).ok());
    EXPECT_EQ(data.frase, "frase");
    EXPECT_EQ(data.numeros, (std::vector<NumerosRow>{{5, 9}}));
}

// Replacing the bets means removing the old ones first or on the way, so a write that breaks off
// must be undone as a whole.
TEST(ReportDatabase, WriteOnAFullDiskLeavesTheDatabaseAsItWas)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    const ReportDatabase db(dir.path());
    const std::vector<std::string> before = {" 1- 2- 3- 4- 5- 6"};
    ASSERT_TRUE(db.writePenanums(before).ok());
    ASSERT_TRUE(db.writePena(samplePena("Antes")).ok());
    const std::vector<std::string> big = linesPastTheDisk();
    const auto result = onAFullDisk(dir, [&] {
        // The child makes its own object, so it shares no database state with the one in the
        // parent.
        const ReportDatabase child(dir.path());
        const auto r = child.writePenanums(big);
        // The exit code carries the result out of the child: 0 for a write that went through, 1
        // for the expected Failed, 2 for another status.
        return r.ok() ? 0 : (r.status == DbStatus::Failed ? 1 : 2);
    });
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1) << "the failure is reported";
    PenaData data;
    ASSERT_TRUE(db.readPena(data).ok());
    EXPECT_EQ(data.numeros, before);
    EXPECT_EQ(data.pena.Nombre, "Antes");
    // Lack of room must not be taken for damage, or a good database would be set aside.
    EXPECT_FALSE(dir.exists("Kalibet.db.bad"));
#endif
}

// The copy of the peña shown goes in whole or not at all: a failed write never leaves one peña's
// bets under another peña's header.
TEST(ReportDatabase, ThePenaCopyIsWrittenWholeOrNotAtAll)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    const ReportDatabase db(dir.path());
    const std::vector<std::string> before = {" 1- 2- 3- 4- 5- 6", " 7- 8- 9-10-11-12"};
    ASSERT_TRUE(db.writePenaReport(before, samplePena("Antes")).ok());
    PenaData data;
    ASSERT_TRUE(db.readPena(data).ok());
    EXPECT_EQ(data.numeros, before);
    EXPECT_EQ(data.pena, samplePena("Antes"));

    // Another connection holds the write lock: the write waits, then fails; readers still read
    // the peña of before, whole.
    const std::vector<std::string> after = {"13-14-15-16-17-18"};
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "Kalibet.db").c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once without changing anything, so other
        // connections can still read but not write.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const auto locked = db.writePenaReport(after, samplePena("Después"));
        EXPECT_EQ(locked.status, DbStatus::Failed);
        // The low byte is the primary result code; the bits above it only refine it.
        // SQLITE_BUSY_SNAPSHOT, for example, is 517, and 517 & 0xff is 5, SQLITE_BUSY.
        EXPECT_EQ(locked.code & 0xff, SQLITE_BUSY);
        ASSERT_TRUE(db.readPena(data).ok());
        EXPECT_EQ(data.numeros, before);
        EXPECT_EQ(data.pena.Nombre, "Antes");
        // Frees the lock; otherwise the writes further down would fail as busy and not for the
        // reason under test.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }

    // A full disk in the middle of the bets: the header of before stays with its bets.
    const std::vector<std::string> big = linesPastTheDisk();
    const auto result = onAFullDisk(dir, [&] {
        // The name "Llena" exists only in this write, so finding "Antes" afterwards proves that
        // the header was not replaced either.
        return ReportDatabase(dir.path()).writePenaReport(big, samplePena("Llena")).ok() ? 0 : 1;
    });
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_TRUE(db.readPena(data).ok());
    EXPECT_EQ(data.numeros, before);
    EXPECT_EQ(data.pena.Nombre, "Antes");

    // After two failed writes the same object must still work, with no lock or open transaction
    // left behind.
    ASSERT_TRUE(db.writePenaReport(after, samplePena("Después")).ok());
    ASSERT_TRUE(db.readPena(data).ok());
    EXPECT_EQ(data.numeros, after);
    EXPECT_EQ(data.pena.Nombre, "Después");
#endif
}

TEST(ReportDatabase, ReadOnlyFolderReportsPermissionDeniedAndChangesNothing)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    const ReportDatabase db(dir.path());
    ASSERT_TRUE(db.writeInforme("antes").ok());
    // The exact bytes are kept, since a refused write must not touch even the header of the file.
    const auto bytes = dir.read("Kalibet.db");
    ::chmod(dir.path().c_str(), 0555);
    ::chmod((dir / "Kalibet.db").c_str(), 0444);
    // The permission bits do not bind root, so the child drops its privileges before it tries the
    // write.
    const auto result = kt::runInChild(
        [&] {
            const ReportDatabase child(dir.path());
            const auto r = child.writeInforme("después");
            StatisticsData data;
            // Reading must go on working where writing is refused. The exit codes keep the two
            // apart: 3 for a failed or wrong read, 1 for a wrong status of the write.
            const bool readable = child.readStatistics(data).ok() && data.frase == "antes";
            if (!readable) {
                return 3;
            }
            return r.status == DbStatus::PermissionDenied ? 0 : 1;
        },
        {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
    ::chmod(dir.path().c_str(), 0755);
    // The folder got its write permission back just before this, because a failed ASSERT leaves
    // the test here and a read-only folder cannot be emptied.
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(dir.read("Kalibet.db"), bytes);
#endif
}

// The results are filled in by hand, so the texts are checked without provoking a real failure.
// The status alone selects the permission message.
TEST(ReportDatabase, MessagesForAFailedWrite)
{
    kalibet::reports::DbResult denied;
    denied.status = DbStatus::PermissionDenied;
    EXPECT_EQ(kalibet::reports::writeFailureMessage(denied).title, "Error de permiso");
    kalibet::reports::DbResult full;
    full.status = DbStatus::Failed;
    full.code = SQLITE_FULL;
    full.detail = sqlite3_errstr(SQLITE_FULL);
    const auto m = kalibet::reports::writeFailureMessage(full);
    EXPECT_EQ(m.title, "Error de escritura");
    EXPECT_NE(m.text.find("Kalibet.db"), std::string::npos);
}

TEST(ReportDatabase, IsoDatesRoundTrip)
{
    // The 29th of February 2000 is included because a century year is a leap year only when 400
    // divides it.
    for (const domain::DayCount d :
         {kDay, domain::dayCountFromCivil(1988, 10, 6), domain::dayCountFromCivil(2000, 2, 29)}) {
        EXPECT_EQ(kalibet::reports::dayCountFromIso(kalibet::reports::isoDate(d)), d);
    }
    EXPECT_EQ(kalibet::reports::isoDate(kDay), "2026-12-13");
    // Text that is not a full date gives 0 and no error: empty, month 13, wrong separators,
    // letters, or a day of one digit.
    for (const char* bad : {"", "2026-13-01", "2026/12/13", "abcd-ef-gh", "2026-12-1"}) {
        EXPECT_EQ(kalibet::reports::dayCountFromIso(bad), 0) << bad;
    }
}
