// The online update, the official document and the news page against a real server on 127.0.0.1
// that misbehaves: every request ends (the client's time-outs and size cap hold), the archive and
// the user's files stay byte for byte, and the user gets the message that fits.
#include "answers.h"
#include "domain/calendar.h"
#include "realdraws.h"
#include "results/curlhttpclient.h"
#include "results/downloadcopy.h"
#include "results/newsmessage.h"
#include "results/officialreport.h"
#include "results/onlineupdate.h"
#include "results/resultsparse.h"
#include "session/session.h"
#include "storage/penarecord.h"
#include "tempdir.h"
#include "testhttpserver.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace results = kalibet::results;
namespace session = kalibet::session;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using kt::ServerReply;

namespace {

const std::vector<storage::DrawRecord>& real()
{
    static const std::vector<storage::DrawRecord> draws = kt::loadRealDraws();
    return draws;
}

/// An answer of the service with the newest real draws, newest first.
std::string goodAnswer()
{
    return kt::serviceAnswer(
        kt::newestFirst(std::vector<storage::DrawRecord>(real().end() - 30, real().end())));
}

struct Fault
{
    const char* name;
    ServerReply reply;
};

std::vector<Fault> faults(const std::string& body)
{
    ServerReply drip = ServerReply::ok(body);
    drip.kind = ServerReply::Kind::Drip;
    ServerReply cut = ServerReply::ok(body);
    cut.kind = ServerReply::Kind::ResetMidBody;
    ServerReply garbage = ServerReply::of(ServerReply::Kind::Garbage);
    garbage.garbageBytes = 10U * 1024U * 1024U;
    ServerReply loop = ServerReply::withStatus(302, "Found", "");
    loop.headers = {{"Location", "/otra-vez"}};
    return {
        {"no answer", ServerReply::of(ServerReply::Kind::Silent)},
        {"a reset in the middle of the body", cut},
        {"a body that drips one byte a second", drip},
        {"10 MB of garbage", garbage},
        {"a redirect loop", loop},
        {"a 404", ServerReply::withStatus(404, "Not Found", "<html>no</html>")},
        {"a 500", ServerReply::withStatus(500, "Internal Server Error", "<html>mal</html>")},
    };
}

results::CurlOptions shortOptions(results::CurlOptions o)
{
    o.connectTimeout = std::chrono::milliseconds(2000);
    o.totalTimeout = std::chrono::milliseconds(1500);
    o.maxBodyBytes = 1024U * 1024U;
    return o;
}

/// A data folder three draws behind, with one peña, opened as at start-up.
struct Folder
{
    kt::TempDir dir;
    domain::FixedClock clock{real().back().drawDate};
    session::Session s{dir.path(), clock};

    Folder()
    {
        dir.write(storage::DrawArchive::kFileName,
                  kt::encodeArchive({real().end() - 400, real().end() - 3}));
        storage::PenaRecord p;
        p.Nombre = "Peña";
        p.Diasajugar = "Todos";
        p.NumApuestas = 1;
        p.Apuestas[0] = {1, 2, 3, 4, 5, 6};
        dir.write(storage::PenaFile::kFileName, storage::encodePena(p));
        s.deleteLeftoverTemp();
        s.openDataFiles();
        s.loadSettings();
    }
};

/// Runs an update to its end: the request, then the timer's ticks until it stops; every message.
std::vector<session::Message> runUpdate(results::OnlineUpdate& update, session::Session& s)
{
    std::vector<session::Message> shown;
    EXPECT_TRUE(update.start(s.archive(), s.today()).started);
    for (auto step = update.request();;) {
        shown.insert(shown.end(), step.messages.begin(), step.messages.end());
        if (!step.panel.timerEnabled) {
            break;
        }
        step = update.tick(s);
    }
    return shown;
}

bool contains(const std::vector<session::Message>& shown, const std::string& text)
{
    return std::any_of(shown.begin(), shown.end(),
                       [&text](const session::Message& m) { return m.text == text; });
}

} // namespace

TEST(NetworkFaults, TheUpdateEndsLeavesTheArchiveAndSaysWhy)
{
    for (const Fault& fault : faults(goodAnswer())) {
        kt::TestHttpServer server([&fault](const kt::SeenRequest&) { return fault.reply; });
        Folder f;
        const auto before = f.dir.read(storage::DrawArchive::kFileName);
        results::CurlHttpClient http(shortOptions(results::CurlOptions::forResults()));
        results::OnlineUpdate update(http, server.baseUrl());

        const std::vector<session::Message> shown = runUpdate(update, f.s);
        EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), before) << fault.name;
        EXPECT_EQ(f.s.archive().drawCount(), 397U) << fault.name;
        EXPECT_TRUE(contains(shown, results::notConnectedMessage().text)) << fault.name;
        if (fault.reply.status >= 400) {
            EXPECT_TRUE(contains(
                shown, "Error al descargar la página: " + std::to_string(fault.reply.status) +
                           " - " + fault.reply.reason))
                << fault.name;
        }
        EXPECT_FALSE(f.dir.exists("kalinume.tmp")) << fault.name;
    }
}

