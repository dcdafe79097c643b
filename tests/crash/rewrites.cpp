/*
 * Lists the rewrites of the user's files that the crash trials interrupt, and judges the folder
 * after each kill. For each rewrite a caller prepares a folder, snapshots it, runs the rewrite
 * once undisturbed for a reference, then repeats it in fresh folders with a kill. Because the
 * reference bytes come from another folder and another process, preparation and rewrite must give
 * the same bytes on each run: nothing may depend on the real clock, chance or the folder's path.
 * After a kill the folder first goes through a simulated start-up, then is compared file by file
 * with the two snapshots, and last gets the rewrite's own check, if it has one.
 */
#include "rewrites.h"

#include "answers.h"
#include "creation/penawriter.h"
#include "domain/calendar.h"
#include "members/memberbook.h"
#include "money/amountsfile.h"
#include "money/history.h"
#include "money/keepamounts.h"
#include "realdraws.h"
#include "results/downloadcopy.h"
#include "results/drawcommands.h"
#include "results/drawcsv.h"
#include "results/resultsparse.h"
#include "scrutiny/escruta.h"
#include "session/session.h"
#include "storage/drawarchive.h"
#include "storage/penafile.h"
#include "storage/recordfile.h"
#include "storage/settingsfile.h"
#include "tempdir.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kalibet::testing::crash {

namespace kt = kalibet::testing;
using namespace kalibet;

namespace {

// Stands in for the current day wherever a rewrite or a start-up needs one, so that dates written
// to the files match between the reference run and the killed runs.
const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

// Loads the draws on the first call and keeps them until the program ends, so the returned
// reference stays valid. When a preparation step calls this before the fork, the child inherits
// the loaded draws and need not read them again.
const std::vector<storage::DrawRecord>& realDraws()
{
    static const std::vector<storage::DrawRecord> draws = kt::loadRealDraws();
    return draws;
}

// Copies the last n draws, still oldest first. The archive must hold at least n, since a larger n
// would move the iterator before the beginning; the largest request here is 2000.
std::vector<storage::DrawRecord> newestReal(std::size_t n)
{
    const auto& all = realDraws();
    return {all.end() - static_cast<std::ptrdiff_t>(n), all.end()};
}

/// Peñas that win with the real draws: some bets are the winning numbers of recent draws.
std::vector<storage::PenaRecord> winningPenas()
{
    const auto recent = newestReal(40);
    std::vector<storage::PenaRecord> penas;
    for (int i = 0; i < 5; ++i) {
        storage::PenaRecord p;
        p.Nombre = "Peña " + std::to_string(i + 1);
        p.Diasajugar = "Todos";
        p.NumApuestas = 3;
        // Each peña takes three consecutive draws, seven apart from the next peña's. The highest
        // index is 4 * 7 + 2 = 30, which stays inside the 40 draws fetched above; more peñas or a
        // wider step need a larger fetch.
        for (std::size_t b = 0; b < 3; ++b) {
            const auto& d = recent[static_cast<std::size_t>(i * 7) + b];
            for (std::size_t q = 0; q < 6; ++q) {
                // Five of six winning numbers, the sixth moved: 5-hit and 4-hit prizes.
                p.Apuestas[b][q] = q == 5 && b == 1
                                       ? static_cast<std::int16_t>(d.numbers[q] % 49 + 1)
                                       : d.numbers[q];
            }
        }
        p.Dia1 = domain::dayCountFromCivil(2025, 1, 1);
        penas.push_back(p);
    }
    return penas;
}

/// A peña as the editor saves it: a name, the days, a dozen bets.
storage::PenaRecord newPena()
{
    storage::PenaRecord p;
    p.Nombre = "NUEVA PEÑA";
    p.Diasajugar = "Lunes y Jueves";
    p.NumApuestas = 12;
    for (std::size_t b = 0; b < 12; ++b) {
        for (std::size_t q = 0; q < 6; ++q) {
            // Steps of 7 within a range of 49 keep the six numbers of a bet distinct. For b = 11
            // they come out as 34, 41, 48, 6, 13, 20: the wrap past 49 breaks the ascending order,
            // hence the sort below.
            p.Apuestas[b][q] = static_cast<std::int16_t>((b * 3 + q * 7) % 49 + 1);
        }
        // Sorts just the six numbers in use, giving 6, 13, 20, 34, 41, 48 for the last bet.
        // Sorting the whole row would mix in whatever slots follow them.
        std::sort(p.Apuestas[b].begin(), p.Apuestas[b].begin() + 6);
    }
    p.Dia1 = kToday;
    return p;
}

// Writes one file while a folder is being prepared, through a temporary name beside it ending in
// ".w". The assertion returns from this helper alone, so a failure marks the test as failed but
// the caller's preparation carries on.
void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    ASSERT_TRUE(storage::replaceFileAtomically(path, path.string() + ".w", bytes));
}

