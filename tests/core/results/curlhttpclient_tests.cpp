/*
 * Runs CurlHttpClient against a small HTTP server started by each test, whose handler chooses the
 * reply: a good answer, an error status, silence, a reset or a flood of bytes. The first tests
 * look at the bare HttpResponse, and several send the same address through trae() to see what the
 * user would be told. Later ones put the client under OnlineUpdate, OfficialReport and
 * downloadNews() and check what ends up in a temporary folder. Strings that handlers capture by
 * reference are declared before the server, so that they outlive it.
 */
#include "answers.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "results/curlhttpclient.h"
#include "results/downloadcopy.h"
#include "results/newsmessage.h"
#include "results/officialreport.h"
#include "results/onlineupdate.h"
#include "results/requestaddress.h"
#include "results/trae.h"
#include "session/session.h"
#include "tempdir.h"
#include "testhttpserver.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace domain = kalibet::domain;
namespace results = kalibet::results;
namespace session = kalibet::session;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using kt::ServerReply;
using kt::TestHttpServer;

namespace {

// Returned by value, so a test that needs another time-out or size cap changes its own copy.
results::CurlOptions shortOptions()
{
    results::CurlOptions o;
    o.connectTimeout = std::chrono::milliseconds(2000);
    o.totalTimeout = std::chrono::milliseconds(1500);
    return o;
}

} // namespace

TEST(CurlHttpClient, AGoodAnswerWithBrowserHeaders)
{
    const std::string body = kt::serviceAnswer(std::vector{kt::sampleDraw(2025, 1, 20)});
    TestHttpServer server([&body](const kt::SeenRequest&) { return ServerReply::ok(body); });
    results::CurlHttpClient http(shortOptions());
    const std::string url =
        results::requestAddress(domain::dayCountFromCivil(2025, 1, 20), server.baseUrl());
    const results::HttpResponse r = http.get(url);
    EXPECT_FALSE(r.failed()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.statusText, "OK");
    EXPECT_EQ(r.body, body);

    // Taken before trae() below sends the same request again, so exactly one is expected here.
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].method, "GET");
    // For 20 January 2025 the range opens on 1 December 2024 and closes on the day itself, both
    // written as yyyymmdd.
    EXPECT_EQ(seen[0].target, "/servicios/buscadorSorteos?game_id=BONO&celebrados=true&"
                              "fechaInicioInclusiva=20241201&fechaFinInclusiva=20250120");
    EXPECT_EQ(seen[0].header("Accept"), "application/json");
    EXPECT_TRUE(seen[0].header("User-Agent").starts_with("Mozilla/5.0"))
        << seen[0].header("User-Agent");
    EXPECT_EQ(seen[0].header("Cache-Control"), "no-cache");

    EXPECT_EQ(results::trae(http, url).text, body);
}

TEST(CurlHttpClient, AnErrorStatusKeepsItsReason)
{
    TestHttpServer server(
        [](const kt::SeenRequest&) { return ServerReply::withStatus(404, "Not Found", "nada"); });
    results::CurlHttpClient http(shortOptions());
    const auto r = http.get(server.baseUrl() + "/x");
    // An error status is still an answer: failed() is kept for requests that brought none, or one
    // that was refused.
    EXPECT_FALSE(r.failed());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.statusText, "Not Found");

    const auto t = results::trae(http, server.baseUrl() + "/x");
    // The body "nada" is dropped; the user gets the status and its reason in the message instead.
    EXPECT_EQ(t.text, "");
    EXPECT_EQ(t.message, (session::Message{"Error al descargar la página: 404 - Not Found", "Error",
                                           session::Icon::Error}));
}

TEST(CurlHttpClient, AServerThatNeverAnswersTimesOut)
{
    TestHttpServer server(
        [](const kt::SeenRequest&) { return ServerReply::of(ServerReply::Kind::Silent); });
    results::CurlOptions o = shortOptions();
    o.totalTimeout = std::chrono::milliseconds(300);
    results::CurlHttpClient http(o);
    // A steady clock, because a change of the system time during the wait would spoil the
    // measurement.
    const auto began = std::chrono::steady_clock::now();
    const auto r = http.get(server.baseUrl() + "/");
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_TRUE(r.failed());
    // Status 0 means that no status line arrived.
    EXPECT_EQ(r.status, 0);
    // Returns on its own time-out, far from the default minute (a generous bound for a busy box).
    EXPECT_LT(waited, std::chrono::seconds(20));
    const auto t = results::trae(http, server.baseUrl() + "/");
    EXPECT_EQ(t.text, "");
    EXPECT_FALSE(t.message) << "no answer shows no message";
}

