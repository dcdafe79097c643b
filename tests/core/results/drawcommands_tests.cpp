/*
 * Runs the commands that change the draw archive and the peñas file on temporary folders and
 * compares the stored data before and after. A command reports through a CommandOutcome: the
 * messages to show, whether to carry on and what to refresh. The tests check it together with the
 * disk, so that a failure can't pass for a success. daily() supplies most of the archives. The
 * last test needs a folder that refuses writing, so it runs each command in a child process
 * without root's rights, which answers by its exit code.
 */
#include "answers.h"
#include "childprocess.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "results/drawcommands.h"
#include "resultsfixtures.h"
#include "stats/selectdraws.h"
#include "storage/drawarchive.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace domain = kalibet::domain;
namespace results = kalibet::results;
namespace session = kalibet::session;
namespace stats = kalibet::stats;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using storage::DrawRecord;

namespace {

// One draw a day, oldest first, as the archive keeps them. The index is also the seed, so the sum
// inside sampleDraw() grows by 2 per draw: neighbours get different numbers, while draws seven
// days apart share all but the last one, which moves on by 4 modulo 10.
std::vector<DrawRecord> daily(domain::DayCount first, int count)
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < count; ++i) {
        const domain::CivilDate d = domain::civilFromDayCount(first + i);
        draws.push_back(kt::sampleDraw(d.year, d.month, d.day, i));
    }
    return draws;
}

// Also the base of the messages for a failed replacement, which add " Error " and a number to this
// text.
const session::Message kRejected{
    "Fichero de sorteos no válido. Compruebe que el archivo KALINUME.DAT sea para Kalibet.",
    "¡Vaya hombre!", session::Icon::Warning};

} // namespace

TEST(ImportDrawFile, TheLastRecordDecides)
{
    const domain::DayCount jan = domain::dayCountFromCivil(2025, 1, 1);
    // Numbers out of range and a date of 0: as an earlier record it must not matter, since the
    // import judges a file by its last record.
    DrawRecord garbage;
    garbage.numbers = {-5, 300, 0, 0, 99, 1, 2, 3};
    garbage.drawDate = 0;
    struct Case
    {
        const char* name;
        std::vector<DrawRecord> candidate;
        bool accepted;
    };
    // Valid numbers with an unusable date, so that the date alone causes the refusal. Both 0 and 1
    // are refused.
    DrawRecord dated0 = kt::sampleDraw(2025, 1, 5);
    dated0.drawDate = 0;
    DrawRecord dated1 = dated0;
    dated1.drawDate = 1;
    for (const Case& c :
         {Case{"last dated 0", {kt::sampleDraw(2025, 1, 4), dated0}, false},
          Case{"last dated 1", {kt::sampleDraw(2025, 1, 4), dated1}, false},
          Case{"empty", {}, false},
          Case{"garbage then a good last", {garbage, garbage, daily(jan, 1)[0]}, true}}) {
        // Each case gets a new folder with three draws, from 2 to 4 December 2024, so no case sees
        // the backup or the archive of another.
        kt::ArchiveFolder f(daily(jan - 30, 3));
        const auto before = f.dir.read(storage::DrawArchive::kFileName);
        f.dir.write("candidate.dat", kt::encodeArchive(c.candidate));
        const results::CommandOutcome out =
            results::importDrawFile(f.archive, f.dir / "candidate.dat");
        if (!c.accepted) {
            // A refused candidate leaves no trace: the archive keeps its bytes, and no backup
            // appears because the check comes before any file is touched.
            EXPECT_EQ(out.messages, std::vector{kRejected}) << c.name;
            EXPECT_FALSE(out.drawStatus || out.viewsRefresh) << c.name;
            EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), before) << c.name;
            EXPECT_FALSE(f.dir.exists("kalinume.bak")) << c.name;
            continue;
        }
        EXPECT_EQ(out.messages, (std::vector<session::Message>{
                                    {"Archivo de sorteos importado con éxito", "Todos los sorteos",
                                     session::Icon::Information}}));
        EXPECT_TRUE(out.drawStatus && out.viewsRefresh);
        // The backup must hold the bytes from before the import, and the archive those of the
        // candidate, garbage records included.
        EXPECT_EQ(f.dir.read("kalinume.bak"), before) << "the old archive is kept";
        EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), kt::encodeArchive(c.candidate));
        EXPECT_EQ(f.archive.drawCount(), 3U) << "reopened and counted";
    }
}