// Shared by the scrutiny that gets killed and the one its check runs afterwards. Both must ask for
// the same draws, or the final counters could not match the reference.
scrutiny::ScrutinyOptions scrutinyOptions()
{
    scrutiny::ScrutinyOptions options;
    options.count = 30;
    options.selectorIndex = 0;
    return options;
}

// The usual starting point: the newest 300 real draws and five peñas built from draws among the
// newest 40, so that a scrutiny finds prizes to count.
void standardFolder(const fs::path& folder)
{
    writeFile(folder / storage::DrawArchive::kFileName, kt::encodeArchive(newestReal(300)));
    writeFile(folder / storage::PenaFile::kFileName, storage::encodePenas(winningPenas()));
}

} // namespace

// Each entry gives a name, the preparation, the rewrite and an optional check after the kill,
// where nullptr means the file comparison is enough. The functions run after this one has
// returned, so their lambdas must hold by value whatever they use. The random series picks entries
// by index, so adding or moving one changes which trials a given seed produces.
std::vector<Rewrite> rewrites()
{
    std::vector<Rewrite> all;
    all.push_back({"peña deletion", standardFolder,
                   [](const fs::path& folder) {
                       // The rewrites open their own objects on the folder because they run in a
                       // child process. Their results are dropped: a rewrite that silently did
                       // nothing shows up in the reference run, where the snapshots before and
                       // after would be equal.
                       storage::PenaFile penas(folder);
                       (void)penas.open();
                       (void)penas.deletePena(2);
                   },
                   nullptr});
    all.push_back({"draw deletion", standardFolder,
                   [](const fs::path& folder) {
                       storage::DrawArchive archive(folder);
                       (void)archive.open();
                       std::vector<stats::DrawListRow> rows(1);
                       // Must fall within the 300 draws of the standard folder. The 0 passed below
                       // is the index of this row in the list, not a position in the archive.
                       rows[0].position = 120;
                       (void)results::deleteOneDraw(archive, rows, 0);
                   },
                   nullptr});
    all.push_back({"deletion of all draws with the counter reset", standardFolder,
                   [](const fs::path& folder) {
                       storage::DrawArchive archive(folder);
                       storage::PenaFile penas(folder);
                       (void)archive.open();
                       (void)penas.open();
                       // The counters are reset only if the deletion says to carry on. A kill
                       // between the two steps leaves the new archive beside the old peña file,
                       // which the comparison accepts because it judges each file separately.
                       if (results::deleteAllDraws(archive).carryOn) {
                           (void)results::resetPenas(penas, kToday);
                       }
                   },
                   nullptr});
    all.push_back({"import",
                   [](const fs::path& folder) {
                       standardFolder(folder);
                       fs::create_directory(folder / "elegido");
                       // The chosen file has the same name as the program's own archive, so it
                       // lives in a subfolder. Its 2000 draws replace a starting archive of 300,
                       // which makes the old and the new contents plainly different.
                       writeFile(folder / "elegido" / storage::DrawArchive::kFileName,
                                 kt::encodeArchive(newestReal(2000)));
                   },
                   [](const fs::path& folder) {
                       storage::DrawArchive archive(folder);
                       (void)archive.open();
                       (void)results::importDrawFile(archive, folder / "elegido" /
                                                                  storage::DrawArchive::kFileName);
                   },
                   nullptr});
    all.push_back({"legacy conversion",
                   [](const fs::path& folder) {
                       std::vector<std::uint8_t> legacy;
                       // Varies the records so that the conversion meets different play days, bet
                       // counts and names; the encoded records are simply laid end to end to form
                       // the file. This folder has no draw archive.
                       for (int i = 0; i < 6; ++i) {
                           storage::LegacyPenaRecord p;
                           p.Nombre = "Antigua " + std::to_string(i);
                           p.Diasajugar = i % 2 == 0 ? "Todos" : "Miércoles";
                           p.NumApuestas = i == 3 ? 102 : 2;
                           p.Apuestas[0] = {1, 2, 3, 4, 5, 6, 7, 8};
                           p.Apuestas[1] = {11, 12, 13, 14, 15, 16};
                           p.Dia1 = 45000;
                           const auto bytes = storage::encodeLegacyPena(p);
                           legacy.insert(legacy.end(), bytes.begin(), bytes.end());
                       }
                       writeFile(folder / storage::PenaFile::kFileName, legacy);
                   },
                   [](const fs::path& folder) {
                       const domain::FixedClock clock(kToday);
                       session::Session s(folder, clock);
                       s.openDataFiles();
                       // The session learns the format of the peña file while opening the data
                       // files, so the question must come after openDataFiles.
                       if (s.penaFileIsLegacy()) {
                           (void)s.convertLegacyPenas();
                       }
                   },
                   nullptr});
    all.push_back({"scrutiny counter write", standardFolder,
                   [](const fs::path& folder) {
                       storage::DrawArchive archive(folder);
                       storage::PenaFile penas(folder);
                       (void)archive.open();
                       (void)penas.open();
                       (void)scrutiny::escruta(archive, penas, scrutinyOptions());
                   },
                   [](const fs::path& folder, const Files& after) {
                       // The next run of the scrutiny counts what the killed one did not, once.
                       storage::DrawArchive archive(folder);
                       // Repeats the whole scrutiny on what the kill left. If the counters had not
                       // been written, this run adds the draws; if they had, it must add nothing.
                       // Either way the file has to end up equal to the reference.
                       storage::PenaFile penas(folder);
                       (void)archive.open();
                       (void)penas.open();
                       (void)scrutiny::escruta(archive, penas, scrutinyOptions());
                       // Lets go of the file before its bytes are read back for the comparison.
                       penas.close();
                       std::vector<std::uint8_t> now;
                       (void)storage::readWholeFile(folder / storage::PenaFile::kFileName, now);
                       EXPECT_EQ(now, after.at(storage::PenaFile::kFileName))
                           << "a draw counted twice or not at all";
                   }});
    all.push_back({"peña creation", standardFolder,
                   [](const fs::path& folder) {
                       storage::PenaFile penas(folder);
                       (void)penas.open();
                       int recordNumber = 0;
                       (void)creation::appendPena(penas, newPena(), recordNumber);
                   },
                   nullptr});
    all.push_back({"peña editing", standardFolder,
                   [](const fs::path& folder) {
                       storage::PenaFile penas(folder);
                       (void)penas.open();
                       (void)creation::replacePena(penas, newPena(), 3);
                   },
                   nullptr});
    all.push_back({"settings write",
                   [](const fs::path& folder) {
                       standardFolder(folder);
                       storage::SettingsRecord settings;
                       settings.pricePerBet = 0.5F;
                       settings.statsMonths = 24;
                       settings.webAddress = "www.kalibet.example";
                       writeFile(folder / storage::SettingsFile::kFileName,
                                 storage::encodeSettings(settings));
                   },
                   [](const fs::path& folder) {
                       storage::SettingsFile file(folder);
                       storage::SettingsRecord settings =
                           file.load("www.kalibet.example", "antiguo.example");
                       // Every value differs from the one prepared above, so the old and new files
                       // cannot be equal and a mixture of the two would match neither.
                       settings.pricePerBet = 1.25F;
                       settings.statsMonths = 36;
                       settings.webAddress = "nuevo.kalibet.example/sitio";
                       (void)file.write(settings);
                   },
                   nullptr});
    all.push_back(
        {"draw import from a CSV file",
         [](const fs::path& folder) {
             writeFile(folder / storage::DrawArchive::kFileName,
                       kt::encodeArchive(newestReal(300)));
             writeFile(folder / storage::PenaFile::kFileName, storage::encodePenas(winningPenas()));
             // The CSV holds the newest 400 draws and the archive the newest 300, so 300 are
             // already known and the 100 to add are all older than the archive's first draw.
             const std::vector<storage::DrawRecord> csvDraws = newestReal(400);
             const std::string csv = results::writeDrawsCsv(csvDraws);
             writeFile(folder / "sorteos.csv", std::vector<std::uint8_t>(csv.begin(), csv.end()));
         },
         [](const fs::path& folder) {
             storage::DrawArchive archive(folder);
             (void)archive.open();
             (void)results::importDrawsCsvFile(archive, folder / "sorteos.csv", kToday);
         },
         nullptr});
    all.push_back(
        {"merge of the new draws of an update",
         [](const fs::path& folder) {
             const auto older = newestReal(300);
             // Leaves out the newest 20 of the 300 draws. The answer below carries the newest 30,
             // so the merge meets 10 draws it already has and 20 that are new.
             writeFile(folder / storage::DrawArchive::kFileName,
                       kt::encodeArchive({older.begin(), older.end() - 20}));
             writeFile(folder / storage::PenaFile::kFileName, storage::encodePenas(winningPenas()));
         },
         [](const fs::path& folder) {
             storage::DrawArchive archive(folder);
             (void)archive.open();
             const std::string answer = kt::serviceAnswer(kt::newestFirst(newestReal(30)));
             (void)results::mergeResults(archive, results::downloadCopyContent(answer), 2025);
         },
         nullptr});
    all.push_back(
        {"prize amounts of an update",
         [](const fs::path& folder) {
             standardFolder(folder);
             // Amounts already held for older draws, rewritten with the answer's.
             money::PrizeAmountsFile file(folder);
             std::vector<money::DatedAmounts> held;
             // The 30 draws of the answer are among these 200, so the update changes amounts
             // already held rather than only adding dates. That is why the check below can demand
             // at least 200 whatever the moment of the kill.
             for (const storage::DrawRecord& d : newestReal(200)) {
                 held.push_back({d.drawDate, money::PrizeAmounts{{0, 1000, 500, 300, 400}}});
             }
             ASSERT_TRUE(file.merge(held));
         },
         [](const fs::path& folder) {
             storage::DrawArchive archive(folder);
             (void)archive.open();
             money::PrizeAmountsFile file(folder);
             (void)file.load();
             const std::string answer = kt::serviceAnswer(kt::newestFirst(newestReal(30)));
             (void)money::keepAnswerAmounts(file, archive.draws(), answer, 0);
         },
         [](const fs::path& folder, const Files&) {
             // Whatever the kill left, the next start reads the file whole: never set aside.
             money::PrizeAmountsFile file(folder);
             EXPECT_FALSE(file.load().setAside);
             EXPECT_GE(file.size(), 200u);
         }});
    all.push_back(
        {"prize amounts with a damaged line",
         [](const fs::path& folder) {
             standardFolder(folder);
             std::vector<money::DatedAmounts> held;
             for (const storage::DrawRecord& d : newestReal(200)) {
                 held.push_back({d.drawDate, money::PrizeAmounts{{0, 1000, 500, 300, 400}}});
             }
             money::AmountsByDate byDate;
             for (const money::DatedAmounts& a : held) {
                 byDate[a.date] = a.amounts;
             }
             // Appends one line that lacks fields to 200 good ones. The map above is keyed by
             // date, and the check's count of 200 relies on each draw having its own.
             const std::string text = money::writeAmountsCsv(byDate) + "09/08/2025;1;2;3\n";
             writeFile(folder / money::PrizeAmountsFile::kFileName,
                       std::vector<std::uint8_t>(text.begin(), text.end()));
         },
         [](const fs::path& folder) {
             // Loading is itself the rewrite here: meeting the damaged line makes it write to the
             // folder, and those writes are where the kills land.
             money::PrizeAmountsFile file(folder);
             (void)file.load();
         },
         [](const fs::path& folder, const Files&) {
             // Whatever the kill left, the amounts read are all there at the next start.
             money::PrizeAmountsFile file(folder);
             (void)file.load();
             EXPECT_EQ(file.size(), 200u);
         }});
    // The history of the peñas and the price: an editing session, a deletion and a price change,
    // each one SQLite transaction. The next start opens the history (SQLite rolls back what a
    // killed transaction left) before the files are compared.
    const auto historyFolder = [](const fs::path& folder) {
        standardFolder(folder);
        money::MoneyHistory history(folder);
        ASSERT_TRUE(history.open());
        // Dates the first versions 30 days back, leaving room for the later changes: the edit at
        // 10 days back, the price at 5, and the check's own sync at today. Times must keep moving
        // forward in that order.
        ASSERT_TRUE(history.sync(winningPenas(), kToday - 30 + 0.5));
    };
    const auto historyWhole = [](const fs::path& folder, const Files&) {
        // The history opens and follows the peñas: every one with its versions.
        money::MoneyHistory history(folder);
        ASSERT_TRUE(history.open());
        std::vector<money::PenaTimeline> t;
        // Syncs the original peñas again, whether the kill came before or after the change, and
        // asks for the timelines. This writes to the history, so it may run only after the files
        // have been compared.
        ASSERT_TRUE(history.sync(winningPenas(), kToday + 0.5, &t));
        for (const money::PenaTimeline& one : t) {
            EXPECT_FALSE(one.versions.empty());
        }
    };
    all.push_back({"history of an editing session", historyFolder,
                   [](const fs::path& folder) {
                       money::MoneyHistory history(folder);
                       (void)history.open();
                       std::vector<storage::PenaRecord> penas = winningPenas();
                       // Changes a bet of one peña and the play days of another, then passes both
                       // to a single sync, so a kill must leave both changes or neither.
                       penas[2].Apuestas[1] = {1, 2, 3, 4, 5, 6};
                       penas[3].Diasajugar = "Lunes";
                       (void)history.sync(penas, kToday - 10 + 0.5);
                   },
                   historyWhole});
    // The entry's braces stop at the check, so the flag is set on the last entry afterwards. It
    // must stay directly behind its own push_back, or it would mark another rewrite.
    all.back().throughSqlite = true;
    all.push_back({"history of a deletion", historyFolder,
                   [](const fs::path& folder) {
                       money::MoneyHistory history(folder);
                       (void)history.open();
                       (void)history.removePena(2);
                   },
                   historyWhole});
    all.back().throughSqlite = true;
    all.push_back({"history of a price change", historyFolder,
                   [](const fs::path& folder) {
                       money::MoneyHistory history(folder);
                       (void)history.open();
                       (void)history.recordPrice(100, 50, kToday - 5 + 0.5);
                   },
                   historyWhole});
    all.back().throughSqlite = true;
    // The members kept beside the history: an import of several members and a payment, each
    // one SQLite transaction. After any kill the next start finds the members before or after
    // the change, never some of them.
    const auto membersFolder = [historyFolder](const fs::path& folder) {
        historyFolder(folder);
        money::MoneyHistory history(folder);
        ASSERT_TRUE(history.open());
        members::MemberBook book(history);
        members::Member ana;
        ana.name = "Ana";
        ana.joined = kToday - 30;
        ASSERT_TRUE(book.addMember(1, ana));
    };
    // Reads back the member names and the number of payments of peña 1. It uses EXPECT rather than
    // ASSERT because the ASSERT macros return without a value and so do not compile in a function
    // that returns one.
    const auto memberNames = [](const fs::path& folder) {
        money::MoneyHistory history(folder);
        EXPECT_TRUE(history.open());
        members::MemberBook book(history);
        members::PenaMembers read;
        const members::Outcome o = book.load(1, read);
        EXPECT_TRUE(o && o.setAsideAs.empty()) << o.error;
        std::vector<std::string> names;
        for (const members::Member& m : read.members) {
            names.push_back(m.name);
        }
        return std::make_pair(names, read.payments.size());
    };
    all.push_back({"members import", membersFolder,
                   [](const fs::path& folder) {
                       money::MoneyHistory history(folder);
                       (void)history.open();
                       members::MemberBook book(history);
                       std::vector<std::pair<int, members::Member>> adds;
                       for (const char* name : {"Blas", "Carmen", "Dani"}) {
                           members::Member m;
                           m.name = name;
                           m.shares = 2;
                           m.joined = kToday - 10;
                           adds.emplace_back(1, m);
                       }
                       (void)book.addMembers(adds);
                   },
                   [memberNames](const fs::path& folder, const Files&) {
                       const auto [names, payments] = memberNames(folder);
                       // Accepts Ana alone or all four names, in that order. A list such as Ana
                       // and Blas would mean that the import was stored in part.
                       EXPECT_TRUE(names == std::vector<std::string>{"Ana"} ||
                                   names ==
                                       (std::vector<std::string>{"Ana", "Blas", "Carmen", "Dani"}))
                           << names.size() << " members";
                   }});
    all.back().throughSqlite = true;
    all.push_back({"member payment", membersFolder,
                   [](const fs::path& folder) {
                       money::MoneyHistory history(folder);
                       (void)history.open();
                       members::MemberBook book(history);
                       members::PenaMembers read;
                       (void)book.load(1, read);
                       members::Payment p;
                       // The member's id is read back from the book instead of assumed; the
                       // preparation added Ana, so she is the first member.
                       p.memberId = read.members.empty() ? 0 : read.members[0].id;
                       p.date = kToday;
                       p.cents = 1250;
                       (void)book.addPayment(1, p);
                   },
                   [memberNames](const fs::path& folder, const Files&) {
                       const auto [names, payments] = memberNames(folder);
                       EXPECT_EQ(names, std::vector<std::string>{"Ana"});
                       // Zero payments if the kill came before the commit, one if after.
                       EXPECT_LE(payments, 1u);
                   }});
    all.back().throughSqlite = true;
    return all;
}