TEST(CurlHttpClient, ShutDownEndsTheRequestUnderWayAndEveryLaterOne)
{
    TestHttpServer server(
        [](const kt::SeenRequest&) { return ServerReply::of(ServerReply::Kind::Silent); });
    results::CurlOptions o = shortOptions();
    o.totalTimeout = std::chrono::minutes(10); // only the shut-down can end it
    results::CurlHttpClient http(o);
    // Written by the request thread and read here only after join(), so it needs no lock.
    results::HttpResponse r;
    std::thread request([&] { r = http.get(server.baseUrl() + "/slow"); });
    // Waits until the server has seen the request, at most 2000 times 5 ms, or about 10 seconds.
    // Without this the shut-down could come before the request and the test would miss the case of
    // one under way.
    for (int i = 0; i < 2000 && server.requests().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Counted now but asserted after join(): a failed ASSERT leaves the function, and destroying a
    // thread that is still joinable ends the whole program.
    const std::size_t seen = server.requests().size();
    http.shutDown();
    request.join();
    ASSERT_EQ(seen, 1U) << "the request never reached the server";
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.error, results::kShutDownError);
    EXPECT_EQ(r.status, 0);

    // The shut-down is lasting: the client gives the same error at once, and the server's count
    // stays at 1.
    const auto later = http.get(server.baseUrl() + "/later");
    EXPECT_EQ(later.error, results::kShutDownError);
    EXPECT_EQ(server.requests().size(), 1U) << "a request after the shut-down went out";
}

TEST(CurlHttpClient, AResetConnectionIsNoAnswer)
{
    TestHttpServer server(
        [](const kt::SeenRequest&) { return ServerReply::of(ServerReply::Kind::Reset); });
    results::CurlHttpClient http(shortOptions());
    const auto r = http.get(server.baseUrl() + "/");
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body, "");
    // A reset is treated like a time-out: trae() shows no message for it.
    EXPECT_FALSE(results::trae(http, server.baseUrl() + "/").message);
}

TEST(CurlHttpClient, TenMegabytesOfGarbageAreCapped)
{
    TestHttpServer server([](const kt::SeenRequest&) {
        ServerReply reply = ServerReply::of(ServerReply::Kind::Garbage);
        reply.garbageBytes = 10U * 1024U * 1024U;
        return reply;
    });
    results::CurlOptions o = shortOptions();
    // Long enough that the size cap ends the transfer and not the clock: 10 MiB are offered
    // against a cap of 1 MiB.
    o.totalTimeout = std::chrono::milliseconds(20000);
    o.maxBodyBytes = 1024U * 1024U;
    results::CurlHttpClient http(o);
    const auto r = http.get(server.baseUrl() + "/");
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.error, "answer too large");
    // What had arrived up to the cap is thrown away, so no caller can take a cut body for a whole
    // one.
    EXPECT_TRUE(r.body.empty());

    // A declared length over the cap is refused before the body comes.
    TestHttpServer declared([](const kt::SeenRequest&) {
        return ServerReply::ok(std::string(2U * 1024U * 1024U, 'a'));
    });
    EXPECT_EQ(http.get(declared.baseUrl() + "/").error, "answer too large");
}

TEST(CurlHttpClient, OnlyWebAddressesAreFetched)
{
    results::CurlHttpClient http(shortOptions());
    kt::TempDir dir;
    // The file really exists, so the failure below comes from the kind of address and not from a
    // missing file.
    dir.write("secret.txt", std::string_view("secret"));
    const auto r = http.get("file://" + (dir / "secret.txt").string());
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.body, "");
}

