#include "shell/presentacion.h"
#include "uitestmain.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using kalibet::ui::Presentacion;

class PresentacionTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entrarAppearsAfterTheEighthPicture()
    {
        Presentacion splash;
        QCOMPARE(splash.windowTitle(), QStringLiteral("Presentación"));
        QVERIFY(splash.timer()->isActive());
        QCOMPARE(splash.timer()->interval(), 150);
        splash.timer()->stop(); // the test drives the ticks
        for (int n = 1; n <= 7; ++n) {
            splash.tick();
            QCOMPARE(splash.shownPicture(), n);
            QVERIFY(splash.enterButton()->isHidden());
        }
        splash.tick();
        QCOMPARE(splash.shownPicture(), 8);
        QVERIFY(!splash.enterButton()->isHidden());
        QCOMPARE(splash.enterButton()->text(), QStringLiteral("Entrar"));
        splash.tick();
        QCOMPARE(splash.shownPicture(), 8);
    }

    void opensTheMainWindowByItselfAtThe58thTick()
    {
        Presentacion splash;
        splash.timer()->stop();
        QSignalSpy entered(&splash, &Presentacion::entered);
        for (int n = 1; n <= 57; ++n) {
            splash.tick();
        }
        QCOMPARE(entered.count(), 0);
        splash.tick();
        QCOMPARE(entered.count(), 1);
        QVERIFY(!splash.timer()->isActive());
    }

    void entrarStopsTheTimerAndEntersOnce()
    {
        Presentacion splash;
        QSignalSpy entered(&splash, &Presentacion::entered);
        for (int n = 1; n <= 8; ++n) {
            splash.tick();
        }
        QTest::mouseClick(splash.enterButton(), Qt::LeftButton);
        QCOMPARE(entered.count(), 1);
        QVERIFY(!splash.timer()->isActive());
        splash.enter();
        QCOMPARE(entered.count(), 1);
    }

    void picturesDiffer()
    {
        const QImage first = Presentacion::drawPicture(1, QSize(200, 120)).toImage();
        const QImage last = Presentacion::drawPicture(8, QSize(200, 120)).toImage();
        QVERIFY(first != last);
    }
};

KALIBET_UI_TEST_MAIN(PresentacionTests)
#include "presentacion_tests.moc"