// Plays the part of the start-up that matters after a crash: removing leftover temporary files and
// letting SQLite recover the history. Both must happen before the snapshot, or leftovers would
// count as differences.
void nextStartUp(const fs::path& folder)
{
    const domain::FixedClock clock(kToday);
    session::Session s(folder, clock);
    s.deleteLeftoverTemp();
    // Opens the history only where one exists. Opening it in a folder without one could create a
    // file that belongs to neither snapshot.
    if (fs::exists(folder / money::MoneyHistory::kFileName)) {
        money::MoneyHistory history(folder);
        EXPECT_TRUE(history.open());
    }
}

// Judges each file on its own, so one file may be new while another is still old. The rewrite's
// check comes last because it may write to the folder.
void checkAfterKill(const Rewrite& rewrite, const Reference& ref, const fs::path& folder,
                    const std::string& trial)
{
    nextStartUp(folder);
    const Files now = snapshot(folder);
    for (const auto& [name, bytes] : now) {
        const auto old = ref.before.find(name);
        const auto fresh = ref.after.find(name);
        // A file in neither snapshot is reported as left over; one that is known but has other
        // bytes is reported as damaged.
        const bool isOld = old != ref.before.end() && old->second == bytes;
        const bool isNew = fresh != ref.after.end() && fresh->second == bytes;
        EXPECT_TRUE(isOld || isNew) << trial << ": " << name
                                    << (old == ref.before.end() && fresh == ref.after.end()
                                            ? " is left over"
                                            : " is neither the old file nor the new one");
    }
    // The loop above sees only files that still exist, so missing ones are looked for here. A file
    // that only the rewrite creates may be absent, since the kill can come before its creation.
    for (const auto& [name, bytes] : ref.before) {
        // A file may only vanish when the rewrite removes it.
        if (!now.contains(name)) {
            EXPECT_FALSE(ref.after.contains(name)) << trial << ": " << name << " is lost";
        }
    }
    if (rewrite.recheck) {
        rewrite.recheck(folder, ref.after);
    }
}

// Builds the label shown with a failure, for example "import, killed halfway through call 3".
// Calls are counted from 0.
std::string trialName(const Rewrite& rewrite, long killAt, bool halfway)
{
    return std::string(rewrite.name) + ", killed " + (halfway ? "halfway through" : "before") +
           " call " + std::to_string(killAt);
}

} // namespace kalibet::testing::crash
