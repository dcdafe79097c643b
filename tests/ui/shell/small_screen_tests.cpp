// The main window with the real archive on the screens it meets (run on offscreen screens of
// 1280x900 and of 1366x728, the free area of a 1366x768 laptop screen under a panel): the
// wizard's page without a scroll, the manager's commands in sight, the statistics saying why a
// period holds no draw.

#include "creacion/creartab.h"
#include "estadisticas/estadisticastab.h"
#include "gestor/gestortab.h"
#include "gestor/memberspanel.h"
#include "lookhelpers.h"
#include "realdraws.h"
#include "shell/principal.h"
#include "stats/selection.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace kalibet;
using testing::UiFixture;

namespace {

// The day after the newest real draw.
const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

/// `count` simple peñas (every third one of 40 bets, the others of 6), playing every day for the
/// last 400 days.
std::vector<storage::PenaRecord> penas(int count)
{
    return testing::manyPenas(count, kToday - 400, [](int p) { return p % 3 == 0 ? 40 : 6; });
}

using testing::screenshot;

/// The user clicks a tab's caption.
void clickTab(ui::Principal& w, int index)
{
    QTabBar* bar = w.tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(w.tabs()->currentIndex(), index);
}

/// The scroll area a tab's page sits in.
QScrollArea* pageScroll(QWidget* page)
{
    for (QWidget* w = page->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            return area;
        }
    }
    return nullptr;
}

/// A click on the centre of `widget` would land on it: on the screen, and nothing (no scroll
/// area's edge, no other widget) over it.
bool withinReach(ui::Principal& w, QWidget* widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    if (!w.screen()->availableGeometry().contains(centre)) {
        return false;
    }
    QWidget* hit = w.childAt(w.mapFromGlobal(centre));
    return hit == widget || (hit != nullptr && widget->isAncestorOf(hit));
}

/// The main window over the whole real archive and 24 peñas, shown.
struct RealWindow
{
    RealWindow()
        : fixture(kToday)
    {
        fixture.writeDraws(testing::loadRealDraws());
        fixture.writePenas(penas(24));
    }

    ui::Principal& shown()
    {
        ui::Principal& w = fixture.window();
        if (!w.startup()) {
            qFatal("the main window did not start");
        }
        w.showAndActivate();
        if (!QTest::qWaitForWindowExposed(&w)) {
            qFatal("the main window was not shown");
        }
        QTest::qWait(20);
        return w;
    }

    UiFixture fixture;
};

} // namespace

class SmallScreenTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWizardsPageNeedsNoScroll()
    {
        RealWindow real;
        ui::Principal& w = real.shown();
        clickTab(w, 4);
        ui::CrearTab* crear = w.crear();
        QTest::mouseClick(crear->command9, Qt::LeftButton); // "Automática"
        QTest::qWait(20);
        QVERIFY(!crear->modeChoiceShown());
        QScrollArea* area = pageScroll(crear);
        QVERIFY(area != nullptr);
        const QScrollBar* bar = area->verticalScrollBar();
        QVERIFY2(bar->maximum() == 0, qPrintable(QStringLiteral("the page scrolls %1 px in %2 px")
                                                     .arg(bar->maximum())
                                                     .arg(area->viewport()->height())));
        screenshot(&w, QStringLiteral("asistente"));
    }

    void theManagersCommandsStayInSightAndTheScrollStays()
    {
        RealWindow real;
        ui::Principal& w = real.shown();
        clickTab(w, 2);
        ui::GestorTab* gestor = w.gestor();
        QTreeWidget* list = gestor->listView1;
        QVERIFY(list->topLevelItemCount() >= 20);
        const auto clickPena = [&](int row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            QTest::qWait(10);
            QCOMPARE(QString::fromStdString(gestor->shownPena()->Nombre).trimmed(),
                     QStringLiteral("Peña número %1").arg(row + 1));
        };
        clickPena(0); // a peña of 40 bets: the detail is at its tallest
        const std::vector<QWidget*> commands = {
            gestor->image2, gestor->guardarInformePdf,
            gestor->findChild<QPushButton*>(QStringLiteral("exportarResumenCsv"))};
        QScrollBar* scroll = gestor->detailScroll->verticalScrollBar();
        for (const int to : {0, scroll->maximum()}) {
            scroll->setValue(to);
            QTest::qWait(10);
            for (QWidget* command : commands) {
                QVERIFY(command != nullptr);
                QVERIFY2(
                    withinReach(w, command),
                    qPrintable(command->objectName() + QStringLiteral(" at scroll %1").arg(to)));
            }
        }
        // The page needs no sideways scroll: the commands sit within the detail's width.
        QScrollArea* page = pageScroll(gestor);
        QVERIFY(page != nullptr);
        QVERIFY2(page->horizontalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("the page scrolls %1 px sideways")
                                .arg(page->horizontalScrollBar()->maximum())));
        screenshot(&w, QStringLiteral("gestor-abajo"));

        // Another peña of the same size: the detail stays where the user scrolled it to.
        if (scroll->maximum() > 0) {
            const int at = scroll->maximum();
            scroll->setValue(at);
            clickPena(3);
            QCOMPARE(scroll->value(), at);
            clickPena(6);
            QCOMPARE(scroll->value(), at);
        }
        scroll->setValue(0);
        clickPena(1);
        QCOMPARE(scroll->value(), 0);
        screenshot(&w, QStringLiteral("gestor"));
    }

    // 200 peñas, the first with 50 members: the manager's commands stay in sight, the members'
    // list scrolls inside its own room, and the members' commands are a scroll of the detail
    // away, never under another widget.
    void fiftyMembersKeepTheCommandsInSight()
    {
        RealWindow real;
        real.fixture.writePenas(penas(200));
        ui::Principal& w = real.shown();
        clickTab(w, 2);
        ui::GestorTab* gestor = w.gestor();
        QVERIFY(testing::importMembers(real.fixture, gestor,
                                       testing::membersList("Peña número 1", 50)));
        QTreeWidget* list = gestor->listView1;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        QTest::qWait(10);
        ui::MembersPanel* socios = gestor->socios;
        QCOMPARE(socios->lista->topLevelItemCount(), 50);
        // The list shows eight whole rows and scrolls: it never makes the detail 50 rows tall.
        QVERIFY(socios->lista->verticalScrollBar()->maximum() > 0);
        const int rowHeight =
            socios->lista->visualItemRect(socios->lista->topLevelItem(0)).height();
        const int viewport = socios->lista->viewport()->height();
        QVERIFY2(
            viewport >= 8 * rowHeight && viewport < 8 * rowHeight + rowHeight / 2,
            qPrintable(QStringLiteral("%1 px for rows of %2 px").arg(viewport).arg(rowHeight)));
        QVERIFY2(socios->height() < gestor->detailScroll->viewport()->height(),
                 qPrintable(QStringLiteral("Socios is %1 px tall in %2 px")
                                .arg(socios->height())
                                .arg(gestor->detailScroll->viewport()->height())));
        const std::vector<QWidget*> commands = {
            gestor->image2,
            gestor->guardarInformePdf,
            gestor->findChild<QPushButton*>(QStringLiteral("exportarResumenCsv")),
            gestor->command3,
            gestor->command7,
            gestor->command2};
        QScrollBar* scroll = gestor->detailScroll->verticalScrollBar();
        for (const int to : {0, scroll->maximum()}) {
            scroll->setValue(to);
            QTest::qWait(10);
            for (QWidget* command : commands) {
                QVERIFY2(
                    withinReach(w, command),
                    qPrintable(command->objectName() + QStringLiteral(" at scroll %1").arg(to)));
            }
        }
        for (QWidget* command : std::initializer_list<QWidget*>{
                 socios->anadir, socios->editar, socios->baja, socios->pago, socios->verEstado,
                 socios->estadoPdf, socios->exportar, socios->importar}) {
            gestor->detailScroll->ensureWidgetVisible(command);
            QTest::qWait(5);
            QVERIFY2(withinReach(w, command), qPrintable(command->objectName()));
        }
        QScrollArea* page = pageScroll(gestor);
        QVERIFY(page != nullptr);
        QVERIFY2(page->horizontalScrollBar()->maximum() == 0,
                 qPrintable(QStringLiteral("the page scrolls %1 px sideways")
                                .arg(page->horizontalScrollBar()->maximum())));
        QVERIFY(gestor->detailScroll->horizontalScrollBar()->maximum() == 0);
        // The section never makes the detail wider than the figures above it make it.
        QWidget* detail = gestor->detailScroll->widget();
        const int width = detail->minimumSizeHint().width();
        socios->hide();
        QCOMPARE(detail->minimumSizeHint().width(), width);
        socios->show();
        QTest::qWait(10);
        screenshot(&w, QStringLiteral("gestor-socios-abajo"));
        scroll->setValue(0);
        QTest::qWait(10);
        screenshot(&w, QStringLiteral("gestor-socios"));
    }

    void aPeriodPastTheArchiveSaysWhy()
    {
        RealWindow real;
        // Sixteen months after the newest draw: the last month holds none.
        real.fixture.clock.set(kToday + 480);
        ui::Principal& w = real.shown();
        clickTab(w, 3);
        ui::EstadisticasTab* tab = w.estadisticas();
        QVERIFY(!tab->periodNote->isVisibleTo(tab));
        auto* todos =
            w.findChild<QCheckBox*>(QStringLiteral("Check3_%1").arg(stats::kStatsTodosBox));
        auto* period =
            w.findChild<QCheckBox*>(QStringLiteral("Check3_%1").arg(stats::kStatsPeriodBox));
        QVERIFY(todos != nullptr && todos->isChecked());
        QVERIFY(period != nullptr && period->isVisible());
        QTest::mouseClick(period, Qt::LeftButton); // "Último mes"
        QVERIFY(!todos->isChecked());
        QTest::qWait(10);
        QCOMPARE(tab->label7->text(), QStringLiteral("TOTAL: 0 sorteos."));
        QVERIFY(tab->periodNote->isVisibleTo(tab));
        QCOMPARE(tab->periodNote->text(),
                 QStringLiteral("Ningún sorteo en el periodo elegido: el archivo termina el "
                                "09/08/2025."));
        QVERIFY(withinReach(w, tab->periodNote));
        screenshot(&w, QStringLiteral("estadisticas-sin-sorteos"));
        // Every draw again: nothing to explain.
        QTest::mouseClick(period, Qt::LeftButton);
        QVERIFY(todos->isChecked());
        QTest::qWait(10);
        QVERIFY(!tab->periodNote->isVisibleTo(tab));
    }
};

KALIBET_UI_TEST_MAIN(SmallScreenTests)
#include "small_screen_tests.moc"
