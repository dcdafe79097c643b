// The money of the peñas in the window: the manager's figures and balance chart, the summary
// beside the tabs, the peña report, "Exportar resumen (CSV)..." and "Bajar importes de premios",
// each through the clicks a user makes. The figures are worked out by hand in
// tests/core/money/moneywalk_tests.cpp (here at the default price, 0,50 euros a bet).

#include "actualizacion/amountsdownload.h"
#include "actualizacion/transferpanel.h"
#include "configuracion/configurar.h"
#include "creacion/crea.h"
#include "domain/text1252.h"
#include "gestor/balancechart.h"
#include "gestor/gestortab.h"
#include "gestor/moneypanel.h"
#include "january2025.h"
#include "lookhelpers.h"
#include "money/amountscompletion.h"
#include "money/amountsfile.h"
#include "pdfreading.h"
#include "realdraws.h"
#include "results/curlhttpclient.h"
#include "results/trae.h"
#include "servicestandin.h"
#include "shell/principal.h"
#include "testhttpserver.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <fstream>
#include <sstream>

using namespace kalibet;
using testing::ServerReply;
using testing::TestHttpServer;
using testing::UiFixture;
using namespace testing::january2025;

namespace {

// "Bar": 2 bets every day from 06/01: 16 draws, won 1.530,00, spent 16,00, 2 without amounts.
// "Lunes": 1 bet on Mondays from 06/01: 3 draws, won 60.000,00, spent 1,50, 1 without amounts.
// "Multiple": 503 every day from 10/01: 12 draws, won 723.016,00, spent 264,00, 2 without.
std::vector<storage::PenaRecord> penas()
{
    storage::PenaRecord multiple =
        testing::makeMultiplePena("Multiple", 503, {2, 4, 9, 32, 42}, "Todos", jan(10));
    return {testing::makeSimplePena("Bar", {{8, 31, 32, 36, 1, 2}, {6, 28, 30, 31, 40, 10}},
                                    "Todos", jan(6)),
            testing::makeSimplePena("Lunes", {{1, 10, 14, 16, 27, 48}}, "Lunes", jan(6)), multiple};
}

void screenshot(QWidget& w, const char* name)
{
    if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
        QVERIFY(w.grab().save(folder + QLatin1Char('/') + QLatin1StringView(name)));
    }
}

/// The results service on 127.0.0.1: the real draws of the span asked for, in its shape; the
/// request numbered `failAt` (from 0) gets a 500.
struct Service
{
    std::vector<storage::DrawRecord> draws = drawsToJan21();
    std::atomic<int> failAt{-1};
    std::atomic<int> seen{0};
    TestHttpServer server{[this](const testing::SeenRequest& r) {
        if (seen++ == failAt) {
            return ServerReply::withStatus(500, "Internal Server Error", "<html>no</html>");
        }
        const auto date = [&](const std::string& key) {
            const std::string v = r.target.substr(r.target.find(key) + key.size() + 1, 8);
            return domain::dayCountFromCivil(std::stoi(v.substr(0, 4)), std::stoi(v.substr(4, 2)),
                                             std::stoi(v.substr(6, 2)));
        };
        std::vector<storage::DrawRecord> inside;
        for (const auto& d : draws) {
            if (d.drawDate >= date("fechaInicioInclusiva") &&
                d.drawDate <= date("fechaFinInclusiva")) {
                inside.push_back(d);
            }
        }
        return ServerReply::ok(testing::serviceAnswer(inside));
    }};
};

/// A folder with the draws, the amounts and the peñas, and the window started on it.
struct Window
{
    explicit Window(bool withAmounts = true, results::HttpClient* http = nullptr,
                    std::string host = {}, std::vector<storage::PenaRecord> more = {})
        : f(kToday)
    {
        f.writeDraws(drawsToJan21());
        if (withAmounts) {
            f.dir.write(money::PrizeAmountsFile::kFileName,
                        money::writeAmountsCsv(madeUpAmounts()));
        }
        std::vector<storage::PenaRecord> all = penas();
        all.insert(all.end(), more.begin(), more.end());
        f.writePenas(all);
        w = &f.window(http, std::move(host));
        w->resize(1260, 840);
        w->show();
        started = w->startup();
        gestor = w->gestor();
    }

