// The look the program sets up at its start (src/app/main.cpp), which the window tests share:
// a style asked on the command line wins over Fusion, and the fonts it brings load or are named.

#include "tempdir.h"
#include "uitestmain.h"
#include "widgets/programlook.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>
#include <QTest>

#include <string>
#include <vector>

using namespace kalibet;

class ProgramLookTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aStyleOnTheCommandLineIsNoticed_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("styleAsked");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("-style windows") << QStringLiteral("-style windows") << true;
        QTest::newRow("--style windows") << QStringLiteral("--style windows") << true;
        QTest::newRow("-style=windows") << QStringLiteral("-style=windows") << true;
        QTest::newRow("--style=windows") << QStringLiteral("--style=windows") << true;
        QTest::newRow("after other options")
            << QStringLiteral("--data-dir datos -style windows") << true;
        QTest::newRow("a style sheet is not a style")
            << QStringLiteral("-stylesheet hoja.qss") << false;
        QTest::newRow("other options") << QStringLiteral("--data-dir datos -reverse") << false;
    }

    // Before the QApplication, which takes -style out of the arguments.
    void aStyleOnTheCommandLineIsNoticed()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, styleAsked);
        std::vector<std::string> texts{"kalibet"};
        for (const QString& a : arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            texts.push_back(a.toStdString());
        }
        std::vector<char*> argv;
        for (std::string& t : texts) {
            argv.push_back(t.data());
        }
        QCOMPARE(ui::prepareProgramLook(static_cast<int>(argv.size()), argv.data()).styleAsked,
                 styleAsked);
    }

    // The style the user asked for stays; otherwise Fusion on Windows, whose own style leaves the
    // buttons' captions no room.
    void theAskedStyleStaysAndFusionIsTheDefault()
    {
        QApplication::setStyle(QStringLiteral("Windows"));
        QVERIFY(ui::applyProgramLook({true}).isEmpty());
        QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
#ifdef _WIN32
        QVERIFY(ui::applyProgramLook({false}).isEmpty());
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
#endif
        QCOMPARE(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(QApplication::font().pointSize(), 9);
    }

    // On Windows the fonts come from the folder beside the program; a folder without them is
    // named, so that the program says so.
    void theFontsFolderIsReadOrNamed()
    {
#ifdef _WIN32
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Serif")));
        const testing::TempDir empty;
        const QString folder = QString::fromStdU16String(empty.path().u16string());
        QCOMPARE(ui::applyProgramLook({}, folder), QStringList{folder});
        empty.write("DejaVuSans.ttf", std::string_view("no es una fuente"));
        const QStringList failed = ui::applyProgramLook({}, folder);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed[0].endsWith(QStringLiteral("DejaVuSans.ttf")), qPrintable(failed[0]));
#else
        QSKIP("Linux draws with the system's DejaVu fonts (fonts-dejavu-core): nothing to load.");
#endif
    }
};

KALIBET_UI_TEST_MAIN(ProgramLookTests)
#include "programlook_tests.moc"