TEST(ImportDrawFile, AFailedReplacementIsNeverReportedAsSuccess)
{
    kt::ArchiveFolder f(daily(domain::dayCountFromCivil(2025, 1, 1), 3));
    // The candidate written next is a good one, so the failure comes from the replacement and not
    // from the check of its last record.
    const auto before = f.dir.read(storage::DrawArchive::kFileName);
    f.dir.write("candidate.dat",
                kt::encodeArchive(daily(domain::dayCountFromCivil(2025, 2, 1), 2)));
    // A folder where the backup must go makes the replacement fail.
    std::filesystem::create_directories(f.dir / "kalinume.bak" / "inside");
    const results::CommandOutcome out = results::importDrawFile(f.archive, f.dir / "candidate.dat");
    ASSERT_EQ(out.messages.size(), 1U);
    // The same text as for a bad file with the error number added; the title stays as it was.
    EXPECT_EQ(out.messages[0].text, kRejected.text + " Error 75");
    EXPECT_EQ(out.messages[0].title, "¡Vaya hombre!");
    EXPECT_FALSE(out.viewsRefresh);
    EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), before);
}

TEST(ImportDrawFile, NoFileChosen)
{
    const session::Message q = results::noFileChosenQuestion();
    EXPECT_EQ(q.icon, session::Icon::Question);
    EXPECT_TRUE(q.text.ends_with("obteniéndolo desde nuestra tienda virtual. ¿Quiere ir?"));
    // The host comes with 41 trailing blanks, which have to go before "/tienda" is added, or they
    // would end up inside the address.
    EXPECT_EQ(results::shopAddress("www.kalibet.example" + std::string(41, ' ')),
              "http://www.kalibet.example/tienda");
}

TEST(DeleteDraws, ARowClickOffersDeletionOnlyAfterDeleteAllWasUsed)
{
    // A new object has the deletion mode off, so a row click asks nothing. startDeleteAll() turns
    // the mode on as it returns its question, before any answer is known.
    results::DrawCommands commands;
    EXPECT_FALSE(commands.rowClicked());
    const session::Message first = commands.startDeleteAll();
    EXPECT_EQ(first, (session::Message{"¿Seguro que quieres borrar todos los sorteos?", "Borrar...",
                                       session::Icon::Question}));
    // Whatever was answered, the mode stays on.
    EXPECT_EQ(commands.rowClicked(), (session::Message{"¿Seguro que quieres eliminar este sorteo?",
                                                       "Borrar...", session::Icon::Question}));
}

TEST(DeleteDraws, DeleteAll)
{
    kt::ArchiveFolder f(daily(domain::dayCountFromCivil(2025, 1, 1), 5));
    const results::CommandOutcome out = results::deleteAllDraws(f.archive);
    EXPECT_TRUE(out.carryOn);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_TRUE(out.drawStatus && out.viewsRefresh);
    EXPECT_EQ(f.archive.drawCount(), 0U);
    // An archive without draws is a file of no bytes.
    EXPECT_TRUE(f.dir.read(storage::DrawArchive::kFileName).empty());
}

TEST(DeleteDraws, ResetPenas)
{
    kt::TempDir dir;
    storage::PenaFile penas(dir.path());
    ASSERT_TRUE(penas.open());
    // Two records, so that a reset that stops after the first is noticed. Records are numbered
    // from 1, hence i + 1.
    for (int i = 0; i < 2; ++i) {
        storage::PenaRecord p;
        p.Nombre = "Peña " + std::to_string(i);
        p.Diasajugar = "Lunes";
        p.NumApuestas = 1;
        p.Apuestas[0][0] = 7;
        // Premios, Dia1 and Dia2 start with values other than those the reset writes, so each
        // change can be seen.
        p.Premios = {0, 0, 0, 4, 3, 2, 1, 5};
        p.Dia1 = 40000;
        p.Dia2 = 45000;
        ASSERT_TRUE(penas.write(p, i + 1));
    }
    const auto before = penas.readAll();
    const domain::DayCount today = domain::dayCountFromCivil(2025, 1, 20);
    const results::CommandOutcome out = results::resetPenas(penas, today);
    EXPECT_TRUE(out.carryOn);
    EXPECT_EQ(out.slider, 1);
    EXPECT_TRUE(out.clearMultipleList);
    EXPECT_TRUE(out.drawStatus);
    const auto after = penas.readAll();
    ASSERT_EQ(after.size(), 2U);
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Starts from the old record and changes only the three reset fields, so the name, the
        // days and the bets are checked to be untouched as well.
        storage::PenaRecord expected = before[i];
        expected.Premios = {0, 0, 0, 0, 0, 0, 0, 0};
        expected.Dia1 = today;
        expected.Dia2 = 0;
        EXPECT_EQ(after[i], expected);
    }
}

