// What the main window looks like on the screens it meets: run on offscreen screens of
// 1280x900 and of 1366x728 (the free area of a 1366x768 laptop screen under a panel).

#include "estadisticas/estadisticasgrafico.h"
#include "gestor/gestortab.h"
#include "gestor/prizechart.h"
#include "gestor/resumenpenas.h"
#include "lookhelpers.h"
#include "realdraws.h"
#include "shell/principal.h"
#include "uifixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>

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

/// The user clicks a tab's caption.
void clickTab(ui::Principal& w, int index)
{
    QTabBar* bar = w.tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(w.tabs()->currentIndex(), index);
}

/// The value axis of a chart counts in whole numbers, each label once.
void checkWholeNumbers(const QChartView* view)
{
    const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Vertical);
    QCOMPARE(axes.size(), qsizetype{1});
    const auto* axis = qobject_cast<const QValueAxis*>(axes.front());
    QVERIFY(axis != nullptr);
    QCOMPARE(axis->tickType(), QValueAxis::TicksFixed);
    QCOMPARE(axis->labelFormat(), QStringLiteral("%d"));
    QVERIFY(axis->tickCount() >= 2);
    const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
    QVERIFY2(step >= 1.0, qPrintable(view->objectName()));
    QStringList labels;
    for (int i = 0; i < axis->tickCount(); ++i) {
        const double value = axis->min() + i * step;
        QVERIFY2(std::abs(value - std::round(value)) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2").arg(view->objectName()).arg(value)));
        labels.append(QString::number(std::llround(value)));
    }
    labels.removeDuplicates();
    QCOMPARE(labels.size(), qsizetype{axis->tickCount()});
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
        const std::vector<storage::DrawRecord> real = testing::loadRealDraws();
        f.writeDraws({real.end() - 300, real.end()});
        f.writePenas(manyPenas(200, 40));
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
        QTest::newRow("nothing yet") << 1 << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("two") << 2 << 1;
        QTest::newRow("three") << 0 << 3;
        QTest::newRow("seven") << 7 << 5;
        QTest::newRow("thirteen") << 13 << 2;
        QTest::newRow("ninety-nine") << 99 << 40;
        QTest::newRow("777") << 120 << 777;
        QTest::newRow("32767") << 32767 << 32767;
    }

    void thePrizeChartCountsInWholeNumbers()
    {
        QFETCH(int, sinPremio);
        QFETCH(int, premios);
        ui::PrizeChart chart(QStringLiteral("Aciertos"));
        chart.setData({sinPremio, premios});
        checkWholeNumbers(&chart);
        const auto* axis = qobject_cast<const QValueAxis*>(chart.chart()->axes(Qt::Vertical)[0]);
        QVERIFY(axis->max() >= std::max(sinPremio, premios)); // the tallest bar fits
        QVERIFY(axis->tickCount() <= 6);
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
            QChart* chart = grafico->mSChart1->chart();
            const auto* axis =
                qobject_cast<const QBarCategoryAxis*>(chart->axes(Qt::Horizontal).front());
            QCOMPARE(axis->count(), qsizetype{25});
            const qreal room = chart->plotArea().width() / axis->count();
            const QFontMetricsF metrics(axis->labelsFont());
            QCOMPARE(axis->labelsAngle(), 0);
            const qreal across = metrics.horizontalAdvance(QStringLiteral("49"));
            QVERIFY2(
                across + 2 <= room,
                qPrintable(QStringLiteral("%1: %2 px for %3 px").arg(when).arg(across).arg(room)));
            QVERIFY2(axis->labelsFont().pointSizeF() >= 6.5, qPrintable(when));
        };
        check(QStringLiteral("window"));
        screenshot(&w, QStringLiteral("estadisticas"));
        // The same at the window's smallest.
        w.resize(w.minimumSize());
        QTest::qWait(10);
        check(QStringLiteral("smallest window"));
        screenshot(&w, QStringLiteral("estadisticas-smallest"));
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

QTEST_MAIN(WindowLookTests)
#include "window_look_tests.moc"