    UiFixture f;
    ui::Principal* w = nullptr;
    ui::GestorTab* gestor = nullptr;
    bool started = false;
};

} // namespace

class MoneyUiTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theManagerShowsThePenasMoneyAndItsBalanceChart()
    {
        Window win;
        QVERIFY(win.started);
        clickTab(win.w->tabs(), 2);
        ui::MoneyPanel* money = win.gestor->money;

        clickRow(win.gestor->listView1, 1);
        QCOMPARE(money->ganado->text(), euros("60.000,00"));
        QCOMPARE(money->gastado->text(), euros("1,50"));
        QCOMPARE(money->balance->text(), euros("59.998,50"));
        QCOMPARE(money->sinImporte->text(), QStringLiteral("1 sorteo sin importe"));

        clickRow(win.gestor->listView1, 0);
        QCOMPARE(money->ganado->text(), euros("1.530,00"));
        QCOMPARE(money->gastado->text(), euros("16,00"));
        QCOMPARE(money->balance->text(), euros("1.514,00"));
        QCOMPARE(money->sinImporte->text(), QStringLiteral("2 sorteos sin importe"));

        // The balance chart, a click away from the prize chart: one point a draw played,
        // ending at the balance; after 06/01 (4 hits, 30,00 less 1,00) the balance is 29,00.
        auto* charts = win.gestor->findChild<QTabWidget*>(QStringLiteral("chartTabs"));
        QVERIFY(charts != nullptr);
        clickTab(charts, 1);
        QVERIFY(money->chart->isVisible());
        const std::vector<ui::ChartLook::Point>& points = money->chart->look().points;
        QCOMPARE(points.size(), std::size_t{16});
        QCOMPARE(points.front().date, QDate(2025, 1, 6));
        QCOMPARE(points.front().value, 29.0);
        QCOMPARE(points.back().value, 1514.0);
        // The last step is drawn at the height of 1514 on the axis in euros.
        QCOMPARE(points.back().at.y(), money->chart->look().yOf(1514.0));
        QVERIFY(money->chart->look().scale.high >= 1514.0);
        screenshot(*win.w, "money-manager.png");
        // The manager's page whole, whatever part of it the window's size leaves in sight.
        screenshot(*win.gestor, "money-detail.png");
        if (!qEnvironmentVariable("KALIBET_SCREENSHOTS").isEmpty()) {
            // The same on a dark desktop theme.
            const QPalette light = QApplication::palette();
            QApplication::setPalette(testing::darkDesktopPalette());
            QCoreApplication::processEvents();
            screenshot(*win.w, "money-manager-dark.png");
            QApplication::setPalette(light);
        }

        // The summary beside the tabs: all three peñas.
        ui::MoneySummary* all = win.w->moneySummary();
        QCOMPARE(all->ganado->text(), euros("784.546,00"));
        QCOMPARE(all->gastado->text(), euros("281,50"));
        QCOMPARE(all->balance->text(), euros("784.264,50"));
        QCOMPARE(all->sinImporte->text(), QStringLiteral("2 sorteos sin importe"));
        // A refresh with nothing changed walks nothing again.
        const int walks = all->walks();
        win.w->drawStatusRefresh();
        QCOMPARE(all->walks(), walks);
        QCOMPARE(all->ganado->text(), euros("784.546,00"));
    }

    void theReportShowsTheMoneyOfThePenaShown()
    {
        Window win;
        QVERIFY(win.started);
        std::filesystem::create_directories(win.f.dir / "reports");
        std::filesystem::copy_file(
            std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "reports" / "pena.html",
            win.f.dir / "reports" / "pena.html", std::filesystem::copy_options::overwrite_existing);
        clickTab(win.w->tabs(), 2);
        clickRow(win.gestor->listView1, 2);
        const QString pdf = QString::fromStdString((win.f.dir / "informe.pdf").string());
        win.f.dialogs.previewToPdf = pdf;
        QTest::mouseClick(win.gestor->image2, Qt::LeftButton);
        QCOMPARE(win.f.dialogs.previews, 1);
        QVERIFY(testing::looksLikePdf(pdf));
        KALIBET_SKIP_UNREAD_PDF("the report's figures");
#if KALIBET_PDF_VIEW
        QPdfDocument doc;
        QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
        const QString text = testing::pdfText(pdf);
        for (const QString& part : {QStringLiteral("Premios cobrados"), euros("723.016,00"),
                                    euros("264,00"), euros("722.752,00")}) {
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        }
        if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
            QVERIFY(
                doc.render(0, QSize(850, 1100)).save(folder + QStringLiteral("/money-report.png")));
        }