// With only Mondays listed, the second row is the second newest Monday, not the second newest
// draw of the archive.
TEST(DeleteDraws, OneDrawThroughAMondayOnlyListing)
{
    const std::vector<DrawRecord> draws = daily(domain::dayCountFromCivil(2025, 1, 1), 30);
    kt::ArchiveFolder f(draws);
    // The braces set every day to false. Monday is index 1 here, while weekdayNumber() gives 2 for
    // it.
    stats::WeekdayFilter mondays{};
    mondays[1] = true;
    stats::DrawSelection listing = stats::selectDraws(f.archive.draws(), 0, mondays);
    ASSERT_EQ(listing.rows.size(), 4U); // 6, 13, 20 and 27 January
    // A row's position counts from 1 in the whole archive, not in the listing. The rows run from
    // the newest, so row 1 is 20 January, position 20, which is draws[19].
    const int deleted = listing.rows[1].position;
    EXPECT_EQ(draws[static_cast<std::size_t>(deleted - 1)].drawDate,
              domain::dayCountFromCivil(2025, 1, 20));
    // A copy, because deleteOneDraw() changes the rows it is given.
    const std::vector<stats::DrawListRow> rowsBefore = listing.rows;

    const results::CommandOutcome out = results::deleteOneDraw(f.archive, listing.rows, 1);
    EXPECT_TRUE(out.carryOn);
    EXPECT_TRUE(out.drawStatus);
    EXPECT_FALSE(out.viewsRefresh) << "the list is not rebuilt";

    std::vector<DrawRecord> expected = draws;
    expected.erase(expected.begin() + (deleted - 1));
    // The form with four iterators also compares the lengths, so a missing or extra draw at the
    // end is noticed.
    EXPECT_TRUE(std::equal(f.archive.draws().begin(), f.archive.draws().end(), expected.begin(),
                           expected.end()));
    // The rows left still point at their draws.
    ASSERT_EQ(listing.rows.size(), 3U);
    // Taking out position 20 moves the later draws down by one: 27 January goes from 27 to 26,
    // while 13 and 6 January keep their positions.
    EXPECT_EQ(listing.rows[0].position, rowsBefore[0].position - 1);
    EXPECT_EQ(listing.rows[1], rowsBefore[2]);
    EXPECT_EQ(listing.rows[2], rowsBefore[3]);
    // Reads each draw back through its row: a position off by one would bring the numbers of a
    // neighbouring day.
    for (const stats::DrawListRow& row : listing.rows) {
        EXPECT_EQ(stats::numbersLine(*f.archive.readDraw(row.position)), row.numbers);
    }
}

TEST(DeleteDraws, AFailureOtherThanPermissionEndsSilently)
{
    kt::ArchiveFolder f(daily(domain::dayCountFromCivil(2025, 1, 1), 3));
    const auto before = f.dir.read(storage::DrawArchive::kFileName);
    // The temporary file of the rewrite cannot be created.
    std::filesystem::create_directories(f.dir / "kalinume.tmp" / "inside");
    // The folder in the way is not empty, so a plain remove could not clear it and the rewrite has
    // to fail.
    stats::DrawSelection listing = stats::selectDraws(f.archive.draws(), 0);
    const auto rowsBefore = listing.rows;
    const results::CommandOutcome one = results::deleteOneDraw(f.archive, listing.rows, 0);
    EXPECT_FALSE(one.carryOn);
    EXPECT_TRUE(one.messages.empty());
    // The row must stay in the list when its draw is still in the archive.
    EXPECT_EQ(listing.rows, rowsBefore);
    const results::CommandOutcome all = results::deleteAllDraws(f.archive);
    EXPECT_FALSE(all.carryOn) << "the second question is not asked";
    EXPECT_TRUE(all.messages.empty());
    EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), before);
}

namespace {

// A data folder the program may not change: the folder 0555, the files 0444. The tests run as
// root, for whom permissions do not apply, so each command runs in a child as "nobody".
struct ReadOnlyFolder
{
    kt::TempDir dir;
    // The bytes as first written; after the child has ended, the parent compares the files with
    // them.
    std::vector<std::uint8_t> archive;
    std::vector<std::uint8_t> penas;
    std::vector<std::uint8_t> candidate;

