#include "answers.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "results/drawcommands.h"
#include "resultsfixtures.h"
#include "stats/selectdraws.h"
#include "storage/drawarchive.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace results = kalibet::results;
namespace session = kalibet::session;
namespace stats = kalibet::stats;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using storage::DrawRecord;

namespace {

std::vector<DrawRecord> daily(domain::DayCount first, int count)
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < count; ++i) {
        const domain::CivilDate d = domain::civilFromDayCount(first + i);
        draws.push_back(kt::sampleDraw(d.year, d.month, d.day, i));
    }
    return draws;
}

const session::Message kRejected{
    "Fichero de sorteos no válido. Compruebe que el archivo KALINUME.DAT sea para Kalibet.",
    "¡Vaya hombre!", session::Icon::Warning};

} // namespace

TEST(ImportDrawFile, TheLastRecordDecides)
{
    const domain::DayCount jan = domain::dayCountFromCivil(2025, 1, 1);
    DrawRecord garbage;
    garbage.numbers = {-5, 300, 0, 0, 99, 1, 2, 3};
    garbage.drawDate = 0;
    struct Case
    {
        const char* name;
        std::vector<DrawRecord> candidate;
        bool accepted;
    };
    DrawRecord dated0 = kt::sampleDraw(2025, 1, 5);
    dated0.drawDate = 0;
    DrawRecord dated1 = dated0;
    dated1.drawDate = 1;
    for (const Case& c :
         {Case{"last dated 0", {kt::sampleDraw(2025, 1, 4), dated0}, false},
          Case{"last dated 1", {kt::sampleDraw(2025, 1, 4), dated1}, false},
          Case{"empty", {}, false},
          Case{"garbage then a good last", {garbage, garbage, daily(jan, 1)[0]}, true}}) {
        kt::ArchiveFolder f(daily(jan - 30, 3));
        const auto before = f.dir.read(storage::DrawArchive::kFileName);
        f.dir.write("candidate.dat", kt::encodeArchive(c.candidate));
        const results::CommandOutcome out =
            results::importDrawFile(f.archive, f.dir / "candidate.dat");
        if (!c.accepted) {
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
        EXPECT_EQ(f.dir.read("kalinume.bak"), before) << "the old archive is kept";
        EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), kt::encodeArchive(c.candidate));
        EXPECT_EQ(f.archive.drawCount(), 3U) << "reopened and counted";
    }
}

TEST(ImportDrawFile, AFailedReplacementIsNeverReportedAsSuccess)
{
    kt::ArchiveFolder f(daily(domain::dayCountFromCivil(2025, 1, 1), 3));
    const auto before = f.dir.read(storage::DrawArchive::kFileName);
    f.dir.write("candidate.dat",
                kt::encodeArchive(daily(domain::dayCountFromCivil(2025, 2, 1), 2)));
    // A folder where the backup must go makes the replacement fail.
    std::filesystem::create_directories(f.dir / "kalinume.bak" / "inside");
    const results::CommandOutcome out = results::importDrawFile(f.archive, f.dir / "candidate.dat");
    ASSERT_EQ(out.messages.size(), 1U);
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
    EXPECT_EQ(results::shopAddress("www.kalibet.example" + std::string(41, ' ')),
              "http://www.kalibet.example/tienda");
}

TEST(DeleteDraws, ARowClickOffersDeletionOnlyAfterDeleteAllWasUsed)
{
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
    EXPECT_TRUE(f.dir.read(storage::DrawArchive::kFileName).empty());
}

TEST(DeleteDraws, ResetPenas)
{
    kt::TempDir dir;
    storage::PenaFile penas(dir.path());
    ASSERT_TRUE(penas.open());
    for (int i = 0; i < 2; ++i) {
        storage::PenaRecord p;
        p.Nombre = "Peña " + std::to_string(i);
        p.Diasajugar = "Lunes";
        p.NumApuestas = 1;
        p.Apuestas[0][0] = 7;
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
    stats::WeekdayFilter mondays{};
    mondays[1] = true;
    stats::DrawSelection listing = stats::selectDraws(f.archive.draws(), 0, mondays);
    ASSERT_EQ(listing.rows.size(), 4U); // 6, 13, 20 and 27 January
    const int deleted = listing.rows[1].position;
    EXPECT_EQ(draws[static_cast<std::size_t>(deleted - 1)].drawDate,
              domain::dayCountFromCivil(2025, 1, 20));
    const std::vector<stats::DrawListRow> rowsBefore = listing.rows;

    const results::CommandOutcome out = results::deleteOneDraw(f.archive, listing.rows, 1);
    EXPECT_TRUE(out.carryOn);
    EXPECT_TRUE(out.drawStatus);
    EXPECT_FALSE(out.viewsRefresh) << "the list is not rebuilt";

    std::vector<DrawRecord> expected = draws;
    expected.erase(expected.begin() + (deleted - 1));
    EXPECT_TRUE(std::equal(f.archive.draws().begin(), f.archive.draws().end(), expected.begin(),
                           expected.end()));
    // The rows left still point at their draws.
    ASSERT_EQ(listing.rows.size(), 3U);
    EXPECT_EQ(listing.rows[0].position, rowsBefore[0].position - 1);
    EXPECT_EQ(listing.rows[1], rowsBefore[2]);
    EXPECT_EQ(listing.rows[2], rowsBefore[3]);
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
    stats::DrawSelection listing = stats::selectDraws(f.archive.draws(), 0);
    const auto rowsBefore = listing.rows;
    const results::CommandOutcome one = results::deleteOneDraw(f.archive, listing.rows, 0);
    EXPECT_FALSE(one.carryOn);
    EXPECT_TRUE(one.messages.empty());
    EXPECT_EQ(listing.rows, rowsBefore);
    const results::CommandOutcome all = results::deleteAllDraws(f.archive);
    EXPECT_FALSE(all.carryOn) << "the second question is not asked";
    EXPECT_TRUE(all.messages.empty());
    EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), before);
}
