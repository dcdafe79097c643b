// Every command that writes the user's files, on a data folder that cannot be written (read-only)
// and on a full disk (a file-size limit): a failure reported with a message (the permission one
// where the system refused), every file unchanged byte for byte, no temporary file, no crash.
// Each command runs in a child process: as the unprivileged user "nobody" when the tests run as
// root (root writes anywhere), with RLIMIT_FSIZE for the full disk.
#include "answers.h"
#include "childprocess.h"
#include "creation/penawriter.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "results/downloadcopy.h"
#include "results/drawcommands.h"
#include "results/drawcsv.h"
#include "results/newsmessage.h"
#include "results/resultsparse.h"
#include "scrutiny/escruta.h"
#include "session/session.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;
namespace domain = kalibet::domain;
namespace results = kalibet::results;
namespace scrutiny = kalibet::scrutiny;
namespace session = kalibet::session;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;

namespace {

using Files = kt::FolderFiles;
using kt::snapshot;

const std::vector<storage::DrawRecord>& real()
{
    static const std::vector<storage::DrawRecord> draws = kt::loadRealDraws();
    return draws;
}

const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

/// What a command reported: whether it failed and the messages it gave.
struct Reported
{
    bool failed = false;
    std::vector<session::Message> messages;
};

Reported fromIo(const storage::IoResult& r, const char* what)
{
    Reported out;
    out.failed = !r.ok();
    if (!r.ok()) {
        out.messages.push_back(session::storageFailureMessage(r, what));
    }
    return out;
}

Reported fromOutcome(const results::CommandOutcome& o)
{
    return {!o.carryOn, o.messages};
}

struct Command
{
    const char* name;
    std::function<Reported(session::Session& s, const fs::path& folder)> run;
    /// Needs no room on the disk (overwrites a record in place, or empties a file): a full disk
    /// does not stop it.
    bool needsNoRoom = false;
    /// Ends without a message on a failure other than a refused write (the draw commands keep
    /// the classic program's behaviour; the list on screen still shows what was not deleted).
    bool silentOnOtherFailures = false;
};

std::vector<Command> commands()
{
    return {
        {"peña deletion",
         [](session::Session& s, const fs::path&) {
             return fromIo(s.penas().deletePena(1), "borrar la peña");
         }},
        {"draw deletion",
         [](session::Session& s, const fs::path&) {
             std::vector<kalibet::stats::DrawListRow> rows(1);
             rows[0].position = 5;
             return fromOutcome(results::deleteOneDraw(s.archive(), rows, 0));
         },
         false, true},
        {"deletion of all draws",
         [](session::Session& s, const fs::path&) {
             return fromOutcome(results::deleteAllDraws(s.archive()));
         },
         true, true},
        {"counter reset",
         [](session::Session& s, const fs::path&) {
             return fromOutcome(results::resetPenas(s.penas(), kToday));
         },
         false, true},
        {"import",
         [](session::Session& s, const fs::path& folder) {
             const results::CommandOutcome o = results::importDrawFile(
                 s.archive(), folder.parent_path() / "elegido" / storage::DrawArchive::kFileName);
             // Success is the only message with this title.
             const bool ok = !o.messages.empty() && o.messages[0].title == "Todos los sorteos";
             return Reported{!ok, o.messages};
         }},
        {"legacy conversion",
         [](session::Session& s, const fs::path&) {
             return fromIo(s.convertLegacyPenas(), "convertir las peñas");
         }},
        {"scrutiny counter write",
         [](session::Session& s, const fs::path&) {
             scrutiny::ScrutinyOptions options;
             options.count = 30;
             options.selectorIndex = 0;
             const scrutiny::ScrutinyResult r = scrutiny::escruta(s.archive(), s.penas(), options);
             return Reported{!r.saved.ok(), r.messages};
         }},
        {"merge of new draws",
         [](session::Session& s, const fs::path&) {
             const std::string answer = kt::serviceAnswer(kt::newestFirst(
                 std::vector<storage::DrawRecord>(real().end() - 30, real().end())));
             const results::MergeResult r =
                 results::mergeResults(s.archive(), results::downloadCopyContent(answer), 2025);
             return Reported{r.parseFailed, r.messages};
         }},
        {"settings write",
         [](session::Session& s, const fs::path&) {
             s.settings.pricePerBet = 1;
             return fromIo(s.settingsFile().write(s.settings), "guardar la configuración");
         }},
        {"peña creation",
         [](session::Session& s, const fs::path&) {
             storage::PenaRecord p;
             p.Nombre = "NUEVA";
             p.Diasajugar = "Todos";
             p.NumApuestas = 1;
             p.Apuestas[0] = {1, 2, 3, 4, 5, 6};
             p.Dia1 = kToday;
             int recordNumber = 0;
             return fromIo(kalibet::creation::appendPena(s.penas(), p, recordNumber),
                           "grabar la peña");
         }},
        {"peña editing",
         [](session::Session& s, const fs::path&) {
             storage::PenaRecord p = *s.penas().read(2);
             p.Apuestas[0] = {7, 8, 9, 10, 11, 12};
             return fromIo(kalibet::creation::replacePena(s.penas(), p, 2), "grabar la peña");
         }},
        {"draw import from a CSV file",
         [](session::Session& s, const fs::path& folder) {
             const results::CsvImportSummary r = results::importDrawsCsvFile(
                 s.archive(), folder.parent_path() / "elegido" / "sorteos.csv", kToday);
             Reported out;
             out.failed = !r.ok;
             out.messages.push_back(results::summaryMessage(r));
             return out;
         }},
    };
}

/// A data folder with real draws (the newest three missing), peñas that win, settings, and a
/// draw file to import beside it.
void fill(const kt::TempDir& dir, bool legacy)
{
    const fs::path folder = dir / "datos";
    fs::create_directory(folder);
    fs::create_directory(dir / "elegido");
    const auto write = [](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    write(folder / storage::DrawArchive::kFileName,
          kt::encodeArchive({real().end() - 300, real().end() - 3}));
    write(dir / "elegido" / storage::DrawArchive::kFileName,
          kt::encodeArchive({real().end() - 1000, real().end()}));
    const std::string csv = results::writeDrawsCsv({real().end() - 10, real().end()});
    write(dir / "elegido" / "sorteos.csv", std::vector<std::uint8_t>(csv.begin(), csv.end()));
    std::vector<std::uint8_t> penas;
    for (int i = 0; i < 4; ++i) {
        const storage::DrawRecord& d = real()[real().size() - 10 - static_cast<std::size_t>(i)];
        if (legacy) {
            storage::LegacyPenaRecord p;
            p.Nombre = "Antigua";
            p.Diasajugar = "Todos";
            p.NumApuestas = 1;
            std::copy_n(d.numbers.begin(), 6, p.Apuestas[0].begin());
            const auto bytes = storage::encodeLegacyPena(p);
            penas.insert(penas.end(), bytes.begin(), bytes.end());
        } else {
            storage::PenaRecord p;
            p.Nombre = "Peña";
            p.Diasajugar = "Todos";
            p.NumApuestas = 1;
            std::copy_n(d.numbers.begin(), 6, p.Apuestas[0].begin());
            p.Dia1 = domain::dayCountFromCivil(2025, 1, 1);
            const auto bytes = storage::encodePena(p);
            penas.insert(penas.end(), bytes.begin(), bytes.end());
        }
    }
    write(folder / storage::PenaFile::kFileName, penas);
    storage::SettingsRecord settings;
    settings.webAddress = "www.kalibet.example";
    settings.pricePerBet = 0.5F;
    settings.statsMonths = 24;
    write(folder / storage::SettingsFile::kFileName, storage::encodeSettings(settings));
    write(folder / session::Session::kDownloadCopyName, {});
}

void makeReadOnly(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        ::chmod(entry.path().c_str(), 0444);
    }
    ::chmod(folder.c_str(), 0555);
}

/// Runs the command in a child as the program would after start-up; the child's exit code says
/// what it reported: 0 a failure with a message, 1 success, 2 a failure without any message.
kt::ChildResult runCommand(const Command& command, const fs::path& folder,
                           const kt::ChildOptions& options)
{
    return kt::runInChild(
        [&] {
            const domain::FixedClock clock(kToday);
            session::Session s(folder, clock);
            s.openDataFiles();
            s.loadSettings();
            const Reported r = command.run(s, folder);
            if (!r.failed) {
                return 1;
            }
            return r.messages.empty() ? 2 : 0;
        },
        options);
}

void expectRefused(const Command& command, const kt::ChildOptions& options, bool readOnly,
                   const char* how)
{
    const bool legacy = std::string(command.name) == "legacy conversion";
    kt::TempDir dir;
    fill(dir, legacy);
    const fs::path folder = dir / "datos";
    // The unprivileged child must reach the folder.
    ::chmod(dir.path().c_str(), 0755);
    if (readOnly) {
        makeReadOnly(folder);
    }
    const Files before = snapshot(folder);
    const kt::ChildResult child = runCommand(command, folder, options);
    ::chmod(folder.c_str(), 0755);
    const std::string what = std::string(command.name) + " " + how;
    ASSERT_TRUE(child.exited) << what << ": the program died (signal " << child.signal << ")";
    const bool silentAllowed = !readOnly && command.silentOnOtherFailures;
    EXPECT_TRUE(child.exitCode == 0 || (silentAllowed && child.exitCode == 2))
        << what
        << (child.exitCode == 1   ? ": reported as done"
            : child.exitCode == 2 ? ": failed without a word"
                                  : ": the child could not start");
    EXPECT_EQ(snapshot(folder), before) << what << ": the files changed";
}

} // namespace

TEST(DiskFaults, AReadOnlyDataFolder)
{
    kt::ChildOptions options;
    options.dropPrivileges = true;
    for (const Command& command : commands()) {
        expectRefused(command, options, true, "in a read-only folder");
    }
}

TEST(DiskFaults, AFullDisk)
{
    // Room for nothing new: every write past the first bytes of a file fails with EFBIG.
    kt::ChildOptions options;
    options.fileSizeLimit = 16;
    options.ignoreFileSizeSignal = true;
    for (const Command& command : commands()) {
        if (!command.needsNoRoom) {
            expectRefused(command, options, false, "on a full disk");
        }
    }
}