#endif
    }

    void exportSummaryWritesEveryPenasLine()
    {
        Window win;
        QVERIFY(win.started);
        clickTab(win.w->tabs(), 2);
        const std::filesystem::path file = win.f.dir / "resumen.csv";
        win.f.dialogs.saveFiles.push_back(QString::fromStdString(file.string()));
        QTest::mouseClick(win.gestor->money->exportarResumen, Qt::LeftButton);
        const std::string text = domain::fromWindows1252(readFile(file));
        QVERIFY2(text.starts_with("Peña;Tipo;Apuestas;Días;Creación;Sorteos;"), text.c_str());
        // The hits are those of the euros won; no winning bet waits for its amounts. Net of the
        // state's 20 % over 40.000 € a bet: the 5+C of 60.000 € pays 4.000 €, the 6 of
        // 600.000 € pays 112.000 €.
        for (const char* part :
             {"\nBar;Sencilla;2;Todos;06/01/2025;16;0;1;1;0;0;1530,00;16,00;1514,00;2;0;1530,00\n",
              "\nLunes;Sencilla;1;Lunes;06/01/2025;3;0;0;0;1;0;60000,00;1,50;59998,50;1;0;"
              "56000,00\n",
              "\nMultiple;Múltiple;44;Todos;10/01/2025;12;4;0;42;1;1;723016,00;264,00;722752,00;2;"
              "0;607016,00\n"}) {
            QVERIFY2(text.find(part) != std::string::npos, part);
        }
        QCOMPARE(win.f.dialogs.shown.back().title, std::string("Exportar resumen"));
    }

    // The price typed in the settings window: the peña shown and the summary follow at once,
    // the new price counts from its day on (the clock says 21/01 at noon, before that evening's
    // draw), and the next start-up still knows what each draw cost.
    void aNewPriceCountsFromItsDayOnAndShowsAtOnce()
    {
        Window win;
        QVERIFY(win.started);
        clickTab(win.w->tabs(), 2);
        clickRow(win.gestor->listView1, 0);
        ui::MoneyPanel* money = win.gestor->money;
        QCOMPARE(money->gastado->text(), euros("16,00"));
        QCOMPARE(win.w->moneySummary()->gastado->text(), euros("281,50"));

        win.w->findChild<QAction*>(QStringLiteral("confi"))->trigger();
        QVERIFY(win.w->configurar() != nullptr);
        win.w->configurar()->text1->selectAll();
        QTest::keyClicks(win.w->configurar()->text1, QStringLiteral("1"));
        // "Bar": 15 draws x 2 bets x 0,50 + 21/01 x 2 bets x 1,00. "Multiple" (44 bets): 11 draws
        // at 22,00 + 21/01 at 44,00 = 286,00; "Lunes" played no draw since: 1,50.
        QCOMPARE(money->gastado->text(), euros("17,00"));
        QCOMPARE(money->balance->text(), euros("1.513,00"));
        QCOMPARE(win.w->moneySummary()->gastado->text(), euros("304,50"));

        win.w->activationRefresh();
        win.f.principal.reset();
        ui::Principal& again = win.f.window();
        QVERIFY(again.startup());
        clickTab(again.tabs(), 2);
        clickRow(again.gestor()->listView1, 0);
        QCOMPARE(again.gestor()->money->gastado->text(), euros("17,00"));
        QCOMPARE(again.moneySummary()->gastado->text(), euros("304,50"));
    }

    // "Editar Peña" on "Lunes", which then plays every day: the Mondays it played before keep
    // their cost, and only the draw of that evening is added (not the 16 draws since 06/01).
    void anEditedPenaKeepsWhatItPlayedBefore()
    {
        Window win;
        QVERIFY(win.started);
        win.w->show();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(win.w, &activate); // the first activation
        clickTab(win.w->tabs(), 2);
        clickRow(win.gestor->listView1, 1);
        QCOMPARE(win.gestor->money->gastado->text(), euros("1,50"));
        QTest::mouseClick(win.gestor->command7, Qt::LeftButton); // "Editar Peña"
        ui::Crea* editor = win.w->crea();
        QVERIFY(editor != nullptr);
        QRadioButton* todos = nullptr;
        for (QRadioButton* option : editor->option) {
            if (option->text() == QStringLiteral("Semanal")) { // stored as "Todos"
                todos = option;
            }
        }
        QVERIFY(todos != nullptr);
        QTest::mouseClick(todos, Qt::LeftButton);
        QCoreApplication::sendEvent(editor, &activate);
        editor->close();
        QCoreApplication::sendEvent(win.w, &activate); // back from the editor

        clickRow(win.gestor->listView1, 1);
        QCOMPARE(win.gestor->listView1->topLevelItem(1)->text(3).trimmed(),
                 QStringLiteral("Todos"));
        // 06/01, 13/01, 20/01 and now 21/01: 4 draws at 0,50.
        QCOMPARE(win.gestor->money->gastado->text(), euros("2,00"));
        QCOMPARE(win.gestor->money->ganado->text(), euros("60.000,00"));
        QCOMPARE(win.w->moneySummary()->gastado->text(), euros("282,00"));
    }

    // A peña whose bets hit on the two draws without amounts: the prizes wait for them, told
    // beside the balance, and the money spent is still counted.
    void prizesWithoutAmountsAreToldAsPending()
    {
        // 20/01/2025: 1 2 12 33 34 38; 21/01/2025: 7 10 15 17 37 42.
        Window win(
            true, nullptr, {},
            {testing::makeSimplePena("Pendiente", {{1, 2, 12, 33, 40, 41}, {7, 10, 15, 17, 37, 3}},
                                     "Todos", jan(20))});
        QVERIFY(win.started);
        clickTab(win.w->tabs(), 2);
        clickRow(win.gestor->listView1, 3);
        ui::MoneyPanel* money = win.gestor->money;
        QCOMPARE(money->ganado->text(), euros("0,00"));
        QCOMPARE(money->gastado->text(), euros("2,00"));
        QCOMPARE(money->balance->text(), euros("-2,00"));
        QCOMPARE(money->sinImporte->text(), QStringLiteral("2 sorteos sin importe"));
        QCOMPARE(money->pendientes->text(),
                 QStringLiteral("sin contar 2 premios pendientes de importe: 1 de 5, 1 de 4"));
        QVERIFY(money->pendientes->isVisibleTo(win.gestor));
        QVERIFY(money->reintegro->text().contains(QStringLiteral("reintegro")));
        // The balance chart marks both draws.
        QCOMPARE(money->chart->marks(),
                 (std::vector<QDate>{QDate(2025, 1, 20), QDate(2025, 1, 21)}));
        // All peñas: still the 2 draws of 20/01 and 21/01, not one per peña.
        ui::MoneySummary* all = win.w->moneySummary();
        QCOMPARE(all->sinImporte->text(), QStringLiteral("2 sorteos sin importe"));
        QCOMPARE(all->pendientes->text(),
                 QStringLiteral("sin contar 2 premios pendientes de importe: 1 de 5, 1 de 4"));
        QCOMPARE(all->gastado->text(), euros("283,50"));
        screenshot(*win.w, "money-pending.png");
    }

    // "Bajar importes de premios" from the General menu against a local results service: the
    // draws since the oldest peña's creation (06/01) in one request of 16 days, then nothing
    // more to ask.
    void bajarImportesFillsTheMoney()
    {
        Service service;
        results::CurlHttpClient http;
        Window win(false, &http, service.server.baseUrl());
        QVERIFY(win.started);
        clickTab(win.w->tabs(), 2);
        clickRow(win.gestor->listView1, 0);
        ui::MoneyPanel* money = win.gestor->money;
        QCOMPARE(money->ganado->text(), euros("0,00"));
        QCOMPARE(money->sinImporte->text(), QStringLiteral("16 sorteos sin importe"));

        auto* action = win.w->findChild<QAction*>(QStringLiteral("bajarImportes"));
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), QStringLiteral("Bajar importes de premios"));
        action->trigger();
        // No update starts while it runs (both would ask the same service).
        QVERIFY(win.w->amountsDownload()->running());
        win.w->startUpdate();
        QVERIFY(!win.w->transfer()->requestRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!win.w->amountsDownload()->running(), 10000);
        QCOMPARE(service.server.requests().size(), std::size_t{1});
        QVERIFY(service.server.requests()[0].target.find(
                    "fechaInicioInclusiva=20250106&fechaFinInclusiva=20250121") !=
                std::string::npos);
        QCOMPARE(win.w->transfer()->label6->text(), QStringLiteral("TRANSFERENCIA FINALIZADA"));
        QCOMPARE(win.f.dialogs.shown.back().title, std::string("Bajar importes de premios"));
        QCOMPARE(win.w->session().amounts().size(), std::size_t{16});
        QVERIFY(win.f.dir.exists(money::PrizeAmountsFile::kFileName));
        // The service's amounts (realanswers.h): 44297,09 for 5 + C, 1397,44 for 5, 24,8 for 4,
        // 4 for 3. "Bar": 24,80 (06/01, 4 hits) + 1.397,44 (07/01, 5 hits).
        clickRow(win.gestor->listView1, 0);
        QCOMPARE(money->ganado->text(), euros("1.422,24"));
        QCOMPARE(money->sinImporte->text(), QString());
        // The summary beside the tabs follows the new amounts.
        QCOMPARE(win.w->moneySummary()->sinImporte->text(), QString());
        QVERIFY(win.w->moneySummary()->ganado->text() != euros("0,00"));

        // Nothing more to ask: said, and no request made.
        action->trigger();
        QCOMPARE(service.server.requests().size(), std::size_t{1});
        QCOMPARE(win.f.dialogs.shown.back(), money::nothingToCompleteMessage());
    }

    // A peña created 120 days before: three requests; the second fails, the first's amounts stay
    // and the user learns from when they lack.
    void bajarImportesStopsAtTheFirstFailure()
    {
        Service service;
        service.failAt = 1;
        results::CurlHttpClient http;
        const domain::DayCount since = kToday - 119;
        Window win(false, &http, service.server.baseUrl(),
                   {testing::makeSimplePena("Vieja", {{1, 2, 3, 4, 5, 6}}, "Todos", since)});
        QVERIFY(win.started);
        win.w->findChild<QAction*>(QStringLiteral("bajarImportes"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!win.w->amountsDownload()->running(), 10000);
        QCOMPARE(service.server.requests().size(), std::size_t{2});
        const auto& shown = win.f.dialogs.shown;
        QVERIFY(shown.size() >= 2);
        QCOMPARE(shown[shown.size() - 2],
                 results::downloadErrorMessage(500, "Internal Server Error"));
        QCOMPARE(shown.back().icon, session::Icon::Warning);
        QVERIFY2(shown.back().text.find("Faltan los importes desde el " +
                                        domain::longDateText(since + 50)) != std::string::npos,
                 shown.back().text.c_str());
        std::size_t firstSpan = 0;
        for (const auto& d : service.draws) {
            firstSpan += d.drawDate >= since && d.drawDate <= since + 49 ? 1 : 0;
        }
        QCOMPARE(win.w->session().amounts().size(), firstSpan);
        QVERIFY(win.w->transfer()->picture2->isEnabled());
        // The panel as a failed transfer leaves it, not "TRANSFERENCIA FINALIZADA".
        QCOMPARE(win.w->transfer()->label6->text(), QString());
        QCOMPARE(win.w->transfer()->progressBar1->value(), 0);
    }

    // An update keeps the amounts of the draws it brings; the newest draw of the answer has no
    // breakdown yet: it comes in without amounts, and the transfer panel says so.
    void anUpdateKeepsTheAmountsAndSaysWhichLack()
    {
        const std::vector<storage::DrawRecord> all = drawsToJan21();
        const std::vector<storage::DrawRecord> answered(all.end() - 20, all.end());
        std::vector<testing::ServiceDrawFixture> listed = testing::serviceDraws(answered);
        listed.back().state = testing::ServiceDrawFixture::State::Drawn;
        const std::string answer = testing::serviceAnswer(listed);
        TestHttpServer server([&](const testing::SeenRequest&) { return ServerReply::ok(answer); });
        results::CurlHttpClient http;
        UiFixture f(kToday);
        f.writeDraws({all.begin(), all.end() - 3});
        f.writePenas(penas());
        ui::Principal& w = f.window(&http, server.baseUrl());
        QVERIFY(w.startup());
        w.startUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!w.transfer()->requestRunning(), 10000);
        for (int n = 0; w.transfer()->timer1()->isActive() && n < 10; ++n) {
            w.transfer()->updateTick();
        }
        QCOMPARE(w.transfer()->label6->text(), QStringLiteral("TRANSFERENCIA FINALIZADA"));
        QCOMPARE(w.session().archive().drawCount(), all.size());
        QCOMPARE(w.session().amounts().size(), std::size_t{19});
        QCOMPARE(w.session().amounts().find(kToday), nullptr);
        QVERIFY(w.session().amounts().find(kToday - 1) != nullptr);
        QCOMPARE(w.transfer()->label59->toolTip(),
                 QStringLiteral("Importes de premios: 1 sorteo sin importe."));
        money::PrizeAmountsFile reread(f.dir.path());
        QVERIFY(!reread.load().setAside);
        QCOMPARE(reread.size(), std::size_t{19});
    }

    // A damaged kalipremios.csv is set aside at start and the user told once.
    void aDamagedAmountsFileIsSetAsideAndToldOnce()
    {
        UiFixture f(kToday);
        f.writeDraws(drawsToJan21());
        f.writePenas(penas());
        f.dir.write(money::PrizeAmountsFile::kFileName, std::string_view("no es un archivo"));
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        const auto told = std::count(f.dialogs.shown.begin(), f.dialogs.shown.end(),
                                     money::amountsSetAsideMessage());
        QCOMPARE(told, 1);
        QVERIFY(f.dir.exists(money::PrizeAmountsFile::kBadName));
        QVERIFY(!f.dir.exists(money::PrizeAmountsFile::kFileName));
        // Later refreshes say nothing more.
        clickTab(w.tabs(), 2);
        clickRow(w.gestor()->listView1, 1);
        w.drawStatusRefresh();
        QCOMPARE(std::count(f.dialogs.shown.begin(), f.dialogs.shown.end(),
                            money::amountsSetAsideMessage()),
                 1);
        // The refresh shows peña 1 ("Bar"): none of its 16 draws has amounts now.
        QCOMPARE(w.gestor()->money->sinImporte->text(), QStringLiteral("16 sorteos sin importe"));
    }
};

KALIBET_UI_TEST_MAIN(MoneyUiTests)
#include "money_ui_tests.moc"
