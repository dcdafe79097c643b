// What the main window looks like on the screens it meets: run on offscreen screens of
// 1280x900 and of 1366x728 (the free area of a 1366x768 laptop screen under a panel).

#include "estadisticas/estadisticasgrafico.h"
#include "gestor/balancechart.h"
#include "gestor/gestortab.h"
#include "gestor/memberspanel.h"
#include "gestor/moneypanel.h"
#include "gestor/prizechart.h"
#include "gestor/resumenpenas.h"
#include "lookhelpers.h"
#include "money/amountsfile.h"
#include "realdraws.h"
#include "shell/principal.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

using namespace kalibet;
using testing::UiFixture;

namespace {

// The day after the newest real draw.
const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

/// `count` simple peñas of `bets` bets each, playing every day for the last 400 days.
std::vector<storage::PenaRecord> manyPenas(int count, int bets)
{
    return testing::manyPenas(count, kToday - 400, [bets](int) { return bets; });
}

using testing::screenshot;

/// The window's frame lies inside the free area of its screen.
bool onScreen(const QWidget& w)
{
    return w.screen()->availableGeometry().contains(w.frameGeometry());
}

QString describe(const QWidget& w)
{
    const QRect f = w.frameGeometry();
    const QRect a = w.screen()->availableGeometry();
    return QStringLiteral("frame %1,%2 %3x%4 in %5x%6, minimum %7x%8")
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(a.width())
        .arg(a.height())
        .arg(w.minimumSize().width())
        .arg(w.minimumSize().height());
}

/// The last 300 real draws and 200 peñas of 40 bets each.
void writeTwoHundredPenas(UiFixture& f)
{
    const std::vector<storage::DrawRecord> real = testing::loadRealDraws();
    f.writeDraws({real.end() - 300, real.end()});
    f.writePenas(manyPenas(200, 40));
}

/// The user clicks a tab's caption.
void clickTab(ui::Principal& w, int index)
{
    QTabBar* bar = w.tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(w.tabs()->currentIndex(), index);
}

/// No two texts of a chart overlap, and each lies inside the chart.
void checkTexts(const ui::Chart* chart)
{
    const std::vector<ui::ChartLook::Text> texts = chart->look().texts();
    QVERIFY(!texts.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QVERIFY2(QRectF(chart->rect()).adjusted(-0.01, -0.01, 0.01, 0.01).contains(texts[i].rect),
                 qPrintable(chart->objectName() + QStringLiteral(": ") + texts[i].text));
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            QVERIFY2(!texts[i].rect.intersects(texts[j].rect),
                     qPrintable(chart->objectName() + QStringLiteral(": ") + texts[i].text +
                                QStringLiteral(" / ") + texts[j].text));
        }
    }
}

/// The value axis of a chart counts in whole numbers, each label once, and no two texts of the
/// chart overlap.
void checkWholeNumbers(const ui::Chart* chart)
{
    const ui::ChartLook& look = chart->look();
    QVERIFY2(look.scale.ticks.size() >= 2, qPrintable(chart->objectName()));
    QVERIFY2(look.scale.step >= 1.0, qPrintable(chart->objectName()));
    QStringList labels;
    for (const ui::Tick& t : look.scale.ticks) {
        QVERIFY2(std::abs(t.value - std::round(t.value)) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2").arg(chart->objectName()).arg(t.value)));
        QCOMPARE(QString(t.text).remove(QLatin1Char('.')).toLongLong(), std::llround(t.value));
        labels.append(t.text);
    }
    labels.removeDuplicates();
    QCOMPARE(labels.size(), static_cast<qsizetype>(look.scale.ticks.size()));
    checkTexts(chart);
}

} // namespace

class WindowLookTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWindowFitsTheScreenWithTheFullArchive()
    {
        UiFixture f(kToday);
        f.writeDraws(testing::loadRealDraws());
        // The first peña has the most bets a simple peña can hold in sight: its list is long.
        std::vector<storage::PenaRecord> penas = manyPenas(20, 3);
        penas[0] = manyPenas(1, 40)[0];
        f.writePenas(penas);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(20);
        QVERIFY2(onScreen(w), qPrintable(describe(w)));
        const QSize opened = w.size();
        const QRect free = w.screen()->availableGeometry();
        // It opens as large as the screen allows, up to its usual size.
        QVERIFY2(opened.width() >= std::min(1200, free.width() - 20), qPrintable(describe(w)));
        QVERIFY2(opened.height() >= std::min(800, free.height() - 60), qPrintable(describe(w)));

        for (const int tab : {0, 1, 2, 3, 4, 3, 0}) {
            clickTab(w, tab);
            QTest::qWait(10);
            QVERIFY2(onScreen(w), qPrintable(QStringLiteral("tab %1: ").arg(tab) + describe(w)));
            QCOMPARE(w.size(), opened);
            screenshot(&w, QStringLiteral("tab%1").arg(tab));
        }
    }

    void twoHundredPenasLeaveThePenaCommandsWithinReach()
    {
        UiFixture f(kToday);
        writeTwoHundredPenas(f);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickTab(w, 2);
        QTest::qWait(10);
        QVERIFY2(onScreen(w), qPrintable(describe(w)));
        const QRect free = w.screen()->availableGeometry();
        // What the window shows never raises its minimum size: it stays that of an empty folder,
        // well inside the screen.
        UiFixture empty(kToday);
        ui::Principal& bare = empty.window();
        QVERIFY(bare.startup());
        bare.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));
        QCOMPARE(w.minimumSize(), bare.minimumSize());
        QVERIFY2(w.minimumSize().height() <= free.height() * 2 / 3, qPrintable(describe(w)));
        QVERIFY2(w.minimumSize().width() <= free.width() / 2, qPrintable(describe(w)));
        bare.close();
        screenshot(&w, QStringLiteral("gestor-200"));

        ui::GestorTab* gestor = w.gestor();
        for (QPushButton* command : {gestor->command3, gestor->command7, gestor->command2}) {
            const QPoint centre = command->mapToGlobal(command->rect().center());
            QVERIFY2(free.contains(centre), qPrintable(command->text()));
            // Nothing covers it and no scroll area hides it: a click there lands on it.
            QCOMPARE(w.childAt(w.mapFromGlobal(centre)), command);
            const std::size_t before = f.dialogs.shown.size();
            QTest::mouseClick(command, Qt::LeftButton);
            // No row is selected: the command answers with its message.
            QCOMPARE(f.dialogs.shown.size(), before + 1);
        }
    }

    // The members of a peña never grow the window: with 200 peñas and 50 members in the peña
    // shown it keeps its size and its minimum, on the screen.
    void fiftyMembersKeepTheWindowOnTheScreen()
    {
        UiFixture f(kToday);
        writeTwoHundredPenas(f);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickTab(w, 2);
        QTest::qWait(10);
        const QSize opened = w.size();
        const QSize minimum = w.minimumSize();
        QVERIFY(testing::importMembers(f, w.gestor(), testing::membersList("Peña número 1", 50)));
        QTest::qWait(10);
        QCOMPARE(w.gestor()->socios->lista->topLevelItemCount(), 50);
        QVERIFY2(onScreen(w), qPrintable(describe(w)));
        QCOMPARE(w.size(), opened);
        QCOMPARE(w.minimumSize(), minimum);
        screenshot(&w, QStringLiteral("gestor-200-socios"));
    }

    void everyChartCountsInWholeNumbersOnAnEmptyFolder()
    {
        UiFixture f(kToday);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        checkWholeNumbers(w.resumen()->msChart2);
        checkWholeNumbers(w.gestor()->msChart3);
        checkWholeNumbers(w.grafico()->mSChart1);
        screenshot(&w, QStringLiteral("empty"));
    }

    void thePrizeChartCountsInWholeNumbers_data()
    {
        QTest::addColumn<int>("sinPremio");
        QTest::addColumn<int>("premios");
        QTest::addColumn<QStringList>("figures");
        QTest::newRow("one draw") << 1 << 0
                                  << QStringList{QStringLiteral("1"), QStringLiteral("0")};
        QTest::newRow("two") << 2 << 1 << QStringList{QStringLiteral("2"), QStringLiteral("1")};
        QTest::newRow("three") << 0 << 3 << QStringList{QStringLiteral("0"), QStringLiteral("3")};
        QTest::newRow("seven") << 7 << 5 << QStringList{QStringLiteral("7"), QStringLiteral("5")};
        QTest::newRow("thirteen") << 13 << 2
                                  << QStringList{QStringLiteral("13"), QStringLiteral("2")};
        QTest::newRow("ninety-nine")
            << 99 << 40 << QStringList{QStringLiteral("99"), QStringLiteral("40")};
        QTest::newRow("777") << 120 << 777
                             << QStringList{QStringLiteral("120"), QStringLiteral("777")};
        QTest::newRow("1352") << 1352 << 20
                              << QStringList{QStringLiteral("1.352"), QStringLiteral("20")};
        QTest::newRow("32767") << 32767 << 32767
                               << QStringList{QStringLiteral("32.767"), QStringLiteral("32.767")};
    }

    void thePrizeChartCountsInWholeNumbers()
    {
        QFETCH(int, sinPremio);
        QFETCH(int, premios);
        QFETCH(QStringList, figures);
        ui::PrizeChart chart(QStringLiteral("Aciertos"), QStringLiteral("Nada jugado."));
        chart.setData({sinPremio, premios});
        checkWholeNumbers(&chart);
        // The tallest bar fits, with its figure above it.
        const ui::ChartLook& look = chart.look();
        QVERIFY(look.scale.high >= std::max(sinPremio, premios));
        QCOMPARE(look.bars.size(), std::size_t{2});
        for (const ui::ChartLook::Bar& b : look.bars) {
            QVERIFY(b.rect.top() >= look.plot.top());
        }
        QCOMPARE(look.valueLabels.size(), std::size_t{2});
        QCOMPARE(look.valueLabels[0].text, figures[0]);
        QCOMPARE(look.valueLabels[1].text, figures[1]);
        QVERIFY(look.note.text.isEmpty());
    }

    void theSummarySaysWhenNothingWasPlayed_data()
    {
        QTest::addColumn<bool>("withPena");
        QTest::newRow("no peña") << false;
        QTest::newRow("a peña created after the last draw") << true;
    }

    void theSummarySaysWhenNothingWasPlayed()
    {
        QFETCH(bool, withPena);
        UiFixture f(kToday);
        const std::vector<storage::DrawRecord> real = testing::loadRealDraws();
        f.writeDraws({real.end() - 30, real.end()});
        if (withPena) {
            f.writePenas(
                {testing::makeSimplePena("Peña nueva", {{3, 9, 17, 24, 40, 41}}, "Todos", kToday)});
        }
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(10);
        // Beside the tabs: the sentence in the middle of the plot, no bar and no figure.
        ui::PrizeChart* chart = w.resumen()->msChart2;
        QVERIFY(chart->isVisible());
        const ui::ChartLook& look = chart->look();
        QCOMPARE(look.note.text, QStringLiteral("Ninguna peña ha jugado todavía."));
        QVERIFY(look.plot.contains(look.note.rect.center()));
        QVERIFY(look.valueLabels.empty());
        for (const ui::ChartLook::Bar& b : look.bars) {
            QCOMPARE(b.rect.height(), 0.0);
        }
        checkTexts(chart);
        // And so on the screen: the sentence is written, no bar's colour shows.
        const QImage shot = chart->grab().toImage();
        bool written = false;
        bool barShown = false;
        const QRect note = look.note.rect.toAlignedRect().intersected(shot.rect());
        for (int y = note.top(); y <= note.bottom(); ++y) {
            for (int x = note.left(); x <= note.right(); ++x) {
                written = written || shot.pixelColor(x, y) != look.background;
            }
        }
        const QRect plot = look.plot.toAlignedRect();
        for (int y = plot.top(); y <= plot.bottom(); ++y) {
            for (int x = plot.left(); x <= plot.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                barShown = barShown || c == ui::PrizeChart::sinPremioColour() ||
                           c == ui::PrizeChart::premiosColour();
            }
        }
        QVERIFY(written);
        QVERIFY(!barShown);
        screenshot(chart, withPena ? QStringLiteral("chart-resumen-new-pena")
                                   : QStringLiteral("chart-resumen-no-pena"));
        if (withPena) {
            // The peña's own chart says it too.
            QCOMPARE(w.gestor()->msChart3->look().note.text,
                     QStringLiteral("Sin sorteos jugados todavía."));
        }
    }

    void theStatisticsNumbersNeverTouch()
    {
        UiFixture f(kToday);
        f.writeDraws(testing::loadRealDraws());
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        clickTab(w, 3);
        QTest::qWait(10);
        ui::EstadisticasGrafico* grafico = w.grafico();
        const auto check = [&](const QString& when) {
            // Every number under its bar, at a readable size, none touching the next.
            const ui::ChartLook& look = grafico->mSChart1->look();
            QCOMPARE(look.axisLabels.size(), std::size_t{25});
            for (std::size_t i = 1; i < look.axisLabels.size(); ++i) {
                QVERIFY2(look.axisLabels[i].rect.left() >= look.axisLabels[i - 1].rect.right() + 2,
                         qPrintable(when));
            }
            QVERIFY2(look.axisFont.pointSizeF() >= 6.5, qPrintable(when));
            checkWholeNumbers(grafico->mSChart1);
        };
        check(QStringLiteral("window"));
        screenshot(&w, QStringLiteral("estadisticas"));
        // The same at the window's smallest.
        w.resize(w.minimumSize());
        QTest::qWait(10);
        check(QStringLiteral("smallest window"));
        screenshot(&w, QStringLiteral("estadisticas-smallest"));
    }

    void theChartsReadWithTheFullArchiveOnLightAndDark()
    {
        UiFixture f(kToday);
        const std::vector<storage::DrawRecord> real = testing::loadRealDraws();
        f.writeDraws(real);
        // Amounts for the last 400 draws; a peña of eight bets every day for 400 days, one of
        // them five numbers of a draw 150 days back: its balance falls below zero, jumps up with
        // that prize and falls again.
        money::AmountsByDate amounts;
        for (auto d = real.end() - 400; d != real.end(); ++d) {
            amounts[d->drawDate] = money::PrizeAmounts{{60000000, 6000000, 150000, 3000, 400}};
        }
        f.dir.write(money::PrizeAmountsFile::kFileName, money::writeAmountsCsv(amounts));
        const storage::DrawRecord& hit = real[real.size() - 150];
        std::array<std::int16_t, 6> five{};
        std::copy_n(hit.numbers.begin(), 5, five.begin());
        five[5] = static_cast<std::int16_t>(hit.numbers[5] % 49 + 1 == hit.numbers[6]
                                                ? (hit.numbers[6] % 49) + 1
                                                : hit.numbers[5] % 49 + 1);
        std::vector<storage::PenaRecord> penas = manyPenas(1, 7);
        std::vector<std::array<std::int16_t, 6>> bets{five};
        for (int b = 0; b < 7; ++b) {
            std::array<std::int16_t, 6> bet{};
            for (std::size_t i = 0; i < 6; ++i) {
                bet[i] = static_cast<std::int16_t>(1 + (b * 7 + static_cast<int>(i) * 8) % 49);
            }
            bets.push_back(bet);
        }
        penas[0] = testing::makeSimplePena("Peña del bar", bets, "Todos", kToday - 400);
        f.writePenas(penas);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        w.showAndActivate();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        clickTab(w, 2);
        auto* chartTabs = w.gestor()->findChild<QTabWidget*>(QStringLiteral("chartTabs"));
        QVERIFY(chartTabs != nullptr);
        ui::BalanceChart* balance = w.gestor()->money->chart;
        const auto shoot = [&](const QString& suffix) {
            QTest::qWait(10);
            screenshot(&w, QStringLiteral("charts-gestor") + suffix);
            screenshot(w.resumen()->msChart2, QStringLiteral("chart-resumen") + suffix);
            screenshot(w.gestor()->msChart3, QStringLiteral("chart-aciertos") + suffix);
            QTabBar* bar = chartTabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
            QTest::qWait(10);
            QVERIFY(balance->isVisible());
            screenshot(&w, QStringLiteral("charts-balance") + suffix);
            screenshot(balance, QStringLiteral("chart-balance") + suffix);
            // The balance crosses zero: the axis shows euros on both sides of it.
            const ui::ChartLook& look = balance->look();
            QVERIFY(look.scale.low < 0 && look.scale.high > 0);
            QVERIFY(look.axisLabels.size() >= 2);
            checkTexts(balance);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
            checkTexts(w.gestor()->msChart3);
            checkTexts(w.resumen()->msChart2);

            clickTab(w, 3);
            auto* comparativa =
                w.findChild<QCheckBox*>(QStringLiteral("Check3_%1").arg(stats::kComparativaBox));
            QVERIFY(comparativa != nullptr);
            screenshot(&w, QStringLiteral("charts-estadisticas") + suffix);
            screenshot(w.grafico()->mSChart1, QStringLiteral("chart-estadisticas") + suffix);
            checkTexts(w.grafico()->mSChart1);
            comparativa->click();
            QTest::qWait(10);
            screenshot(&w, QStringLiteral("charts-comparativa") + suffix);
            ui::GridChart* grid = w.grafico()->weekdayGrid;
            QVERIFY(grid->isVisible());
            QVERIFY(!w.grafico()->mSChart1->isVisible());
            screenshot(grid, QStringLiteral("chart-comparativa") + suffix);
            // A cell a number and weekday, each with its count written at a readable size.
            const ui::ChartLook& cells = grid->look();
            QCOMPARE(cells.cells.size(), std::size_t{7 * 25});
            QCOMPARE(cells.cellLabels.size(), std::size_t{7 * 25});
            QVERIFY(cells.cellFont.pointSizeF() >= 6.5);
            for (std::size_t i = 0; i < cells.cells.size(); ++i) {
                QVERIFY(cells.cells[i].rect.contains(cells.cellLabels[i].rect));
            }
            QCOMPARE(cells.axisLabels.size(), std::size_t{7});
            QCOMPARE(cells.rowLabels.size(), std::size_t{25});
            checkTexts(grid);
            comparativa->click();
            clickTab(w, 2);
        };
        shoot(QStringLiteral("-light"));
        const QPalette light = QApplication::palette();
        QApplication::setPalette(testing::darkDesktopPalette());
        QCoreApplication::processEvents();
        QCOMPARE(balance->look().text, QColor(0xE8, 0xE8, 0xE8));
        QCOMPARE(w.grafico()->mSChart1->look().background, QColor(0x20, 0x20, 0x20));
        QCOMPARE(w.grafico()->weekdayGrid->look().background, QColor(0x20, 0x20, 0x20));
        shoot(QStringLiteral("-dark"));
        QApplication::setPalette(light);
    }

    void theSummaryShowsWhatTheStartUpCounted()
    {
        UiFixture f(kToday);
        const std::vector<storage::DrawRecord> real = testing::loadRealDraws();
        f.writeDraws({real.end() - 30, real.end()});
        // The peñas start the day before the newest real draw. Friday 08/08/2025 is 9, 24, 29,
        // 35, 38, 41: the first bet of each peña has 3 hits in it; Saturday 09/08/2025 is 20,
        // 22, 31, 32, 43, 47: the second has 4. The start-up counts both draws, though the list
        // shows only the newest: two prizes a peña, six in all.
        std::vector<storage::PenaRecord> penas;
        for (int p = 0; p < 3; ++p) {
            penas.push_back(testing::makeSimplePena(
                "Peña " + std::to_string(p + 1), {{3, 9, 17, 24, 40, 41}, {20, 22, 31, 32, 33, 34}},
                "Todos", real.back().drawDate - 1));
        }
        f.writePenas(penas);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        QCOMPARE(f.readPenas()[2].Premios[4], std::int16_t{1});
        QCOMPARE(f.readPenas()[2].Premios[3], std::int16_t{1});
        QCOMPARE(w.resumen()->label13->text(), QStringLiteral("6"));
        QCOMPARE(w.gestor()->summary().label13, std::string("6"));
        QCOMPARE(w.resumen()->msChart2->data().premios, 6);
        // The detail of the peña shown reads the counters too: one prize of 3 and one of 4.
        QCOMPARE(w.gestor()->label3[0]->text(), QStringLiteral("1"));
        QCOMPARE(w.gestor()->label3[1]->text(), QStringLiteral("1"));
        QCOMPARE(w.gestor()->msChart3->data().premios, 2);
    }
};

KALIBET_UI_TEST_MAIN(WindowLookTests)
#include "window_look_tests.moc"
