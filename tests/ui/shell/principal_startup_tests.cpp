#include "domain/clock.h"
#include "fakedialogs.h"
#include "shell/instancelock.h"
#include "shell/principal.h"
#include "storage/penarecord.h"
#include "storage/settingsfile.h"
#include "tempdir.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QTabWidget>
#include <QTest>

using kalibet::testing::FakeDialogs;
using kalibet::testing::TempDir;
using kalibet::testing::UiFixture;
using kalibet::ui::Principal;

namespace {

const kalibet::domain::DayCount kToday = kalibet::domain::dayCountFromCivil(2026, 12, 13);

std::vector<std::uint8_t> legacyFileOfThree()
{
    std::vector<std::uint8_t> bytes;
    for (const char* days : {"Lunes", "Todos", "Martes"}) {
        kalibet::storage::LegacyPenaRecord p;
        p.Nombre = "Antigua";
        p.NumApuestas = 3;
        p.Diasajugar = days;
        const auto rec = kalibet::storage::encodeLegacyPena(p);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    return bytes;
}

} // namespace

class PrincipalStartupTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunCreatesTheFilesAndWelcomesOnce()
    {
        UiFixture f(kToday);
        const TempDir& dir = f.dir;
        dir.write("kaliapu.tmp", std::string_view("left over"));
        FakeDialogs& dialogs = f.dialogs;
        Principal& w = f.window();
        QVERIFY(w.startup());
        for (const char* name : {"kaliapu.dat", "kalinume.dat", "kaliwww.txt", "knums.ini"}) {
            QVERIFY2(dir.exists(name), name);
        }
        QVERIFY(!dir.exists("kaliapu.tmp"));
        QCOMPARE(dir.read("knums.ini").size(), std::size_t{86});
        const auto settings = kalibet::storage::decodeSettings(dir.read("knums.ini"));
        QCOMPARE(settings.pricePerBet, 0.5F);
        QCOMPARE(settings.statsMonths, std::int16_t{24});
        QVERIFY(dialogs.shown.empty());

        w.activationRefresh();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Fichero de peñas vacío")});
        w.activationRefresh();
        QCOMPARE(dialogs.shown.size(), std::size_t{1});
    }

    void windowShowsItsCaptionAndFiveTabs()
    {
        UiFixture f(kToday);
        const TempDir& dir = f.dir;
        dir.write("tablas.bin", std::string_view(""));
        Principal& w = f.window();
        QVERIFY(w.startup());
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Kalibet v.2.1.60 - Comprueba tus números por internet."));
        const QStringList expected = {QStringLiteral("General"), QStringLiteral("Último sorteo"),
                                      QStringLiteral("Gestor de peñas"),
                                      QStringLiteral("Estadísticas"),
                                      QStringLiteral("Crear combinación")};
        QCOMPARE(w.tabs()->count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w.tabs()->tabText(i), expected[i]);
        }
        QCOMPARE(w.tabs()->objectName(), QStringLiteral("SSTab1"));
    }

    void missingTablesFileEndsTheProgram()
    {
        UiFixture f(kToday);
        const TempDir& dir = f.dir;
        std::filesystem::remove(dir / "tablas.bin");
        FakeDialogs& dialogs = f.dialogs;
        Principal& w = f.window();
        QVERIFY(!w.startup());
        QCOMPARE(dialogs.shown.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(dialogs.shown[0].title), QStringLiteral("¡Vaya hombre!"));
        // The error number, then where the program looked.
        QVERIFY(QString::fromStdString(dialogs.shown[0].text)
                    .endsWith(QStringLiteral("Error 53\r\n\r\nSe buscó en ") +
                              QString::fromStdString((dir / "tablas.bin").string())));
        QVERIFY(!w.session().archive().isOpen());
        QVERIFY2(!dir.exists("knums.ini"), "the settings are never reached");
    }

    void legacyPenaFileIsConvertedAfterTheMessage()
    {
        UiFixture f(kToday);
        const TempDir& dir = f.dir;
        dir.write("tablas.bin", std::string_view(""));
        dir.write("kaliapu.dat", legacyFileOfThree());
        FakeDialogs& dialogs = f.dialogs;
        Principal& w = f.window();
        QVERIFY(w.startup());
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Actualización de datos")});
        QCOMPARE(dir.read("kaliapu.dat").size(), std::size_t{3 * 8307});
        QCOMPARE(w.session().penas().count(), 3);
        w.activationRefresh();
        QCOMPARE(dialogs.shown.size(), std::size_t{1}); // no welcome: there are peñas
    }

    void exitPathClosesEveryFile()
    {
        UiFixture f(kToday);
        const TempDir& dir = f.dir;
        dir.write("tablas.bin", std::string_view(""));
        Principal& w = f.window();
        QVERIFY(w.startup());
        QVERIFY(w.session().penas().isOpen());
        w.exitPath();
        QVERIFY(!w.session().penas().isOpen());
        QVERIFY(!w.session().archive().isOpen());
        QVERIFY(!w.session().settingsFile().isOpen());
        QVERIFY(!w.session().downloadCopy().isOpen());
    }

    void secondCopyOnTheSameFolderIsRefused()
    {
        TempDir dir;
        {
            kalibet::ui::InstanceLock first(dir.path());
            QVERIFY(first.tryLock());
            kalibet::ui::InstanceLock second(dir.path());
            QVERIFY(!second.tryLock());
        }
        kalibet::ui::InstanceLock again(dir.path());
        QVERIFY2(again.tryLock(), "free again once the first copy is gone");
    }
};

KALIBET_UI_TEST_MAIN(PrincipalStartupTests)
#include "principal_startup_tests.moc"