// The whole road of an update: libcurl, the test server, the download copy and the archive.
TEST(CurlHttpClient, AnOnlineUpdateEndToEnd)
{
    const std::vector<storage::DrawRecord> real = kt::loadRealDraws();
    // The clock is set to the day of the newest real draw, which keeps the result independent of
    // the day the test runs.
    const domain::DayCount today = real.back().drawDate;
    // The answer carries the last 51 draws while the archive below lacks only the last 3, so 48
    // are already known and must not be added twice.
    const std::string answer = kt::serviceAnswer(
        kt::newestFirst(std::vector<storage::DrawRecord>(real.end() - 51, real.end())));
    TestHttpServer server([&answer](const kt::SeenRequest&) { return ServerReply::ok(answer); });

    kt::TempDir dir;
    dir.write(storage::DrawArchive::kFileName,
              kt::encodeArchive(std::vector<storage::DrawRecord>(real.begin(), real.end() - 3)));
    domain::FixedClock clock(today);
    session::Session s(dir.path(), clock);
    s.openDataFiles();

    results::CurlHttpClient http(shortOptions());
    results::OnlineUpdate update(http, server.baseUrl());
    ASSERT_TRUE(update.start(s.archive(), s.today()).started);
    EXPECT_EQ(update.request().panel.label6, "BUSCANDO SORTEOS");
    // start() only prepares the request and its panel; this one tick fetches the answer and brings
    // the archive up to date.
    const auto step = update.tick(s);
    EXPECT_TRUE(step.messages.empty());
    EXPECT_EQ(step.refreshes.escruta, 3);
    EXPECT_EQ(s.archive().drawCount(), real.size());
    EXPECT_EQ(s.archive().draws().back(), real.back());
    // The first 26 characters are exactly the path; the query after it depends on the dates.
    EXPECT_EQ(server.requests().at(0).target.substr(0, 26), "/servicios/buscadorSorteos");
}

// The official document: fetched by libcurl from the test server, written through a temporary
// file; a cut or oversized answer leaves the old document whole.
TEST(CurlHttpClient, TheOfficialDocumentDownload)
{
    const std::string pdf = "%PDF-1.7\n" + std::string(5000, 'p');
    // Switches the one server from the good document to the flood between the two runs. It is
    // atomic because the handler may read it on another thread.
    std::atomic<bool> garbage{false};
    TestHttpServer server([&](const kt::SeenRequest&) {
        if (garbage) {
            ServerReply reply = ServerReply::of(ServerReply::Kind::Garbage);
            reply.garbageBytes = 10U * 1024U * 1024U;
            return reply;
        }
        return ServerReply::ok(pdf);
    });
    kt::TempDir dir;
    results::CurlOptions o = results::CurlOptions::forFiles();
    o.totalTimeout = std::chrono::milliseconds(20000);
    o.maxBodyBytes = 1024U * 1024U;
    results::CurlHttpClient files(o);
    results::OfficialReport report(files, server.baseUrl());
    const std::string copy = results::downloadCopyContent(
        "[" + kt::drawObject(kt::sampleDraw(2025, 1, 20), "\\/actas\\/BONO_\\u00c1.pdf") + "]");
    const domain::DayCount newest = domain::dayCountFromCivil(2025, 1, 20);

    EXPECT_TRUE(report.run(0, copy, newest, dir.path(), true).showDocument);
    EXPECT_EQ(server.requests().back().target, "/actas/BONO_%C3%81.pdf");
    const auto saved = dir.read("guiauso.pdf");
    EXPECT_EQ(std::string(saved.begin(), saved.end()), pdf);

    garbage = true;
    // The old document stays on disk but is not shown as the document of this draw.
    EXPECT_FALSE(report.run(0, copy, newest, dir.path(), true).showDocument);
    // The second answer breaks the 1 MiB cap, so the file saved by the first run must be unchanged
    // byte for byte.
    EXPECT_EQ(dir.read("guiauso.pdf"), saved);
    EXPECT_FALSE(dir.exists("guiauso.tmp"));
}

// The news page with the charset its server declares: the header reaches the program.
TEST(CurlHttpClient, TheNewsPageKeepsItsHeadersCharset)
{
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "a" would be read as part of \xB1.
    const std::string body = "<p>Espa\xC3\xB1"
                             "a</p>";
    TestHttpServer server([&](const kt::SeenRequest&) {
        ServerReply reply = ServerReply::ok(body);
        reply.headers = {{"Content-Type", "text/html; charset=UTF-8"}};
        return reply;
    });
    results::CurlHttpClient files(results::CurlOptions::forFiles());
    EXPECT_EQ(files.get(server.baseUrl() + "/kinforme.dat").contentType,
              "text/html; charset=UTF-8");

    kt::TempDir dir;
    results::NewsRequest request;
    request.address = server.baseUrl() + "/kinforme.dat";
    request.page = dir.path() / "informe.dat";
    request.temporary = dir.path() / "informe.tmp";
    results::downloadNews(files, request);
    const auto bytes = dir.read("informe.dat");
    // newsPageText() is given the saved bytes and the path of the page, not the response, so the
    // check covers what the download left on disk.
    EXPECT_EQ(results::newsPageText(std::string(bytes.begin(), bytes.end()), request.page),
              "<p>España</p>");
}
