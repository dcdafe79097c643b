#include "answers.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "results/onlineupdate.h"
#include "results/requestaddress.h"
#include "results/resultsparse.h"
#include "resultsfixtures.h"
#include "session/session.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
namespace results = kalibet::results;
namespace session = kalibet::session;
namespace kt = kalibet::testing;
using kt::FakeHttp;
using kt::sampleDraw;

namespace {

// A data folder with an archive and the run's session.
struct Fixture
{
    kt::TempDir dir;
    domain::FixedClock clock;
    session::Session session;

    explicit Fixture(const std::vector<storage::DrawRecord>& draws,
                     domain::DayCount today = domain::dayCountFromCivil(2025, 1, 20))
        : clock(today)
        , session(dir.path(), clock)
    {
        dir.write(storage::DrawArchive::kFileName, kt::encodeArchive(draws));
        session.openDataFiles();
    }
    std::vector<std::uint8_t> archiveBytes() const
    {
        return dir.read(storage::DrawArchive::kFileName);
    }
};

std::string text(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Starts an update and makes its request.
results::UpdateStep startAndRequest(results::OnlineUpdate& update, Fixture& f)
{
    const auto start = update.start(f.session.archive(), f.session.today());
    EXPECT_TRUE(start.started);
    EXPECT_EQ(start.step.panel.label6, "CONECTANDO AL SERVIDOR");
    EXPECT_EQ(start.step.panel.progress, 1);
    EXPECT_TRUE(start.step.firstTab);
    return update.request();
}

const results::TransferPanel kGaveUp{"", "0", 0, false};

} // namespace

TEST(RequestAddress, FiftyDaysBackAcrossTheYear)
{
    EXPECT_EQ(results::requestAddress(domain::dayCountFromCivil(2025, 1, 20)),
              "https://www.loteriasyapuestas.es/servicios/buscadorSorteos?game_id=BONO&"
              "celebrados=true&fechaInicioInclusiva=20241201&fechaFinInclusiva=20250120");
    EXPECT_EQ(results::requestAddress(domain::dayCountFromCivil(2025, 3, 5), "http://127.0.0.1:8"),
              "http://127.0.0.1:8/servicios/buscadorSorteos?game_id=BONO&celebrados=true&"
              "fechaInicioInclusiva=20250114&fechaFinInclusiva=20250305");
    EXPECT_EQ(results::serviceDate(domain::dayCountFromCivil(2024, 2, 29)), "20240229");
}

TEST(OnlineUpdate, ANewestDrawAfterTodayMakesNoRequest)
{
    Fixture f({sampleDraw(2025, 1, 21)});
    FakeHttp http;
    results::OnlineUpdate update(http, "http://127.0.0.1:1");
    const auto start = update.start(f.session.archive(), f.session.today());
    EXPECT_FALSE(start.started);
    EXPECT_EQ(start.step.messages, std::vector{session::clockMessage()});
    (void)update.request();
    EXPECT_TRUE(http.asked.empty());
    EXPECT_FALSE(update.panel().timerEnabled);

    f.clock.set(domain::dayCountFromCivil(2025, 1, 21));
    EXPECT_TRUE(update.start(f.session.archive(), f.session.today()).started)
        << "a newest draw dated today passes";
    (void)update.request();
    ASSERT_EQ(http.asked.size(), 1U);
    EXPECT_EQ(http.asked[0], results::requestAddress(f.session.today(), "http://127.0.0.1:1"));
}

TEST(OnlineUpdate, AnErrorStatusThenNotConnectedOnTheFifthTick)
{
    Fixture f({sampleDraw(2025, 1, 18)});
    FakeHttp http;
    http.reply = {404, "Not Found", "<html>no</html>", {}};
    results::OnlineUpdate update(http);
    const auto requested = startAndRequest(update, f);
    EXPECT_EQ(requested.messages,
              (std::vector<session::Message>{{"Error al descargar la página: 404 - Not Found",
                                              "Error", session::Icon::Error}}));
    EXPECT_EQ(requested.panel, (results::TransferPanel{"CONECTANDO AL SERVIDOR", "0", 1, true}));

    for (int tick = 1; tick <= 4; ++tick) {
        const auto step = update.tick(f.session);
        EXPECT_TRUE(step.messages.empty()) << tick;
        EXPECT_TRUE(step.panel.timerEnabled) << tick;
    }
    const auto fifth = update.tick(f.session);
    EXPECT_EQ(fifth.messages, std::vector{results::notConnectedMessage()});
    EXPECT_EQ(fifth.messages[0].title, "Error de conexión");
    EXPECT_EQ(fifth.messages[0].icon, session::Icon::Warning);
    EXPECT_EQ(fifth.panel, kGaveUp);
    EXPECT_FALSE(fifth.refreshes.escruta);
    EXPECT_TRUE(update.tick(f.session).messages.empty()) << "the timer is off";
}

TEST(OnlineUpdate, AnAnswerOfOneHundredCharactersIsNoAnswer)
{
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{101}}) {
        Fixture f({sampleDraw(2025, 1, 18)});
        const auto before = f.archiveBytes();
        FakeHttp http;
        http.reply = kt::okReply(std::string(size, 'x'));
        results::OnlineUpdate update(http);
        const auto requested = startAndRequest(update, f);
        EXPECT_EQ(requested.panel.label58, std::to_string(size));
        EXPECT_EQ(requested.panel.label6,
                  size > 100 ? "BUSCANDO SORTEOS" : "CONECTANDO AL SERVIDOR");

        const auto first = update.tick(f.session);
        if (size <= 100) {
            for (int tick = 2; tick < 5; ++tick) {
                EXPECT_TRUE(update.tick(f.session).messages.empty());
            }
            EXPECT_EQ(update.tick(f.session).panel,
                      (results::TransferPanel{"", std::to_string(size), 0, false}));
            continue;
        }
        // 101 characters are parsed at once: too short to hold a draw.
        EXPECT_EQ(first.messages, std::vector{results::noNewDrawsMessage()});
        EXPECT_EQ(first.panel,
                  (results::TransferPanel{"TRANSFERENCIA FINALIZADA", "101", 5, false}));
        EXPECT_EQ(first.refreshes.escruta, 1);
        EXPECT_EQ(first.refreshes.slider, 1);
        EXPECT_EQ(f.archiveBytes(), before);
        EXPECT_EQ(text(f.dir.read("kaliwww.txt")), "\"" + std::string(101, 'x') + "\"\r\n");
    }
}

