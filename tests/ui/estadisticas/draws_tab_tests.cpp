#include "actualizacion/infor.h"
#include "actualizacion/transferpanel.h"
#include "estadisticas/estadisticastab.h"
#include "general/generaltab.h"
#include "realdraws.h"
#include "results/curlhttpclient.h"
#include "results/officialreport.h"
#include "servicestandin.h"
#include "shell/principal.h"
#include "stats/selectdraws.h"
#include "storage/settingsfile.h"
#include "testhttpserver.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "ultimosorteo/ultimosorteotab.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace kalibet;
using testing::cellText;
using testing::makeSimplePena;
using testing::ServerReply;
using testing::serviceAnswer;
using testing::TestHttpServer;
using testing::UiFixture;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

std::vector<storage::DrawRecord> lastRealDraws(std::size_t n)
{
    const auto real = testing::loadRealDraws();
    return {real.end() - static_cast<std::ptrdiff_t>(n), real.end()};
}

std::string onePagePdf(const QString& path)
{
    {
        QPdfWriter writer(path);
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
        p.drawText(QPointF(400, 800), QStringLiteral("ACTA DEL SORTEO DE BONOLOTO"));
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

results::CurlOptions quickFiles()
{
    results::CurlOptions o = results::CurlOptions::forFiles();
    o.connectTimeout = std::chrono::milliseconds(2000);
    o.totalTimeout = std::chrono::milliseconds(4000);
    return o;
}

// A folder where start-up asks for the news page: draws older than today, one peña, and the
// maker's address pointing at the local server.
void writeNewsFolder(UiFixture& f, int port)
{
    f.writeDraws(lastRealDraws(3));
    f.writePenas({makeSimplePena("Mía", {{1, 2, 3, 4, 5, 6}}, "Todos", kToday - 30)});
    storage::SettingsRecord settings;
    settings.pricePerBet = 0.5F;
    settings.statsMonths = 24;
    settings.webAddress = "127.0.0.1:" + std::to_string(port);
    f.dir.write("knums.ini", storage::encodeSettings(settings));
}

void saveScreenshot(QWidget& w, const char* name)
{
    if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
        w.resize(1100, 760);
        w.show();
        QTest::qWait(500); // documents are drawn by a background thread
        QVERIFY(w.grab().save(folder + QLatin1Char('/') + QLatin1StringView(name)));
    }
}

} // namespace

class DrawsTabTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawListShowsEveryDrawNewestFirst()
    {
        UiFixture f(kToday);
        auto draws = lastRealDraws(30);
        draws[0].numbers[7] = -1; // a draw without reintegro
        f.writeDraws(draws);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        const auto& model = *w.estadisticas()->drawModel;
        QCOMPARE(model.rowCount(), 30);
        QCOMPARE(cellText(model, 0, 0), QString::fromStdString(stats::numbersLine(draws.back())));
        QCOMPARE(cellText(model, 0, 1), QStringLiteral("09/08/2025  Sábado"));
        QVERIFY(cellText(model, 29, 0).endsWith(QStringLiteral(" R: -")));
        QVERIFY(model.data(model.index(0, 0), Qt::FontRole).value<QFont>().bold());
        QCOMPARE(w.estadisticas()->label7->text(), QStringLiteral("TOTAL: 30 sorteos."));
        w.tabs()->setCurrentIndex(3);
        saveScreenshot(w, "estadisticas-lista.png");
    }

    void importReplacesTheArchive()
    {
        UiFixture f(kToday);
        const auto old = lastRealDraws(5);
        f.writeDraws(old);
        const auto candidate = lastRealDraws(12);
        f.dir.write("nuevo.dat", testing::encodeArchive(candidate));
        ui::Principal& w = f.window();
        QVERIFY(w.startup());

        f.dialogs.files.push_back(QString::fromStdString((f.dir / "nuevo.dat").string()));
        QTest::mouseClick(w.estadisticas()->command8, Qt::LeftButton);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Todos los sorteos")});
        QCOMPARE(f.dir.read("kalinume.bak"), testing::encodeArchive(old));
        QCOMPARE(f.dir.read("kalinume.dat"), testing::encodeArchive(candidate));
        QCOMPARE(w.estadisticas()->drawModel->rowCount(), 12);
        QCOMPARE(w.general()->hScroll1->maximum(), 12);
    }

    void importRefusesAFileThatIsNotAnArchive()
    {
        UiFixture f(kToday);
        f.writeDraws(lastRealDraws(5));
        auto bad = lastRealDraws(3);
        bad.back().drawDate = 1;
        f.dir.write("malo.dat", testing::encodeArchive(bad));
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        const auto before = f.dir.read("kalinume.dat");
        f.dialogs.files.push_back(QString::fromStdString((f.dir / "malo.dat").string()));
        w.estadisticas()->importDraws();
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("¡Vaya hombre!")});
        QCOMPARE(QString::fromStdString(f.dialogs.shown[0].text),
                 QStringLiteral("Fichero de sorteos no válido. Compruebe que el archivo "
                                "KALINUME.DAT sea para Kalibet."));
        QCOMPARE(f.dir.read("kalinume.dat"), before);
        QVERIFY(!f.dir.exists("kalinume.bak"));
    }

    void cancelledImportOffersTheShop()
    {
        UiFixture f(kToday);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.estadisticas()->importDraws(); // cancelled, then No
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QVERIFY(f.dialogs.links.isEmpty());
        f.dialogs.answers = {true};
        w.estadisticas()->importDraws(); // cancelled, then Yes
        QCOMPARE(f.dialogs.links, QStringList{QStringLiteral("http://www.kalibet.example/tienda")});
    }

    void deleteAllAsksTwiceAndUnlocksTheRowDeletion()
    {
        UiFixture f(kToday);
        const auto draws = lastRealDraws(14); // two weeks: two draws of every weekday
        f.writeDraws(draws);
        const domain::DayCount created = domain::dayCountFromCivil(2025, 7, 1);
        auto pena = makeSimplePena("Mía", {{1, 2, 3, 4, 5, 6}}, "Todos", created);
        pena.Premios[3] = 4;
        pena.Dia2 = draws.back().drawDate;
        f.writePenas({pena});
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        f.dialogs.shown.clear();

        w.estadisticas()->drawRowClicked(1);
        QVERIFY(f.dialogs.shown.empty()); // not offered before "Borrar todos los sorteos"

        QTest::mouseClick(w.estadisticas()->command5, Qt::LeftButton); // No, No
        QCOMPARE(f.dialogs.titles(),
                 (QStringList{QStringLiteral("Borrar..."), QStringLiteral("Borrar...")}));
        QCOMPARE(f.dir.read("kalinume.dat"), testing::encodeArchive(draws));
        QCOMPARE(f.readPenas()[0].Premios[3], std::int16_t{4});

        // Now a row click offers to delete that row's draw.
        f.dialogs.shown.clear();
        f.dialogs.answers = {true};
        w.estadisticas()->drawRowClicked(1);
        QCOMPARE(QString::fromStdString(f.dialogs.shown.at(0).text),
                 QStringLiteral("¿Seguro que quieres eliminar este sorteo?"));
        auto expected = draws;
        expected.erase(expected.end() - 2); // the second newest draw
        QCOMPARE(f.dir.read("kalinume.dat"), testing::encodeArchive(expected));
        QCOMPARE(w.estadisticas()->drawModel->rowCount(), 13);
        QCOMPARE(w.general()->hScroll1->maximum(), 13);

        // No to the draws, Yes to the peñas: the counters go, the creation date becomes today.
        f.dialogs.answers = {false, true};
        w.estadisticas()->deleteAllDrawsCommand();
        const auto reset = f.readPenas()[0];
        QCOMPARE(reset.Premios[3], std::int16_t{0});
        QCOMPARE(reset.Dia1, kToday);
        QCOMPARE(reset.Dia2, 0);
        QCOMPARE(f.dir.read("kalinume.dat"), testing::encodeArchive(expected));

        // Yes to the draws: the archive empties and the panel says so.
        f.dialogs.answers = {true, false};
        w.estadisticas()->deleteAllDrawsCommand();
        QVERIFY(f.dir.read("kalinume.dat").empty());
        QCOMPARE(w.estadisticas()->drawModel->rowCount(), 0);
        QCOMPARE(w.estadisticas()->label7->text(), QStringLiteral("TOTAL: 0 sorteos."));
        QCOMPARE(w.general()->label9[3]->text(), QStringLiteral("Fichero de datos vacío."));
    }

    void damagedArchiveIsEmptiedWithAWarning()
    {
        UiFixture f(kToday);
        auto draws = lastRealDraws(4);
        draws[1].numbers[2] = 50;
        f.writeDraws(draws);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        QVERIFY(f.dialogs.titles().contains(QStringLiteral("Error de lectura")));
        QVERIFY(f.dir.read("kalinume.dat").empty());
        QCOMPARE(w.general()->label9[3]->text(), QStringLiteral("Fichero de datos vacío."));
    }

    void aDamagedArchiveThatCannotBeEmptiedLeavesAnEmptyView()
    {
        UiFixture f(kToday);
        auto draws = lastRealDraws(4);
        draws[1].numbers[2] = 50;
        f.writeDraws(draws);
        f.writePenas({makeSimplePena("Mía", {{1, 2, 3, 4, 5, 6}}, "Todos", kToday - 30)});
        const auto damaged = f.dir.read("kalinume.dat");
        // A folder where the temporary file of the rewrite cannot be made.
        std::filesystem::create_directories(f.dir / "kalinume.tmp" / "dentro");
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        QCOMPARE(f.dialogs.titles(), (QStringList{QStringLiteral("Error de lectura"),
                                                  QStringLiteral("Error de escritura")}));
        QVERIFY(QString::fromStdString(f.dialogs.shown[1].text)
                    .startsWith(QStringLiteral("No se ha podido vaciar el archivo de sorteos.")));
        // Nothing lost on the disk; nothing of it shown.
        QCOMPARE(f.dir.read("kalinume.dat"), damaged);
        QCOMPARE(w.general()->label9[3]->text(), QStringLiteral("Fichero de datos vacío."));
        QVERIFY(!w.general()->hScroll1->isEnabled());
        QCOMPARE(w.estadisticas()->drawModel->rowCount(), 0);
        QCOMPARE(w.estadisticas()->label7->text(), QStringLiteral("TOTAL: 0 sorteos."));
        QCOMPARE(w.general()->simpleModel->rowCount(), 0);

        // The program goes on without asking again.
        w.viewsRefresh();
        w.drawStatusRefresh();
        w.activationRefresh();
        QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
    }

    void newsThatArriveDuringAnUpdateOpenWhenItEnds()
    {
        const std::string page =
            "<html><body><h1>Noticias</h1><p>" + std::string(300, 'x') + "</p></body></html>";
        TestHttpServer news([&](const testing::SeenRequest& request) {
            return request.target == "/kinforme.dat"
                       ? ServerReply::ok(page)
                       : ServerReply::withStatus(404, "Not Found", "");
        });
        TestHttpServer service(
            [](const testing::SeenRequest&) { return ServerReply::of(ServerReply::Kind::Silent); });
        results::CurlOptions o;
        o.connectTimeout = std::chrono::milliseconds(1000);
        // Long enough for the news to come first on a busy machine.
        o.totalTimeout = std::chrono::milliseconds(5000);
        results::CurlHttpClient http(o);
        results::CurlHttpClient files(quickFiles());
        UiFixture f(kToday);
        writeNewsFolder(f, news.port());
        ui::Principal& w = f.window(&http, service.baseUrl(), &files);
        QVERIFY(w.startup());
        QVERIFY(w.transfer()->newsRunning());
        w.startUpdate();
        QVERIFY(w.transfer()->requestRunning());

        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->newsRunning(), 10000);
        QVERIFY(w.transfer()->requestRunning());
        QVERIFY(w.transfer()->infor() == nullptr); // not over the update

        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        while (w.transfer()->timer1()->isActive()) {
            w.transfer()->updateTick();
        }
        QCOMPARE(f.dialogs.titles().last(), QStringLiteral("Error de conexión"));
        QVERIFY(w.transfer()->infor() != nullptr);
        QVERIFY(
            w.transfer()->infor()->webBrowser1->toPlainText().contains(QStringLiteral("Noticias")));
    }

    void anUpdateAskedForWhileTheDocumentDownloadsStartsAfterIt()
    {
        QTemporaryDir scratch;
        const std::string pdf = onePagePdf(scratch.filePath(QStringLiteral("acta.pdf")));
        const auto real = testing::loadRealDraws();
        const std::vector<storage::DrawRecord> answered(real.end() - 40, real.end());
        TestHttpServer server([&](const testing::SeenRequest& request) {
            if (request.target.rfind("/servicios/", 0) == 0) {
                return ServerReply::ok(
                    serviceAnswer(answered, testing::documentsAt("/f/acta.pdf")));
            }
            return request.target == "/f/acta.pdf" ? ServerReply::ok(pdf)
                                                   : ServerReply::withStatus(404, "Not Found", "");
        });
        results::CurlHttpClient http(quickFiles());
        results::CurlHttpClient files(quickFiles());
        UiFixture f(kToday);
        f.writeDraws({real.begin(), real.end() - 3});
        ui::Principal& w = f.window(&http, server.baseUrl(), &files);
        QVERIFY(w.startup());
        const auto serviceRequests = [&server] {
            std::size_t n = 0;
            for (const auto& r : server.requests()) {
                n += r.target.rfind("/servicios/", 0) == 0 ? 1 : 0;
            }
            return n;
        };

        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        w.transfer()->updateTick();
        QVERIFY(w.ultimo()->reportRunning());
        const QString finished = w.transfer()->label6->text();
        Q_EMIT w.transfer()->picture2->clicked(); // "Bajar sorteos" while the document comes
        QVERIFY(!w.transfer()->requestRunning());
        QVERIFY(w.transfer()->label6->text() != finished); // the click shows it was heard
        QCOMPARE(serviceRequests(), std::size_t{1});

        QTRY_VERIFY_WITH_TIMEOUT(!w.ultimo()->reportRunning(), 10000);
        QVERIFY(w.transfer()->updateRunning()); // the update asked for has started
        QTRY_COMPARE_WITH_TIMEOUT(serviceRequests(), std::size_t{2}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
    }

    // On the Monday after the newest draw, before its draw: the service lists Monday's draw on top,
    // not held yet, in real answers' shape (keys in alphabetical order, indented, escaped text).
    // The report is Saturday's, with Saturday's prizes.
    void updateShowsThePrizesAndTheOfficialDocument()
    {
        QTemporaryDir scratch;
        const std::string pdf = onePagePdf(scratch.filePath(QStringLiteral("acta.pdf")));
        const auto real = testing::loadRealDraws();
        const std::vector<storage::DrawRecord> answered(real.end() - 40, real.end());
        const domain::DayCount monday = real.back().drawDate + 2;
        testing::ServiceListing listing = testing::documentsAt("/f/acta_Á.pdf", true);
        listing.notHeldYet = monday;
        TestHttpServer server([&](const testing::SeenRequest& request) {
            if (request.target.rfind("/servicios/", 0) == 0) {
                return ServerReply::ok(serviceAnswer(answered, listing));
            }
            if (request.target == "/f/acta_%C3%81.pdf") {
                return ServerReply::ok(pdf);
            }
            return ServerReply::withStatus(404, "Not Found", "no");
        });
        results::CurlHttpClient http(quickFiles());
        results::CurlHttpClient files(quickFiles());
        UiFixture f(monday);
        f.writeDraws({real.begin(), real.end() - 3});
        ui::Principal& w = f.window(&http, server.baseUrl(), &files);
        QVERIFY(w.startup());
        ui::UltimoSorteoTab* tab = w.ultimo();
        QVERIFY(tab->text1->isVisibleTo(tab)); // nothing downloaded yet

        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        w.transfer()->updateTick();
        // The document comes off the window's thread; the report waits for it.
        QVERIFY(w.ultimo()->reportRunning());
        QCOMPARE(tab->label8->text(), QStringLiteral("Un momento. Actualizando información..."));
        QTRY_VERIFY_WITH_TIMEOUT(!w.ultimo()->reportRunning(), 10000);
        QCOMPARE(tab->label8->text(), QStringLiteral("-Informe del Sábado, 9 de agosto del 2025"));
        // Saturday's breakdown as the service writes it (no winner of the first category).
        const QStringList prizes = {QStringLiteral("0"), QStringLiteral("44297,09"),
                                    QStringLiteral("1397,44"), QStringLiteral("24,8"),
                                    QStringLiteral("4")};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tab->label10[static_cast<std::size_t>(i)]->text(), prizes[i]);
        }
        QVERIFY(tab->webBrowser1->isVisibleTo(tab));
        QVERIFY(!tab->text1->isVisibleTo(tab));
        QCOMPARE(tab->document->pageCount(), 1);
        QVERIFY(f.dir.exists("guiauso.pdf"));
        QCOMPARE(QString::fromStdString(w.ultimo()->report().reportUrl()),
                 QString::fromStdString(server.baseUrl()) + QStringLiteral("/f/acta_Á.pdf"));
        w.tabs()->setCurrentIndex(1);
        saveScreenshot(w, "ultimo-sorteo.png");
    }

    // The new draw's document cannot be downloaded: the document kept from an older draw is not
    // shown under the new draw's title; the "ATENCIÓN:" text is.
    void aFailedDocumentDownloadNeverShowsTheOldDocument()
    {
        QTemporaryDir scratch;
        const std::string pdf = onePagePdf(scratch.filePath(QStringLiteral("acta.pdf")));
        const auto real = testing::loadRealDraws();
        const std::vector<storage::DrawRecord> answered(real.end() - 40, real.end());
        TestHttpServer server([&](const testing::SeenRequest& request) {
            if (request.target.rfind("/servicios/", 0) == 0) {
                return ServerReply::ok(
                    serviceAnswer(answered, testing::documentsAt("/f/acta.pdf", true)));
            }
            return ServerReply::withStatus(404, "Not Found", "no");
        });
        results::CurlHttpClient http(quickFiles());
        results::CurlHttpClient files(quickFiles());
        UiFixture f(kToday);
        f.writeDraws({real.begin(), real.end() - 3});
        f.dir.write("guiauso.pdf", pdf); // an older draw's document
        ui::Principal& w = f.window(&http, server.baseUrl(), &files);
        QVERIFY(w.startup());
        ui::UltimoSorteoTab* tab = w.ultimo();

        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        w.transfer()->updateTick();
        QTRY_VERIFY_WITH_TIMEOUT(!w.ultimo()->reportRunning(), 10000);
        QCOMPARE(tab->label8->text(), QStringLiteral("-Informe del Sábado, 9 de agosto del 2025"));
        QVERIFY(!tab->webBrowser1->isVisibleTo(tab));
        QVERIFY(tab->text1->isVisibleTo(tab));
        QCOMPARE(tab->text1->toPlainText(),
                 QStringLiteral("\nATENCIÓN:\nLos datos del sorteo aún no están disponibles. "
                                "Intente más tarde."));
        QCOMPARE(f.dir.read("guiauso.pdf"), std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
    }

    void enteringTheReportTabDuringAnUpdateGoesBack()
    {
        TestHttpServer server(
            [](const testing::SeenRequest&) { return ServerReply::of(ServerReply::Kind::Silent); });
        results::CurlOptions o;
        o.connectTimeout = std::chrono::milliseconds(1000);
        o.totalTimeout = std::chrono::milliseconds(1500);
        results::CurlHttpClient http(o);
        UiFixture f(kToday);
        f.writeDraws(lastRealDraws(3));
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        w.tabs()->setCurrentIndex(2);
        w.startUpdate();
        QCOMPARE(w.tabs()->currentIndex(), 0);
        w.tabs()->setCurrentIndex(1);
        QCOMPARE(w.tabs()->currentIndex(), 0);
        w.transfer()->showNews();
        QVERIFY(w.transfer()->infor() == nullptr); // no news while updating
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
    }

    void newsPageOpensTheInformationWindowAndMovesTheWebAddress()
    {
        std::string page = "<html><body><h1>Noticias</h1><p>" + std::string(300, 'x') +
                           "</p><p>web:nuevo.kalibet.example/sitio></p></body></html>";
        TestHttpServer server([&](const testing::SeenRequest& request) {
            return request.target == "/kinforme.dat"
                       ? ServerReply::ok(page)
                       : ServerReply::withStatus(404, "Not Found", "");
        });
        results::CurlHttpClient files(quickFiles());
        UiFixture f(kToday);
        writeNewsFolder(f, server.port());
        ui::Principal& w = f.window(nullptr, {}, &files);
        QVERIFY(w.startup());
        // The page comes off the window's thread; the window opens once it is here.
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->newsRunning(), 10000);

        QVERIFY(w.transfer()->infor() != nullptr);
        QCOMPARE(w.transfer()->infor()->windowTitle(), QStringLiteral("Noticias del jefe..."));
        QVERIFY(w.transfer()->infor()->webBrowser1->isVisibleTo(w.transfer()->infor()));
        QVERIFY(
            w.transfer()->infor()->webBrowser1->toPlainText().contains(QStringLiteral("Noticias")));
        QVERIFY(w.transfer()->infor()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(storage::decodeSettings(f.dir.read("knums.ini")).webAddress.substr(0, 25),
                 std::string("nuevo.kalibet.example/sit"));

        // The support address slides right one step at a time, then bounces between the edges.
        ui::Infor* infor = w.transfer()->infor();
        const int x0 = infor->label1->x();
        infor->tick();
        QCOMPARE(infor->label1->x(), x0 + 1);
        for (int i = 0; i < 400; ++i) {
            infor->tick();
        }
        QVERIFY(infor->label1->x() >= 6 && infor->label1->x() <= 264);

        QTest::mouseClick(infor->label3, Qt::LeftButton);
        QTRY_VERIFY(w.transfer()->infor() == nullptr);
    }

    void aSilentNewsServerHoldsNeitherStartUpNorTheExit()
    {
        TestHttpServer server(
            [](const testing::SeenRequest&) { return ServerReply::of(ServerReply::Kind::Silent); });
        results::CurlOptions o = quickFiles();
        o.totalTimeout = std::chrono::minutes(10); // only the window's exit can end the request
        results::CurlHttpClient files(o);
        const std::string oldPage = "<p>" + std::string(400, 'v') + "</p>";
        {
            UiFixture f(kToday);
            writeNewsFolder(f, server.port());
            f.dir.write("informe.dat", std::string_view(oldPage));
            ui::Principal& w = f.window(nullptr, {}, &files);
            QVERIFY(w.startup());
            // Start-up is over while the page is still on its way.
            QVERIFY(w.transfer()->newsRunning());
            QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), std::size_t{1}, 10000);
            QVERIFY(w.transfer()->newsRunning());
            QVERIFY(w.transfer()->infor() == nullptr);
            w.exitPath();
            f.principal.reset(); // gives the request up instead of waiting for it
            QCOMPARE(f.dir.read("informe.dat"),
                     std::vector<std::uint8_t>(oldPage.begin(), oldPage.end()));
        }
        QCOMPARE(files.get(server.baseUrl() + "/after").error,
                 std::string(results::kShutDownError));
    }

    void shortNewsFileHidesThePage()
    {
        UiFixture f(kToday);
        f.dir.write("informe.dat", std::string_view("0123456789"));
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        QPushButton* verMensaje = w.transfer()->command6;
        QTest::mouseClick(verMensaje, Qt::LeftButton);
        QVERIFY(w.transfer()->infor() != nullptr);
        QVERIFY(!w.transfer()->infor()->webBrowser1->isVisibleTo(w.transfer()->infor()));
        w.transfer()->infor()->close();
        QTRY_VERIFY(w.transfer()->infor() == nullptr);

        f.dir.write("informe.dat", std::string_view("0123456789A"));
        w.transfer()->showNews();
        QVERIFY(w.transfer()->infor()->webBrowser1->isVisibleTo(w.transfer()->infor()));
    }
};

KALIBET_UI_TEST_MAIN(DrawsTabTests)
#include "draws_tab_tests.moc"
