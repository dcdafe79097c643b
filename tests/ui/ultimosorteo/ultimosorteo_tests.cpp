// The "Último sorteo" tab when the results service gives no prizes for the newest draw: the
// amounts the program holds for it, and where they come from.
#include "domain/calendar.h"
#include "realdraws.h"
#include "shell/principal.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "ultimosorteo/ultimosorteotab.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <string>

using kalibet::testing::UiFixture;
using kalibet::ui::Principal;

namespace {

const kalibet::domain::DayCount kToday = kalibet::domain::dayCountFromCivil(2025, 1, 21);

std::vector<kalibet::storage::DrawRecord> drawsToJan21()
{
    return kalibet::testing::loadRealDrawsUpTo(kToday);
}

void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

QString prizeText(const kalibet::ui::UltimoSorteoTab& tab, int category)
{
    return tab.label10[static_cast<std::size_t>(category - 1)]->text();
}

} // namespace

class UltimoSorteoTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // No connection, an empty download copy, and kalipremios.csv holding the newest draw's
    // amounts as an earlier update kept them (in cents): the tab shows them, in the service's
    // form, and says where they come from.
    void withoutTheServiceTheHeldAmountsAreShownAndSaidSo()
    {
        UiFixture f(kToday);
        f.writeDraws(drawsToJan21());
        f.dir.write("kalipremios.csv", std::string_view("Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n"
                                                        "20/01/2025;0;14790926;139744;3148;400\n"
                                                        "21/01/2025;0;0;284350;3120;400\n"));
        Principal& w = f.window();
        QVERIFY(w.startup());
        w.show();
        clickTab(w.tabs(), 1);
        const kalibet::ui::UltimoSorteoTab& tab = *w.ultimo();
        QCOMPARE(prizeText(tab, 1), QStringLiteral("0"));
        QCOMPARE(prizeText(tab, 2), QStringLiteral("0"));
        QCOMPARE(prizeText(tab, 3), QStringLiteral("2843,5"));
        QCOMPARE(prizeText(tab, 4), QStringLiteral("31,2"));
        QCOMPARE(prizeText(tab, 5), QStringLiteral("4"));
        QVERIFY(tab.heldSource->isVisible());
        QVERIFY2(tab.heldSource->text().contains(QStringLiteral("kalipremios.csv")),
                 qPrintable(tab.heldSource->text()));
    }

    // Nothing held for the newest draw: the labels stay empty and no source is claimed.
    void withNothingHeldNothingIsClaimed()
    {
        UiFixture f(kToday);
        f.writeDraws(drawsToJan21());
        f.dir.write("kalipremios.csv", std::string_view("Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3\n"
                                                        "20/01/2025;0;14790926;139744;3148;400\n"));
        Principal& w = f.window();
        QVERIFY(w.startup());
        w.show();
        clickTab(w.tabs(), 1);
        const kalibet::ui::UltimoSorteoTab& tab = *w.ultimo();
        for (int category = 1; category <= 5; ++category) {
            QCOMPARE(prizeText(tab, category), QString());
        }
        QVERIFY(!tab.heldSource->isVisible());
    }
};

KALIBET_UI_TEST_MAIN(UltimoSorteoTests)
#include "ultimosorteo_tests.moc"
