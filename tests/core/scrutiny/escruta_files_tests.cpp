#include "childprocess.h"
#include "realdraws.h"
#include "scrutiny/escruta.h"
#include "scrutinyfixture.h"
#include "session/messages.h"
#include "storage/drawarchive.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using namespace kalibet::scrutiny;
using namespace kalibet::testing::scrutiny;
using kt::TempDir;
using storage::DrawRecord;
using storage::PenaRecord;

namespace {

constexpr std::size_t kRecord = PenaRecord::kSize;
constexpr std::size_t kPremios = 8264;
constexpr std::size_t kDia2 = 8299;

/// The real archive and three peñas: two simple ones that win now and then, one multiple.
struct Data
{
    std::vector<DrawRecord> draws;
    std::vector<std::uint8_t> penaBytes;
};

Data makeData()
{
    Data d;
    d.draws = realDraws();
    std::vector<std::array<int, 6>> bets;
    for (int b = 0; b < 205; ++b) {
        bets.push_back({b % 49 + 1, (b + 7) % 49 + 1, (b + 14) % 49 + 1, (b + 21) % 49 + 1,
                        (b + 28) % 49 + 1, (b + 35) % 49 + 1});
    }
    d.penaBytes = storage::encodePenas(
        std::vector{simplePena("Uno", bets), simplePena("Dos", {{3, 11, 20, 27, 38, 45}}, "Martes"),
                    multiplePena("Tres", 504, {2, 9, 13, 18, 24, 31, 36, 42, 47})});
    return d;
}

ScrutinyResult runIn(const std::filesystem::path& folder, int count, bool soloPremio = false)
{
    storage::DrawArchive archive(folder);
    (void)archive.open();
    storage::PenaFile penas(folder);
    (void)penas.open();
    ScrutinyOptions o;
    o.count = count;
    o.soloPremio = soloPremio;
    return escruta(archive, penas, o);
}

void prepare(const TempDir& dir, const Data& data)
{
    dir.write("kalinume.dat", kt::encodeArchive(data.draws));
    dir.write("kaliapu.dat", data.penaBytes);
}

bool outsideCounters(std::size_t offset)
{
    const std::size_t inRecord = offset % kRecord;
    return !(inRecord >= kPremios && inRecord < kPremios + 10) &&
           !(inRecord >= kDia2 && inRecord < kDia2 + 8);
}

} // namespace

// The run stores the counters and Dia2 of the peñas it changed, and nothing else: every other
// byte of the file, stray bytes after the last record included, stays as it was.
TEST(EscrutaFiles, StoresOnlyCountersAndDia2)
{
    TempDir dir;
    Data data = makeData();
    // A creation date with a time of day and a few stray bytes: kept byte for byte.
    const double dia1 = 1.5;
    std::memcpy(data.penaBytes.data() + 8291, &dia1, 8);
    data.penaBytes.insert(data.penaBytes.end(), {1, 2, 3, 4, 5});
    prepare(dir, data);

    const ScrutinyResult r = runIn(dir.path(), 400);
    EXPECT_TRUE(r.saved.ok());
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(r.updatedPenas, (std::vector<int>{1, 2, 3}));

    const std::vector<std::uint8_t> after = dir.read("kaliapu.dat");
    ASSERT_EQ(after.size(), data.penaBytes.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (outsideCounters(i) || i >= 3 * kRecord) {
            ASSERT_EQ(after[i], data.penaBytes[i]) << "byte " << i;
        } else {
            changed += after[i] != data.penaBytes[i] ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0U);
    EXPECT_FALSE(dir.exists("kaliapu.tmp"));

    // What was stored is what the run counted, read back through the peña file.
    storage::PenaFile file(dir.path());
    ASSERT_TRUE(file.open().ok());
    const std::vector<PenaRecord> stored = file.readAll();
    ASSERT_EQ(stored.size(), 3U);
    for (const PenaRecord& p : stored) {
        EXPECT_EQ(p.Dia2, data.draws.back().drawDate);
    }
    EXPECT_GT(stored[0].Premios[3], 0);

    // The same draws again: nothing to store, the file is not touched.
    const ScrutinyResult again = runIn(dir.path(), 400);
    EXPECT_TRUE(again.updatedPenas.empty());
    EXPECT_EQ(dir.read("kaliapu.dat"), after);
}

// The open peña file follows the replaced file, so later reads and writes reach the new one.
TEST(EscrutaFiles, PenaFileStaysUsable)
{
    TempDir dir;
    const Data data = makeData();
    prepare(dir, data);
    storage::DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open().ok());
    storage::PenaFile penas(dir.path());
    ASSERT_TRUE(penas.open().ok());
    ScrutinyOptions o;
    o.count = 30;
    const ScrutinyResult r = escruta(archive, penas, o);
    ASSERT_TRUE(r.saved.ok());
    EXPECT_EQ(penas.read(2)->Dia2, data.draws.back().drawDate);
    PenaRecord extra = *penas.read(2);
    extra.Nombre = "Cuatro";
    ASSERT_TRUE(penas.write(extra, 4).ok());
    EXPECT_EQ(dir.read("kaliapu.dat").size(), 4 * kRecord);
}