    // The files are written before the rights are taken away, since afterwards the folder accepts
    // no new ones. The files come first and the folder last.
    ReadOnlyFolder()
    {
        archive = kt::encodeArchive(daily(domain::dayCountFromCivil(2025, 1, 1), 5));
        dir.write(storage::DrawArchive::kFileName, archive);
        storage::PenaRecord p;
        p.Nombre = "Peña";
        p.Diasajugar = "Todos";
        p.NumApuestas = 1;
        p.Apuestas[0] = {1, 2, 3, 4, 5, 6};
        p.Premios = {0, 0, 0, 4, 3, 2, 1, 5};
        p.Dia1 = 45000;
        p.Dia2 = 45600;
        penas = storage::encodePenas(std::vector{p, p});
        dir.write(storage::PenaFile::kFileName, penas);
        // A good import candidate, readable by anyone.
        candidate = kt::encodeArchive(daily(domain::dayCountFromCivil(2025, 2, 1), 2));
        dir.write("candidate.dat", candidate);
#ifndef _WIN32
        for (const char* name :
             {storage::DrawArchive::kFileName, storage::PenaFile::kFileName, "candidate.dat"}) {
            ::chmod((dir / name).c_str(), 0444);
        }
        ::chmod(dir.path().c_str(), 0555);
#endif
    }
};

// The data files opened as the program opens them, and the full draw list.
struct Opened
{
    // Has to stay the first member: members are initialised in the order of their declaration, and
    // archive and penas are built from this path.
    std::filesystem::path folder;
    storage::DrawArchive archive{folder};
    storage::PenaFile penas{folder};
    std::vector<stats::DrawListRow> rows;

    explicit Opened(std::filesystem::path where)
        : folder(std::move(where))
    {
        (void)archive.open();
        (void)penas.open();
        // Selected after open(), because the rows are made from the draws that it loads.
        rows = stats::selectDraws(archive.draws(), 0).rows;
    }
};

} // namespace

// Every command that changes a data file, in a folder that refuses writing: the user is told
// and nothing on disk changes. The deletions show "Error de permiso"; the import ends with its own
// message and the error number of a refused write (70).
TEST(DrawCommands, ReadOnlyFolderChangesNothing)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    // The import wraps the refusal in its own message, while the deletions and the reset use the
    // common permission message.
    session::Message importRefused = kRejected;
    importRefused.text += " Error 70";
    struct Case
    {
        const char* name;
        std::function<results::CommandOutcome(Opened&)> run;
        session::Message message;
        bool carryOn;
    };
    const std::vector<Case> cases{
        {"delete all draws", [](Opened& o) { return results::deleteAllDraws(o.archive); },
         session::permissionMessage(), false},
        {"delete one draw", [](Opened& o) { return results::deleteOneDraw(o.archive, o.rows, 1); },
         session::permissionMessage(), false},
        {"reset the peñas",
         [](Opened& o) {
             return results::resetPenas(o.penas, domain::dayCountFromCivil(2025, 3, 1));
         },
         session::permissionMessage(), false},
        {"import a draw file",
         [](Opened& o) { return results::importDrawFile(o.archive, o.folder / "candidate.dat"); },
         importRefused, true},
    };
    // Exit codes of the child: what went wrong.
    enum : int
    {
        // The exit code is the way back from the child: a GoogleTest failure recorded there would
        // stay in the child's memory. Each check therefore has its own code, and a failed
        // comparison in the parent names the step.
        kAsExpected = 0,
        kNotOpened = 1,
        kWrongMessages = 2,
        kWrongCarryOn = 3,
        kRowsChanged = 4,
        kRefreshedAsAfterSuccess = 5,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadOnlyFolder f;
        const kt::ChildResult child = kt::runInChild(
            [&] {
                Opened o(f.dir.path());
                // Makes sure that the files can still be read. Otherwise a command on empty data
                // could change nothing and pass for a correct refusal.
                if (o.archive.drawCount() != 5 || o.penas.count() != 2) {
                    return kNotOpened;
                }
                // Copied first, since the command for one draw works on o.rows itself.
                const std::vector<stats::DrawListRow> rowsBefore = o.rows;
                const results::CommandOutcome out = c.run(o);
                if (out.messages != std::vector{c.message}) {
                    return kWrongMessages;
                }
                if (out.carryOn != c.carryOn) {
                    return kWrongCarryOn;
                }
                if (o.rows != rowsBefore) {
                    return kRowsChanged;
                }
                // A refused command must not ask for the refreshes that follow a success, or the
                // screen would show a change that never happened.
                if (out.viewsRefresh || out.slider || out.clearMultipleList) {
                    return kRefreshedAsAfterSuccess;
                }
                return kAsExpected;
            },
            {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
        // The exit code means something only if the child ended by itself, so a crash stops the
        // test here.
        ASSERT_TRUE(child.exited);
        EXPECT_EQ(child.exitCode, kAsExpected);
        EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), f.archive);
        EXPECT_EQ(f.dir.read(storage::PenaFile::kFileName), f.penas);
        EXPECT_EQ(f.dir.read("candidate.dat"), f.candidate);
        // The refusal must also leave no half-finished backup or temporary file behind.
        for (const char* name :
             {"kalinume.bak", storage::DrawArchive::kTempName, storage::PenaFile::kTempName}) {
            EXPECT_FALSE(f.dir.exists(name)) << name;
        }
    }
#endif
}