TEST(OnlineUpdate, AGoodAnswerIsSavedMergedAndRefreshed)
{
    const std::vector<storage::DrawRecord> real = kt::loadRealDraws();
    const domain::DayCount today = real.back().drawDate;
    const std::vector<storage::DrawRecord> asked(real.end() - 51, real.end());
    const std::string answer = kt::serviceAnswer(kt::newestFirst(asked));
    Fixture f({real.begin(), real.end() - 10}, today);
    FakeHttp http;
    http.reply = kt::okReply(answer);
    results::OnlineUpdate update(http);

    const auto requested = startAndRequest(update, f);
    EXPECT_TRUE(requested.messages.empty());
    EXPECT_EQ(requested.panel,
              (results::TransferPanel{"BUSCANDO SORTEOS", std::to_string(answer.size()), 1, true}));

    const auto step = update.tick(f.session);
    EXPECT_EQ(step.messages, std::vector<session::Message>{});
    EXPECT_EQ(step.label59Texts.size(), 10U);
    EXPECT_EQ(step.label59Texts.back(), "10 sorteos");
    EXPECT_FALSE(step.text1);
    EXPECT_TRUE(step.firstTab);
    EXPECT_EQ(step.panel, (results::TransferPanel{"TRANSFERENCIA FINALIZADA",
                                                  std::to_string(answer.size()), 5, false}));
    const results::UpdateRefreshes& r = step.refreshes;
    EXPECT_TRUE(r.clearPenaFilter);
    EXPECT_EQ(r.escruta, 10);
    EXPECT_EQ(r.slider, 8) << "the slider shows at most 8 new draws";
    EXPECT_TRUE(r.drawStatus && r.selectDraws && r.officialReport && r.describeSelection &&
                r.idlePicture);
    EXPECT_FALSE(update.parseFailed());

    EXPECT_EQ(f.archiveBytes(), kt::encodeArchive(real));
    EXPECT_EQ(f.session.archive().drawCount(), real.size());
    EXPECT_EQ(text(f.dir.read("kaliwww.txt")), "\"" + answer + "\"\r\n");
    EXPECT_FALSE(f.dir.exists("kaliwww.tmp"));
    EXPECT_TRUE(update.tick(f.session).messages.empty()) << "finished: the timer is off";
}

TEST(OnlineUpdate, AFailedParseChangesNothingAndSkipsTheRefreshes)
{
    Fixture f({sampleDraw(2025, 1, 17), sampleDraw(2025, 1, 18)});
    const auto before = f.archiveBytes();
    FakeHttp http;
    // Long enough to be read, with no date in it.
    http.reply = kt::okReply("{\"error\":\"" + std::string(12000, '-') + "\"}");
    results::OnlineUpdate update(http);
    (void)startAndRequest(update, f);
    const auto step = update.tick(f.session);
    EXPECT_EQ(step.messages, std::vector{results::corruptDataMessage()});
    EXPECT_EQ(step.text1, results::interpretationErrorText());
    EXPECT_TRUE(update.parseFailed());
    EXPECT_EQ(step.panel.label6, "TRANSFERENCIA FINALIZADA");
    EXPECT_EQ(step.panel.progress, 5);
    EXPECT_FALSE(step.panel.timerEnabled);
    const results::UpdateRefreshes& r = step.refreshes;
    EXPECT_FALSE(r.escruta || r.slider || r.drawStatus || r.selectDraws || r.officialReport ||
                 r.describeSelection || r.clearPenaFilter);
    EXPECT_EQ(f.archiveBytes(), before);
    EXPECT_EQ(f.session.archive().drawCount(), 2U);

    // The next update starts with a clean flag.
    std::vector<storage::DrawRecord> january;
    for (int day = 18; day >= 1; --day) {
        january.push_back(sampleDraw(2025, 1, day));
    }
    http.reply = kt::okReply(kt::serviceAnswer(january));
    (void)startAndRequest(update, f);
    EXPECT_FALSE(update.parseFailed());
    const auto next = update.tick(f.session);
    EXPECT_EQ(next.messages, std::vector{results::noNewDrawsMessage()});
    EXPECT_EQ(next.refreshes.escruta, 1);
}

TEST(OnlineUpdate, StartingAgainWhileWaitingStartsOver)
{
    Fixture f({sampleDraw(2025, 1, 18)});
    FakeHttp http;
    results::OnlineUpdate update(http);
    (void)startAndRequest(update, f);
    (void)update.tick(f.session);
    (void)update.tick(f.session);
    (void)update.tick(f.session);
    EXPECT_EQ(update.updateTicks(), 3);

    (void)startAndRequest(update, f);
    EXPECT_EQ(http.asked.size(), 2U);
    EXPECT_EQ(update.updateTicks(), 0);
    for (int tick = 1; tick < 5; ++tick) {
        EXPECT_TRUE(update.tick(f.session).messages.empty()) << tick;
    }
    EXPECT_EQ(update.tick(f.session).messages, std::vector{results::notConnectedMessage()});
}
