// The main window against a server on 127.0.0.1 that misbehaves, for each of its three requests
// (the update, the official document, the news page): the window's event loop keeps turning
// while the request waits, the user's files stay byte for byte and the user sees the message
// that fits, once.
#include "actualizacion/transferpanel.h"
#include "realdraws.h"
#include "results/curlhttpclient.h"
#include "results/newsmessage.h"
#include "results/officialreport.h"
#include "servicestandin.h"
#include "shell/principal.h"
#include "storage/settingsfile.h"
#include "testhttpserver.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "ultimosorteo/ultimosorteotab.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#if KALIBET_PDF_VIEW
#include <QPdfView> // the official document inside the window
#endif

#include <algorithm>

using namespace kalibet;
using testing::ServerReply;
using testing::serviceAnswer;
using testing::TestHttpServer;
using testing::UiFixture;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

// The clients' time-out: a request that never ends is given up after this.
constexpr std::chrono::milliseconds kTimeout{3000};
// The longest the event loop may stay away while a request waits. A loop blocked by the request
// would stay away for the whole time-out.
constexpr qint64 kLongestPauseMs = 1000;

const std::vector<storage::DrawRecord>& real()
{
    static const std::vector<storage::DrawRecord> draws = testing::loadRealDraws();
    return draws;
}

/// The clients as the program makes them (size caps included), with a shorter time-out.
results::CurlOptions quick(results::CurlOptions o)
{
    o.connectTimeout = kTimeout;
    o.totalTimeout = kTimeout;
    return o;
}

/// Counts the turns of the event loop and the longest pause between two of them.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_timer.start();
    }

    /// Stops counting; the pause up to now counts too.
    void stop()
    {
        beat();
        m_timer.stop();
    }

    int beats() const { return m_beats; }
    qint64 longestPauseMs() const { return m_longest; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

private:
    void beat()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        ++m_beats;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_beats = 0;
};

/// Waits (turning the event loop) until `running` is false, then stops the heartbeat.
template <typename Running> void waitWhile(Heartbeat& heart, Running running)
{
    QTRY_VERIFY_WITH_TIMEOUT(!running(), 20000);
    heart.stop();
}

void requireTheLoopTurned(const Heartbeat& heart)
{
    QVERIFY2(
        heart.longestPauseMs() < kLongestPauseMs,
        qPrintable(QStringLiteral("the event loop stopped for %1 ms").arg(heart.longestPauseMs())));
    // A request that took a while was waited for with the loop turning all along.
    if (heart.elapsedMs() >= 1000) {
        QVERIFY(heart.beats() >= 10);
    }
}

enum class Fault
{
    Silent,
    ResetMidBody,
    Drip,
    Garbage,
    RedirectLoop,
    NotFound,
    ServerError,
};

ServerReply replyFor(Fault fault, const std::string& body)
{
    ServerReply r = ServerReply::ok(body);
    switch (fault) {
    case Fault::Silent:
        return ServerReply::of(ServerReply::Kind::Silent);
    case Fault::ResetMidBody:
        r.kind = ServerReply::Kind::ResetMidBody;
        return r;
    case Fault::Drip:
        r.kind = ServerReply::Kind::Drip;
        return r;
    case Fault::Garbage:
        r = ServerReply::of(ServerReply::Kind::Garbage);
        r.garbageBytes = 10U * 1024U * 1024U;
        return r;
    case Fault::RedirectLoop:
        r = ServerReply::withStatus(302, "Found", "");
        r.headers = {{"Location", "/otra-vez"}};
        return r;
    case Fault::NotFound:
        return ServerReply::withStatus(404, "Not Found", "<html>no</html>");
    case Fault::ServerError:
        return ServerReply::withStatus(500, "Internal Server Error", "<html>mal</html>");
    }
    return r;
}

void addFaultRows()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("no answer") << static_cast<int>(Fault::Silent);
    QTest::newRow("reset in the middle of the body") << static_cast<int>(Fault::ResetMidBody);
    QTest::newRow("a body that drips one byte a second") << static_cast<int>(Fault::Drip);
    QTest::newRow("10 MB of garbage") << static_cast<int>(Fault::Garbage);
    QTest::newRow("a redirect loop") << static_cast<int>(Fault::RedirectLoop);
    QTest::newRow("404") << static_cast<int>(Fault::NotFound);
    QTest::newRow("500") << static_cast<int>(Fault::ServerError);
}

} // namespace

class WindowFaultsTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theUpdateUnderAFault_data()
    {
        addFaultRows();
        // Numbers out of range in an answer that is otherwise whole.
        QTest::newRow("a number out of range") << -1;
    }

    void theUpdateUnderAFault()
    {
        QFETCH(int, fault);
        std::vector<storage::DrawRecord> answered(real().end() - 30, real().end());
        if (fault < 0) {
            answered.back().numbers[2] = 50;
        }
        const std::string answer = serviceAnswer(answered);
        TestHttpServer server([&](const testing::SeenRequest&) {
            return fault < 0 ? ServerReply::ok(answer)
                             : replyFor(static_cast<Fault>(fault), answer);
        });
        results::CurlHttpClient http(quick(results::CurlOptions::forResults()));
        results::CurlHttpClient files(quick(results::CurlOptions::forFiles()));
        UiFixture f(kToday);
        f.writeDraws({real().end() - 400, real().end() - 3});
        const auto before = f.dir.read("kalinume.dat");
        ui::Principal& w = f.window(&http, server.baseUrl(), &files);
        QVERIFY(w.startup());

        Heartbeat heart;
        w.startUpdate();
        waitWhile(heart, [&] { return w.transfer()->requestRunning(); });
        requireTheLoopTurned(heart);
        for (int tick = 0; tick < 10 && w.transfer()->timer1()->isActive(); ++tick) {
            w.transfer()->updateTick();
        }
        QVERIFY(!w.transfer()->timer1()->isActive());

        QStringList expected;
        if (fault < 0) {
            expected = {QStringLiteral("Error crítico")};
        } else {
            if (fault == static_cast<int>(Fault::NotFound) ||
                fault == static_cast<int>(Fault::ServerError)) {
                expected.append(QStringLiteral("Error"));
            }
            expected.append(QStringLiteral("Error de conexión"));
        }
        QCOMPARE(f.dialogs.titles(), expected);
        QCOMPARE(f.dir.read("kalinume.dat"), before);
        QVERIFY(!f.dir.exists("kalinume.tmp"));
    }

    void theOfficialDocumentUnderAFault_data() { addFaultRows(); }

    void theOfficialDocumentUnderAFault()
    {
        QFETCH(int, fault);
        const std::vector<storage::DrawRecord> answered(real().end() - 40, real().end());
        const std::string older = "%PDF-1.4 the document of an older draw";
        TestHttpServer server([&](const testing::SeenRequest& request) {
            if (request.target.rfind("/servicios/", 0) == 0) {
                return ServerReply::ok(
                    serviceAnswer(answered, testing::documentsAt("/f/acta.pdf", true)));
            }
            return replyFor(static_cast<Fault>(fault), "%PDF-1.7 " + std::string(40, 'a'));
        });
        results::CurlHttpClient http(quick(results::CurlOptions::forResults()));
        results::CurlHttpClient files(quick(results::CurlOptions::forFiles()));
        UiFixture f(kToday);
        f.writeDraws({real().end() - 400, real().end() - 3});
        f.dir.write(results::OfficialReport::kDocumentName, older);
        ui::Principal& w = f.window(&http, server.baseUrl(), &files);
        QVERIFY(w.startup());

        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 20000);
        Heartbeat heart;
        w.transfer()->updateTick(); // the new draws are in: the document is asked for
        waitWhile(heart, [&] { return w.ultimo()->reportRunning(); });
        requireTheLoopTurned(heart);

        ui::UltimoSorteoTab* tab = w.ultimo();
        QCOMPARE(tab->label8->text(), QStringLiteral("-Informe del Sábado, 9 de agosto del 2025"));
        QVERIFY(!tab->webBrowser1->isVisibleTo(tab));
        QVERIFY(tab->text1->isVisibleTo(tab));
        QCOMPARE(tab->text1->toPlainText().toStdString(), results::notAvailableText());
        QCOMPARE(f.dir.read(results::OfficialReport::kDocumentName),
                 std::vector<std::uint8_t>(older.begin(), older.end()));
        QVERIFY(!f.dir.exists(results::OfficialReport::kDocumentTempName));
        // The update itself went well: no message for the document.
        QCOMPARE(f.dialogs.titles(), QStringList{});
    }

    void theNewsPageUnderAFault_data() { addFaultRows(); }

    void theNewsPageUnderAFault()
    {
        QFETCH(int, fault);
        const std::string page = "<p>" + std::string(300, 'n') + " web:otro.example/x></p>";
        TestHttpServer server(
            [&](const testing::SeenRequest&) { return replyFor(static_cast<Fault>(fault), page); });
        results::CurlHttpClient files(quick(results::CurlOptions::forFiles()));
        UiFixture f(kToday);
        f.writeDraws({real().end() - 3, real().end()});
        f.writePenas({testing::makeSimplePena("Mía", {{1, 2, 3, 4, 5, 6}}, "Todos", kToday - 30)});
        storage::SettingsRecord settings;
        settings.pricePerBet = 0.5F;
        settings.statsMonths = 24;
        settings.webAddress = "127.0.0.1:" + std::to_string(server.port());
        f.dir.write("knums.ini", storage::encodeSettings(settings));
        const std::string oldPage = "<p>" + std::string(400, 'v') + "</p>";
        f.dir.write(results::kNewsFileName, std::string_view(oldPage));
        const auto settingsBefore = f.dir.read("knums.ini");

        ui::Principal& w = f.window(nullptr, {}, &files);
        QVERIFY(w.startup()); // start-up asks for the page, and ends while it comes
        Heartbeat heart;
        waitWhile(heart, [&] { return w.transfer()->newsRunning(); });
        requireTheLoopTurned(heart);

        QVERIFY(w.transfer()->infor() == nullptr); // no news window for a page that did not come
        QCOMPARE(f.dialogs.titles(), QStringList{});
        QCOMPARE(f.dir.read(results::kNewsFileName),
                 std::vector<std::uint8_t>(oldPage.begin(), oldPage.end()));
        QVERIFY(!f.dir.exists(results::kNewsTempName));
        QCOMPARE(f.dir.read("knums.ini"), settingsBefore);
    }
};

KALIBET_UI_TEST_MAIN(WindowFaultsTests)
#include "window_faults_tests.moc"