// The operator's web application firewall turns some clients away with "403 Forbidden" and a
// short HTML page: the user learns that the service refused the connection and how else to bring
// the draws in; the page is never taken for the service's answer.
TEST(NetworkFaults, AFirewallThatRefusesUsIsToldAsARefusal)
{
    ServerReply refusal = ServerReply::withStatus(403, "Forbidden", kt::firewallPage());
    refusal.headers = {{"Content-Type", "text/html; charset=iso-8859-1"}};
    ServerReply bare = refusal; // HTTP/2 and some proxies send no reason phrase
    bare.reason.clear();
    for (const ServerReply& reply : {refusal, bare}) {
        kt::TestHttpServer server([&reply](const kt::SeenRequest&) { return reply; });
        Folder f;
        const auto before = f.dir.read(storage::DrawArchive::kFileName);
        results::CurlHttpClient http(shortOptions(results::CurlOptions::forResults()));
        results::OnlineUpdate update(http, server.baseUrl());

        const std::vector<session::Message> shown = runUpdate(update, f.s);
        EXPECT_EQ(shown, std::vector{results::refusedMessage()}) << reply.reason;
        EXPECT_FALSE(contains(shown, results::corruptDataMessage().text));
        EXPECT_EQ(server.requests().size(), 1U) << "no request again";
        EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), before);
        EXPECT_EQ(f.s.archive().drawCount(), 397U);
        EXPECT_FALSE(update.parseFailed());
        EXPECT_FALSE(f.dir.exists("kalinume.tmp"));
    }
}

TEST(NetworkFaults, NumbersOutOfRangeLeaveTheArchiveAndSayTheDataAreCorrupt)
{
    std::vector<storage::DrawRecord> bad(real().end() - 30, real().end());
    bad.back().numbers[2] = 50;
    const std::string answer = kt::serviceAnswer(kt::newestFirst(bad));
    kt::TestHttpServer server(
        [&answer](const kt::SeenRequest&) { return ServerReply::ok(answer); });
    Folder f;
    const auto before = f.dir.read(storage::DrawArchive::kFileName);
    results::CurlHttpClient http(shortOptions(results::CurlOptions::forResults()));
    results::OnlineUpdate update(http, server.baseUrl());

    const std::vector<session::Message> shown = runUpdate(update, f.s);
    EXPECT_EQ(shown, std::vector{results::corruptDataMessage()});
    EXPECT_EQ(f.dir.read(storage::DrawArchive::kFileName), before);
}

TEST(NetworkFaults, TheOfficialDocumentAndTheNewsPageKeepTheirOldFiles)
{
    const std::string pdf = "%PDF-1.7\n" + std::string(3000, 'p');
    const std::string news = "web:www.kalibet.example/nueva>" + std::string(400, 'n');
    for (const Fault& fault : faults(pdf)) {
        kt::TestHttpServer server([&fault](const kt::SeenRequest&) { return fault.reply; });
        Folder f;
        f.dir.write(results::OfficialReport::kDocumentName, pdf);
        f.dir.write(results::kNewsFileName, news);
        const std::string webAddress = f.s.settings.webAddress;
        results::CurlHttpClient files(shortOptions(results::CurlOptions::forFiles()));

        results::OfficialReport report(files, server.baseUrl());
        const std::string copy = results::downloadCopyContent(
            "[" + kt::drawObject(real().back(), "\\/actas\\/BONO.pdf") + "]");
        const results::ReportView view =
            report.run(0, copy, real().back().drawDate, f.dir.path(), true);
        const auto document = f.dir.read(results::OfficialReport::kDocumentName);
        EXPECT_EQ(std::string(document.begin(), document.end()), pdf) << fault.name;
        EXPECT_FALSE(f.dir.exists(results::OfficialReport::kDocumentTempName)) << fault.name;
        EXPECT_EQ(view.reportUrl, server.baseUrl() + "/actas/BONO.pdf") << fault.name;

        results::NewsRequest request;
        request.address = server.baseUrl() + "/kinforme.dat";
        request.page = f.dir / results::kNewsFileName;
        request.temporary = f.dir / results::kNewsTempName;
        request.before = news;
        results::downloadNews(files, request);
        const results::NewsOutcome outcome = results::finishNews(f.s, request);
        EXPECT_FALSE(outcome.showInformationWindow) << fault.name << ": the old page is not news";
        EXPECT_FALSE(outcome.newWebAddress) << fault.name;
        EXPECT_EQ(f.s.settings.webAddress, webAddress) << fault.name;
        const auto page = f.dir.read(results::kNewsFileName);
        EXPECT_EQ(std::string(page.begin(), page.end()), news) << fault.name;
        EXPECT_FALSE(f.dir.exists(results::kNewsTempName)) << fault.name;
    }
}
