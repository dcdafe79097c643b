#include "fakedialogs.h"
#include "shell/acercade.h"
#include "uitestmain.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

using kalibet::testing::FakeDialogs;
using kalibet::ui::Acercade;

class AcercadeTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsAndLinks()
    {
        FakeDialogs dialogs;
        Acercade about("  mi.sitio.example/kalibet   ", dialogs);
        QCOMPARE(about.windowTitle(), QStringLiteral("Kalibet v.2.1.60"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("S.O: ") + QSysInfo::prettyProductName());
        QVERIFY(!QSysInfo::prettyProductName().isEmpty());
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("mi.sitio.example"));
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("soporte@kalibet.example"));

        QTest::mouseClick(about.label2, Qt::LeftButton);
        QTest::mouseClick(about.label3, Qt::LeftButton);
        QTest::mouseClick(about.label4, Qt::LeftButton); // not a link
        QCOMPARE(dialogs.links, (QStringList{QStringLiteral("http://mi.sitio.example/kalibet"),
                                             QStringLiteral("mailto:soporte@kalibet.example")}));

        const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS");
        if (!folder.isEmpty()) {
            about.show();
            QVERIFY(about.grab().save(QDir(folder).filePath(QStringLiteral("acercade.png"))));
        }
    }

    void aceptarClosesTheWindow()
    {
        FakeDialogs dialogs;
        QPointer<Acercade> about = new Acercade("www.kalibet.example", dialogs);
        about->show();
        QCOMPARE(about->label2->text(), QStringLiteral("www.kalibet.example"));
        QTest::mouseClick(about->command1, Qt::LeftButton);
        QTRY_VERIFY(about.isNull()); // closed and deleted
        QVERIFY(dialogs.links.isEmpty());
    }
};

KALIBET_UI_TEST_MAIN(AcercadeTests)
#include "acercade_tests.moc"
