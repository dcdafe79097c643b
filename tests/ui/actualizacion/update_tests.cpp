#include "actualizacion/transferpanel.h"
#include "creacion/asistente.h"
#include "domain/calendar.h"
#include "estadisticas/estadisticasfiltro.h"
#include "estadisticas/estadisticasgrafico.h"
#include "general/generaltab.h"
#include "money/amountsfile.h"
#include "realanswers.h"
#include "realdraws.h"
#include "results/curlhttpclient.h"
#include "servicestandin.h"
#include "shell/principal.h"
#include "testhttpserver.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "ultimosorteo/ultimosorteotab.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace kalibet;
using testing::ServerReply;
using testing::serviceAnswer;
using testing::TestHttpServer;
using testing::UiFixture;

namespace {

results::CurlOptions quickOptions()
{
    results::CurlOptions o;
    o.connectTimeout = std::chrono::milliseconds(2000);
    o.totalTimeout = std::chrono::milliseconds(3000);
    return o;
}

/// Runs the update's ticks until Timer1 stops (at most `ticks`).
int tickUntilIdle(ui::Principal& w, int ticks)
{
    int n = 0;
    while (w.transfer()->timer1()->isActive() && n < ticks) {
        w.transfer()->updateTick();
        ++n;
    }
    return n;
}

} // namespace

class UpdateTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bringsTheNewDrawsAndRefreshesTheViews()
    {
        const auto real = testing::loadRealDraws();
        const std::vector<storage::DrawRecord> archived(real.begin(), real.end() - 6);
        const std::vector<storage::DrawRecord> answered(real.end() - 40, real.end());
        TestHttpServer server(
            [&](const testing::SeenRequest&) { return ServerReply::ok(serviceAnswer(answered)); });
        results::CurlHttpClient http(quickOptions());

        UiFixture f(domain::dayCountFromCivil(2025, 8, 10));
        f.writeDraws(archived);
        // The newest real draw is 20, 22, 31, 32, 43, 47: the second bet wins 4 hits.
        f.writePenas({testing::makeSimplePena(
            "Familia", {{3, 9, 17, 22, 24, 40}, {20, 22, 31, 32, 33, 34}, {5, 12, 23, 34, 41, 49}},
            "Todos", domain::dayCountFromCivil(2025, 7, 1))});
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        const ui::TransferPanel* t = w.transfer();

        w.startUpdate();
        QCOMPARE(t->label6->text(), QStringLiteral("CONECTANDO AL SERVIDOR"));
        QCOMPARE(t->progressBar1->value(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        QCOMPARE(t->label6->text(), QStringLiteral("BUSCANDO SORTEOS"));
        QVERIFY(w.transfer()->timer1()->isActive());
        // Characters, not bytes: the answer's "ª" and accents are two bytes each.
        QCOMPARE(t->label58->text().toLongLong(),
                 QString::fromStdString(serviceAnswer(answered)).size());

        QCOMPARE(tickUntilIdle(w, 10), 1);
        QCOMPARE(t->label6->text(), QStringLiteral("TRANSFERENCIA FINALIZADA"));
        QCOMPARE(t->progressBar1->value(), 5);
        QCOMPARE(t->label59->text(), QStringLiteral("6 sorteos"));
        QVERIFY(f.dialogs.shown.empty());
        // The scrutiny ran over the six new draws and the prize alert blinks.
        QVERIFY(w.general()->timer3->isActive());
        QCOMPARE(f.readPenas()[0].Premios[4], std::int16_t{1});

        QCOMPARE(w.session().archive().drawCount(), real.size());
        QCOMPARE(f.dir.read("kalinume.dat"), testing::encodeArchive(real));
        QCOMPARE(w.general()->label9[3]->text(), QStringLiteral("Sábado, 9 de agosto del 2025"));
        QCOMPARE(w.general()->hScroll1->value(), 6);
        QCOMPARE(w.general()->hScroll1->maximum(), static_cast<int>(real.size()));

        const auto requests = server.requests();
        QCOMPARE(requests.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(requests[0].target),
                 QStringLiteral("/servicios/buscadorSorteos?game_id=BONO&celebrados=true&"
                                "fechaInicioInclusiva=20250621&fechaFinInclusiva=20250810"));
        QCOMPARE(QString::fromStdString(requests[0].header("Accept")),
                 QStringLiteral("application/json"));
        QVERIFY(QString::fromStdString(requests[0].header("User-Agent"))
                    .startsWith(QStringLiteral("Mozilla/5.0")));
        const auto copy = f.dir.read("kaliwww.txt");
        QVERIFY(copy.size() > serviceAnswer(answered).size());

        // For looking at the window: KALIBET_SCREENSHOTS=<folder> saves what it shows now.
        if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
            w.resize(1100, 760);
            w.show();
            QVERIFY(w.grab().save(folder + QStringLiteral("/general-after-update.png")));
        }
    }

    // The service's answer as it really comes before the day's draw: today's draw not held yet
    // on top ("combinacion": null), yesterday's drawn but without its prizes, the keys in
    // alphabetical order and indented. Every held draw is taken, oldest first; yesterday's
    // without amounts, the others with theirs.
    void aDrawNotHeldYetOnTopLeavesNoDrawBehind()
    {
        using State = testing::ServiceDrawFixture::State;
        const auto real = testing::loadRealDraws();
        const std::vector<storage::DrawRecord> archived(real.begin(), real.end() - 6);
        std::vector<testing::ServiceDrawFixture> listed =
            testing::fixturesOf(std::span(real.end() - 40, real.end()));
        listed.back().state = State::Drawn;
        const domain::DayCount today = real.back().drawDate + 1;
        storage::DrawRecord notHeld;
        notHeld.drawDate = today;
        listed.push_back(testing::fixtureOf(notHeld, State::NotHeld));
        const testing::AnswerStyle style{.alphabetical = true, .indented = true};
        TestHttpServer server(
            [&](const testing::SeenRequest& r) { return testing::serviceReply(r, listed, style); });
        results::CurlHttpClient http(quickOptions());
        UiFixture f(today);
        f.writeDraws(archived);
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());

        w.findChild<QAction*>(QStringLiteral("Baja"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        QCOMPARE(tickUntilIdle(w, 10), 1);
        QCOMPARE(w.transfer()->label6->text(), QStringLiteral("TRANSFERENCIA FINALIZADA"));
        QCOMPARE(w.transfer()->label59->text(), QStringLiteral("6 sorteos"));
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.dir.read("kalinume.dat"), testing::encodeArchive(real));
        const money::PrizeAmountsFile& amounts = w.session().amounts();
        QCOMPARE(amounts.find(real.back().drawDate), nullptr);
        const auto* before = amounts.find(real[real.size() - 2].drawDate);
        QVERIFY(before != nullptr);
        QVERIFY(*before == testing::kFixtureCents);
    }

    void theStatisticsAfterAnUpdateKeepThePeriodTheBoxesShow()
    {
        const auto real = testing::loadRealDraws();
        const std::vector<storage::DrawRecord> archived(real.begin(), real.end() - 6);
        const std::vector<storage::DrawRecord> answered(real.end() - 40, real.end());
        TestHttpServer server(
            [&](const testing::SeenRequest&) { return ServerReply::ok(serviceAnswer(answered)); });
        results::CurlHttpClient http(quickOptions());
        const domain::DayCount today = domain::dayCountFromCivil(2025, 8, 10);
        UiFixture f(today);
        f.writeDraws(archived);
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        w.resize(1200, 800);
        w.show();
        w.tabs()->setCurrentIndex(3);

        // The user ticks the period box of the statistics tab and moves its slider to 6.
        QCheckBox* period = w.filtro()->check3[stats::kStatsPeriodBox];
        QTest::mouseClick(period, Qt::LeftButton, {}, QPoint(8, period->height() / 2));
        QVERIFY(period->isChecked());
        QSlider* months = w.filtro()->slider1_0;
        months->setFocus();
        for (int i = 1; i < 6; ++i) {
            QTest::keyClick(months, Qt::Key_Right);
        }
        QCOMPARE(months->value(), 6);
        QCOMPARE(period->text(), QStringLiteral("Últimos 6 meses"));

        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        tickUntilIdle(w, 10);
        QCOMPARE(w.transfer()->label6->text(), QStringLiteral("TRANSFERENCIA FINALIZADA"));
        QCOMPARE(w.session().archive().drawCount(), real.size());

        // The draws of the last 6 months of the whole archive, the new ones included.
        const double cutOff = today - 30.5 * 6;
        std::vector<storage::DrawRecord> recent;
        std::copy_if(real.begin(), real.end(), std::back_inserter(recent),
                     [&](const storage::DrawRecord& d) { return d.drawDate >= cutOff; });
        QVERIFY(recent.size() > 100 && recent.size() < 200);
        QCOMPARE(w.session().selection.selectedDrawCount, static_cast<int>(recent.size()));
        QCOMPARE(w.session().selection.selectionOldestDate, recent.front().drawDate);
        QCOMPARE(w.session().selection.selectionNewestDate, real.back().drawDate);
        const QString line = w.asistente()->label21->text();
        const QString expected =
            QStringLiteral("-Tiene seleccionados los últimos 6 meses de sorteos, desde el ") +
            QString::fromStdString(domain::shortDateText(recent.front().drawDate)) +
            QStringLiteral(" al ") +
            QString::fromStdString(domain::shortDateText(real.back().drawDate)) +
            QStringLiteral(", en total, ") + QString::number(recent.size()) +
            QStringLiteral(" sorteos en la base de datos.");
        QCOMPARE(line, expected);
        // The tallies and the chart count those draws only.
        int sevens = 0;
        for (const storage::DrawRecord& d : recent) {
            sevens += static_cast<int>(std::count(d.numbers.begin(), d.numbers.begin() + 6, 7));
        }
        QCOMPARE(w.session().tallies.firstHalf[6].count, sevens);
        QCOMPARE(w.grafico()->shown().series[0].values[6], sevens);

        // The views refresh (the draw-count slider moved on tab 0) keeps the period too.
        w.tabs()->setCurrentIndex(0);
        QScrollBar* hScroll1 = w.general()->hScroll1;
        hScroll1->setFocus();
        const int shown = hScroll1->value();
        QTest::keyClick(hScroll1, Qt::Key_Right);
        QVERIFY(hScroll1->value() != shown);
        QCOMPARE(w.general()->text3->text(), QString::number(hScroll1->value()));
        QCOMPARE(w.session().selection.selectedDrawCount, static_cast<int>(recent.size()));
        QCOMPARE(w.asistente()->label21->text(), expected);
        QCOMPARE(w.session().tallies.firstHalf[6].count, sevens);
    }

    void aFirstUpdateGivesTheSliderItsRangeBeforeItsValue_data()
    {
        QTest::addColumn<int>("archived");
        QTest::newRow("empty archive") << 0;
        QTest::newRow("two draws") << 2;
    }

    void aFirstUpdateGivesTheSliderItsRangeBeforeItsValue()
    {
        QFETCH(int, archived);
        const auto real = testing::loadRealDraws();
        const std::vector<storage::DrawRecord> answered(real.end() - 45, real.end());
        TestHttpServer server(
            [&](const testing::SeenRequest&) { return ServerReply::ok(serviceAnswer(answered)); });
        results::CurlHttpClient http(quickOptions());
        UiFixture f(domain::dayCountFromCivil(2025, 8, 10));
        f.writeDraws({real.end() - 45, real.end() - 45 + archived});
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        QVERIFY(w.general()->hScroll1->maximum() <= 2);

        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        tickUntilIdle(w, 10);
        QCOMPARE(w.transfer()->label6->text(), QStringLiteral("TRANSFERENCIA FINALIZADA"));
        const int count = static_cast<int>(w.session().archive().drawCount());
        QVERIFY(count > archived + 8);
        const QScrollBar* slider = w.general()->hScroll1;
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->maximum(), count);
        QCOMPARE(slider->value(), 8); // the new draws, at most 8
        QCOMPARE(w.general()->text3->text(), QStringLiteral("8"));
    }

    void aFailedParseWritesTheErrorInText1()
    {
        // Long enough to be read, with no date in it.
        const std::string answer = "{\"error\":\"" + std::string(12000, '-') + "\"}";
        TestHttpServer server([&](const testing::SeenRequest&) { return ServerReply::ok(answer); });
        results::CurlHttpClient http(quickOptions());
        UiFixture f(domain::dayCountFromCivil(2025, 8, 10));
        const auto real = testing::loadRealDraws();
        f.writeDraws({real.end() - 5, real.end()});
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());

        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        tickUntilIdle(w, 10);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Error crítico")});
        const QString expected =
            QStringLiteral("\nERROR DE INTERPRETACIÓN DE DATOS:\nSi más tarde se conecta y le "
                           "vuelve a suceder envie un email a: ");
        ui::UltimoSorteoTab* tab = w.ultimo();
        QVERIFY2(tab->text1->toPlainText().startsWith(expected),
                 qPrintable(tab->text1->toPlainText()));
        QVERIFY(tab->text1->isVisibleTo(tab));

        // Bringing the tab to the front keeps the error in sight.
        w.tabs()->setCurrentIndex(1);
        QVERIFY(tab->text1->toPlainText().startsWith(expected));
    }

    void refusedAnswersEndWithTheNotConnectedMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("titles");
        const QStringList notConnected = {QStringLiteral("Error de conexión")};
        QTest::newRow("404") << 404
                             << QStringList{QStringLiteral("Error"),
                                            QStringLiteral("Error de conexión")};
        QTest::newRow("silent") << static_cast<int>(ServerReply::Kind::Silent) << notConnected;
        QTest::newRow("reset") << static_cast<int>(ServerReply::Kind::Reset) << notConnected;
        QTest::newRow("10 MB of garbage")
            << static_cast<int>(ServerReply::Kind::Garbage) << notConnected;
    }

    void refusedAnswersEndWithTheNotConnectedMessage()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, titles);
        TestHttpServer server([kind](const testing::SeenRequest&) {
            if (kind == 404) {
                return ServerReply::withStatus(404, "Not Found", "<html>no</html>");
            }
            ServerReply r = ServerReply::of(static_cast<ServerReply::Kind>(kind));
            r.garbageBytes = 10U * 1024U * 1024U;
            return r;
        });
        results::CurlHttpClient http(quickOptions());
        UiFixture f(domain::dayCountFromCivil(2025, 8, 10));
        const auto real = testing::loadRealDraws();
        f.writeDraws(std::vector<storage::DrawRecord>(real.end() - 10, real.end()));
        const auto before = f.dir.read("kalinume.dat");
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());

        // The window keeps running its events while the request waits.
        bool eventRanWhileWaiting = false;
        QTimer::singleShot(200, &w, [&] { eventRanWhileWaiting = w.transfer()->requestRunning(); });
        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 15000);
        if (kind == static_cast<int>(ServerReply::Kind::Silent)) {
            QVERIFY(eventRanWhileWaiting);
        }
        if (kind == 404) {
            QCOMPARE(QString::fromStdString(f.dialogs.shown.at(0).text),
                     QStringLiteral("Error al descargar la página: 404 - Not Found"));
        }
        QCOMPARE(tickUntilIdle(w, 10), 5);
        QCOMPARE(f.dialogs.titles(), titles);
        QVERIFY(w.transfer()->label6->text().isEmpty());
        QCOMPARE(w.transfer()->progressBar1->value(), 0);
        QCOMPARE(f.dir.read("kalinume.dat"), before);
    }

    // A web application firewall answers "403 Forbidden" with a page of its own: one message
    // that the service refused the connection, and the update ends at once (no not-connected
    // message five seconds later).
    void aFirewallRefusalEndsTheUpdateAtOnce()
    {
        TestHttpServer server([](const testing::SeenRequest&) {
            return ServerReply::withStatus(
                403, "Forbidden",
                "<html><head><title>403 Forbidden</title></head><body><h1>Access Denied</h1>"
                "Request blocked. Reference #18.5f2e1b17.1734250000.3a9c2f</body></html>");
        });
        results::CurlHttpClient http(quickOptions());
        UiFixture f(domain::dayCountFromCivil(2025, 8, 10));
        const auto real = testing::loadRealDraws();
        f.writeDraws(std::vector<storage::DrawRecord>(real.end() - 10, real.end()));
        const auto before = f.dir.read("kalinume.dat");
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        f.dialogs.shown.clear();
        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 15000);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Conexión rechazada")});
        QVERIFY(QString::fromStdString(f.dialogs.shown.front().text)
                    .contains(QStringLiteral("\"Importar sorteos (CSV)...\"")));
        QVERIFY(!w.transfer()->timer1()->isActive());
        QVERIFY(!w.transfer()->updateRunning());
        QVERIFY(w.transfer()->label6->text().isEmpty());
        QCOMPARE(w.transfer()->progressBar1->value(), 0);
        QCOMPARE(f.dir.read("kalinume.dat"), before);
    }

    // An archive 120 days behind: the window makes the successive requests the update asks for,
    // oldest first, and ends with every draw in.
    void anArchiveFarBehindIsFilledRequestByRequest()
    {
        const auto real = testing::loadRealDraws();
        const domain::DayCount today = real.back().drawDate + 1;
        std::vector<storage::DrawRecord> archived;
        for (const auto& d : real) {
            if (d.drawDate <= today - 120) {
                archived.push_back(d);
            }
        }
        // Answers the draws between the dates asked for.
        TestHttpServer server([&](const testing::SeenRequest& request) {
            const auto dateAfter = [&](const std::string& key) {
                const std::string t = request.target.substr(request.target.find(key) + key.size());
                return domain::dayCountFromCivil(std::stoi(t.substr(0, 4)),
                                                 std::stoi(t.substr(4, 2)),
                                                 std::stoi(t.substr(6, 2)));
            };
            const domain::DayCount first = dateAfter("fechaInicioInclusiva=");
            const domain::DayCount last = dateAfter("fechaFinInclusiva=");
            std::vector<storage::DrawRecord> inside;
            for (const auto& d : real) {
                if (d.drawDate >= first && d.drawDate <= last) {
                    inside.push_back(d);
                }
            }
            return ServerReply::ok(serviceAnswer(inside));
        });
        results::CurlHttpClient http(quickOptions());
        UiFixture f(today);
        f.writeDraws(archived);
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        const ui::TransferPanel* t = w.transfer();

        w.startUpdate();
        QCOMPARE(t->label6->text(), QStringLiteral("CONECTANDO AL SERVIDOR (1 de 3)"));
        for (int request = 1; request <= 3; ++request) {
            QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
            QCOMPARE(t->label6->text(), QStringLiteral("BUSCANDO SORTEOS (%1 de 3)").arg(request));
            QCOMPARE(tickUntilIdle(w, 10), 1);
            QCOMPARE(w.transfer()->requestRunning(), request < 3);
        }
        QCOMPARE(t->label6->text(), QStringLiteral("TRANSFERENCIA FINALIZADA"));
        QCOMPARE(t->progressBar1->value(), 5);
        const auto added = static_cast<int>(real.size() - archived.size());
        QCOMPARE(t->label59->text(), QStringLiteral("%1 sorteos").arg(added));
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.dir.read("kalinume.dat"), testing::encodeArchive(real));
        QCOMPARE(server.requests().size(), std::size_t{3});
        QCOMPARE(w.general()->hScroll1->value(), 8);
    }

    void wrongClockMakesNoRequest()
    {
        TestHttpServer server([](const testing::SeenRequest&) { return ServerReply::ok("[]"); });
        results::CurlHttpClient http(quickOptions());
        const domain::DayCount today = domain::dayCountFromCivil(2025, 8, 10);
        UiFixture f(today);
        f.writeDraws({testing::makeDraw(today + 1, {1, 2, 3, 4, 5, 6, 7, 8})});
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        w.startUpdate();
        QVERIFY(!w.transfer()->requestRunning());
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Error de fechas")});
        QVERIFY(server.requests().empty());
    }

    void pictureLightsOverItsActiveArea()
    {
        ui::UpdatePicture picture;
        const std::pair<QPoint, int> cases[] = {
            {{50, 40}, 1},  {{6, 40}, 2},  {{7, 40}, 1},  {{110, 40}, 2},
            {{109, 40}, 1}, {{50, 12}, 2}, {{50, 13}, 1}, {{50, 70}, 2},
        };
        for (const auto& [point, image] : cases) {
            picture.pointerAt(point.x(), point.y());
            QCOMPARE(picture.shownImage(), image);
        }
    }
};

KALIBET_UI_TEST_MAIN(UpdateTests)
#include "update_tests.moc"