// Killed while it writes the new file (the file-size limit stops the write half-way): the peña
// file is as before the run, and the next run counts every draw exactly once.
TEST(EscrutaFiles, RunStoppedWhileWritingLeavesTheFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    const Data data = makeData();
    TempDir reference;
    prepare(reference, data);
    runIn(reference.path(), 2000);
    const std::vector<std::uint8_t> counted = reference.read("kaliapu.dat");
    ASSERT_NE(counted, data.penaBytes);

    for (const bool ignoreSignal : {false, true}) {
        SCOPED_TRACE(ignoreSignal ? "write refused" : "killed");
        TempDir dir;
        prepare(dir, data);
        const auto child = kt::runInChild(
            [&] {
                const ScrutinyResult r = runIn(dir.path(), 2000);
                const bool reported = !r.saved.ok() && r.messages.size() == 1 &&
                                      r.messages[0].title == "Error de escritura";
                return reported ? 7 : 1;
            },
            {.fileSizeLimit = static_cast<off_t>(kRecord + kRecord / 2),
             .ignoreFileSizeSignal = ignoreSignal,
             .dropPrivileges = false});
        if (ignoreSignal) {
            EXPECT_TRUE(child.exited && child.exitCode == 7) << "the failed save is reported";
        } else {
            EXPECT_TRUE(child.signalled);
            EXPECT_EQ(child.signal, SIGXFSZ);
        }
        EXPECT_EQ(dir.read("kaliapu.dat"), data.penaBytes);

        // Start-up clears a leftover kaliapu.tmp; the next run counts as if nothing had happened.
        std::filesystem::remove(dir / "kaliapu.tmp");
        runIn(dir.path(), 2000);
        EXPECT_EQ(dir.read("kaliapu.dat"), counted);
        runIn(dir.path(), 2000);
        EXPECT_EQ(dir.read("kaliapu.dat"), counted);
    }
#endif
}

// Killed at any moment of the run: the file holds either none of the run's changes or all of
// them, never counters without their Dia2.
TEST(EscrutaFiles, KilledAtAnyMomentCountsNothingTwice)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    const Data data = makeData();
    TempDir reference;
    prepare(reference, data);
    const auto start = std::chrono::steady_clock::now();
    runIn(reference.path(), 8000);
    const auto took = std::chrono::steady_clock::now() - start;
    const std::vector<std::uint8_t> counted = reference.read("kaliapu.dat");

    constexpr int kTries = 12;
    int before = 0;
    int afterRun = 0;
    for (int i = 0; i < kTries; ++i) {
        TempDir dir;
        prepare(dir, data);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            runIn(dir.path(), 8000);
            ::_exit(0);
        }
        // Spread the kills over the run, the last ones after its end.
        std::this_thread::sleep_for(took * 3 * (i + 1) / kTries);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::vector<std::uint8_t> now = dir.read("kaliapu.dat");
        if (now == data.penaBytes) {
            ++before;
        } else {
            ASSERT_EQ(now, counted) << "try " << i;
            ++afterRun;
        }
        std::filesystem::remove(dir / "kaliapu.tmp");
        runIn(dir.path(), 8000);
        EXPECT_EQ(dir.read("kaliapu.dat"), counted) << "try " << i;
    }
    EXPECT_EQ(before + afterRun, kTries);
#endif
}

// A folder the program may not write: the run still shows its lists, nothing changes on disk, and
// the UI gets the "Error de permiso" message.
TEST(EscrutaFiles, ReadOnlyFolderReportsPermission)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    const Data data = makeData();
    prepare(dir, data);
    ::chmod(dir.path().c_str(), 0555);
    ::chmod((dir / "kaliapu.dat").c_str(), 0444);
    const auto child = kt::runInChild(
        [&] {
            const ScrutinyResult r = runIn(dir.path(), 50);
            const bool ok = r.simple.rowCount() > 0 && !r.updatedPenas.empty() &&
                            r.saved.error == storage::IoError::PermissionDenied &&
                            r.messages == std::vector<kalibet::session::Message>{
                                              kalibet::session::permissionMessage()};
            return ok ? 0 : 1;
        },
        {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
    ASSERT_TRUE(child.exited);
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(dir.read("kaliapu.dat"), data.penaBytes);
#endif
}

// escruta2 alone on the files (after a peña deletion) stores its own changes the same way.
TEST(EscrutaFiles, Escruta2Alone)
{
    TempDir dir;
    const Data data = makeData();
    prepare(dir, data);
    storage::DrawArchive archive(dir.path());
    ASSERT_TRUE(archive.open().ok());
    storage::PenaFile penas(dir.path());
    ASSERT_TRUE(penas.open().ok());
    ScrutinyOptions o;
    o.count = 1;
    const ScrutinyResult r = escruta2(archive, penas, o);
    EXPECT_FALSE(r.simpleRan);
    EXPECT_EQ(r.updatedPenas, std::vector<int>{3});
    EXPECT_EQ(penas.read(3)->Dia2, data.draws.back().drawDate);
    EXPECT_EQ(penas.read(1)->Dia2, 0);
    EXPECT_EQ(r.multiple.blockCount(), 1U);
}
