#include "csv/csvcommands.h"
#include "domain/text1252.h"
#include "menuclicks.h"
#include "results/drawcsv.h"
#include "session/session.h"
#include "shell/principal.h"
#include "storage/penacsv.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kalibet;
using testing::clickMenuEntry;
using testing::makeDraw;
using testing::makeSimplePena;
using testing::UiFixture;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 1, 15);
constexpr std::size_t kShippedDraws = 8979;

std::filesystem::path shippedFile()
{
    return std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / results::kShippedHistoryName;
}

using kalibet::testing::readText;

/// A started program's files over the fixture's folder.
struct Started
{
    explicit Started(UiFixture& f)
        : session(f.dir.path(), f.clock)
        , csv(session, f.dialogs)
    {
        session.openDataFiles();
    }
    session::Session session;
    ui::CsvCommands csv;
};

/// A path as Qt and its file dialogs write it (with '/' on Windows too).
QString qpath(const std::filesystem::path& p)
{
    return QDir::fromNativeSeparators(QString::fromStdU16String(p.u16string()));
}

} // namespace

class CsvCommandsTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRunYesLoadsTheShippedHistory()
    {
        UiFixture f(kToday);
        std::filesystem::copy_file(shippedFile(), f.dir / results::kShippedHistoryName);
        Started run(f);
        f.dialogs.answers = {true};
        const results::CommandOutcome out = run.csv.firstRunQuestion(nullptr);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QVERIFY(f.dialogs.shown[0] ==
                (session::Message{"¿Quiere cargar el histórico de sorteos incluido con el "
                                  "programa (desde 1988)?",
                                  "Kalibet", session::Icon::Question}));
        QCOMPARE(run.session.archive().drawCount(), kShippedDraws);
        QCOMPARE(f.dir.read("kalinume.dat").size(), kShippedDraws * 24);
        // The refreshes of an import follow.
        QVERIFY(out.drawStatus);
        QVERIFY(out.viewsRefresh);
        QVERIFY(out.messages.empty());
    }

    void firstRunNoLeavesTheArchiveEmptyAndAsksAgainNextTime()
    {
        UiFixture f(kToday);
        std::filesystem::copy_file(shippedFile(), f.dir / results::kShippedHistoryName);
        {
            Started run(f);
            f.dialogs.answers = {false};
            const results::CommandOutcome out = run.csv.firstRunQuestion(nullptr);
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QCOMPARE(run.session.archive().drawCount(), std::size_t{0});
            QVERIFY(!out.drawStatus);
            QVERIFY(!out.viewsRefresh);
            run.session.closeAll();
        }
        QVERIFY(f.dir.read("kalinume.dat").empty());
        {
            Started next(f);
            f.dialogs.answers = {false};
            (void)next.csv.firstRunQuestion(nullptr);
            QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
            QCOMPARE(f.dialogs.shown[1].title, std::string("Kalibet"));
            next.session.closeAll();
        }
        // Once the archive holds a draw, the question is not asked.
        f.writeDraws({makeDraw(kToday - 1, {1, 2, 3, 4, 5, 6, 7, 1})});
        Started later(f);
        (void)later.csv.firstRunQuestion(nullptr);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
    }

    void firstRunWithoutTheShippedFileAsksNothing()
    {
        UiFixture f(kToday);
        Started run(f);
        f.dialogs.answers = {true};
        const results::CommandOutcome out = run.csv.firstRunQuestion(nullptr);
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(!out.drawStatus);
    }

    void firstRunWithADamagedShippedFileSaysSo()
    {
        UiFixture f(kToday);
        f.dir.write(results::kShippedHistoryName, std::string_view("\x01\x02"));
        Started run(f);
        f.dialogs.answers = {true};
        const results::CommandOutcome out = run.csv.firstRunQuestion(nullptr);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
        QVERIFY(f.dialogs.shown[1] ==
                (session::Message{"El archivo contiene datos binarios: no es un archivo de texto "
                                  "CSV.",
                                  "Importar sorteos", session::Icon::Warning}));
        QCOMPARE(run.session.archive().drawCount(), std::size_t{0});
        QVERIFY(!out.drawStatus);
    }

    void importThroughTheFileDialogShowsTheSummary()
    {
        UiFixture f(kToday);
        f.writeDraws({makeDraw(domain::dayCountFromCivil(2025, 1, 1), {1, 2, 3, 4, 5, 6, 7, 1})});
        f.dir.write("mine.csv", std::string_view("01/01/2025;1;2;3;4;5;6;7;1\n"
                                                 "02/01/2025;1;2;3;4;5;6;7;\n"
                                                 "03/01/2025;1;2;3;4;5;60;7;1\n"));
        Started run(f);
        // Cancelled: nothing happens.
        QVERIFY(!run.csv.importDraws(nullptr).drawStatus);
        QVERIFY(f.dialogs.shown.empty());

        f.dialogs.files = {qpath(f.dir / "mine.csv")};
        const results::CommandOutcome out = run.csv.importDraws(nullptr);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QVERIFY(f.dialogs.shown[0] ==
                (session::Message{"Sorteos añadidos: 1\nSorteos que ya estaban: 1\n"
                                  "Líneas rechazadas: 1\n"
                                  "  Línea 3: el número 60 está fuera de 1..49",
                                  "Importar sorteos", session::Icon::Information}));
        QCOMPARE(run.session.archive().drawCount(), std::size_t{2});
        QVERIFY(out.drawStatus);
        QVERIFY(out.viewsRefresh);

        // Again: nothing new, so nothing to refresh.
        f.dialogs.files = {qpath(f.dir / "mine.csv")};
        QVERIFY(!run.csv.importDraws(nullptr).drawStatus);
    }

    void eachFileCommandOpensWhereItWasLastUsed()
    {
        const testing::DocumentsFolder documents;
        const QString docs = qpath(documents.folder);
        UiFixture f(kToday);
        f.writeDraws({makeDraw(domain::dayCountFromCivil(2025, 1, 1), {1, 2, 3, 4, 5, 6, 7, 1})});
        f.writePenas({makeSimplePena("Uno", {{1, 2, 3, 4, 5, 6}}, "Todos", kToday - 30)});
        testing::TempDir elsewhere;
        std::filesystem::create_directories(elsewhere / "csv");
        const QString chosenFolder = qpath(elsewhere / "csv");
        {
            ui::Principal& w = f.window();
            QVERIFY(w.startup());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const std::vector<std::uint8_t> settings = f.dir.read("knums.ini");
            QVERIFY(!settings.empty());

            // The first time: the user's documents folder, with the file's usual name.
            f.dialogs.saveFiles = {qpath(elsewhere / "csv" / "mis sorteos.csv")};
            clickMenuEntry(w, "General", "exportarCsv");
            QCOMPARE(f.dialogs.chooserStarts, QStringList{docs + QStringLiteral("/sorteos.csv")});
            QVERIFY(std::filesystem::exists(elsewhere / "csv" / "mis sorteos.csv"));
            // The next time: where the file went.
            clickMenuEntry(w, "General", "exportarCsv"); // cancelled
            QCOMPARE(f.dialogs.chooserStarts.last(), chosenFolder + QStringLiteral("/sorteos.csv"));

            // Each command keeps its own: the import and the summary still start in documents.
            clickMenuEntry(w, "General", "importarCsv"); // cancelled: nothing kept
            QCOMPARE(f.dialogs.chooserStarts.last(), docs);
            clickMenuEntry(w, "General", "importarCsv");
            QCOMPARE(f.dialogs.chooserStarts.last(), docs);
            w.tabs()->setCurrentIndex(2);
            auto* resumen = w.findChild<QPushButton*>(QStringLiteral("exportarResumenCsv"));
            QVERIFY(resumen != nullptr);
            QTest::mouseClick(resumen, Qt::LeftButton);
            QCOMPARE(f.dialogs.chooserStarts.last(),
                     docs + QStringLiteral("/resumen de peñas.csv"));

            // knums.ini keeps its fixed record as it was.
            QCOMPARE(f.dir.read("knums.ini"), settings);
            w.exitPath();
        }
        // The next run remembers it.
        f.principal.reset();
        ui::Principal& again = f.window();
        QVERIFY(again.startup());
        again.show();
        clickMenuEntry(again, "General", "exportarCsv");
        QCOMPARE(f.dialogs.chooserStarts.last(), chosenFolder + QStringLiteral("/sorteos.csv"));
        // A folder that is gone: back to the documents folder.
        std::filesystem::remove_all(elsewhere / "csv");
        clickMenuEntry(again, "General", "exportarCsv");
        QCOMPARE(f.dialogs.chooserStarts.last(), docs + QStringLiteral("/sorteos.csv"));
        again.exitPath();
    }

    void exportDrawsWritesTheArchiveAsCsv()
    {
        UiFixture f(kToday);
        const std::vector<storage::DrawRecord> draws = {
            makeDraw(domain::dayCountFromCivil(1990, 5, 1), {9, 2, 3, 4, 5, 6, 7, -1}),
            makeDraw(domain::dayCountFromCivil(2025, 1, 1), {1, 2, 3, 4, 5, 6, 7, 0})};
        f.writeDraws(draws);
        Started run(f);
        const std::filesystem::path target = f.dir / "out.csv";
        f.dialogs.saveFiles = {qpath(target)};
        run.csv.exportDraws(nullptr);
        QCOMPARE(readText(target), std::string("Fecha;N1;N2;N3;N4;N5;N6;C;R\n"
                                               "01/05/1990;9;2;3;4;5;6;7;\n"
                                               "01/01/2025;1;2;3;4;5;6;7;0\n"));
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(f.dialogs.shown[0].text, "Se han exportado 2 sorteos a " + target.string() + ".");

        // A folder that is not there: the user is told, nothing is claimed.
        const std::filesystem::path nowhere = f.dir / "missing" / "out.csv";
        f.dialogs.saveFiles = {qpath(nowhere)};
        run.csv.exportDraws(nullptr);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
        QVERIFY(f.dialogs.shown[1].icon == session::Icon::Warning);
        QCOMPARE(f.dialogs.shown[1].text,
                 "No se ha podido guardar " + nowhere.string() + ". No existe esa carpeta.");
        QVERIFY(!std::filesystem::exists(nowhere));
    }

    void exportDrawsOfAnEmptyArchiveSaysSo()
    {
        UiFixture f(kToday);
        Started run(f);
        const std::filesystem::path target = f.dir / "out.csv";
        f.dialogs.saveFiles = {qpath(target)};
        run.csv.exportDraws(nullptr);
        // No save dialog was shown, nothing written.
        QCOMPARE(f.dialogs.saveFiles.size(), std::size_t{1});
        QVERIFY(!std::filesystem::exists(target));
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(f.dialogs.shown[0].text, std::string("No hay sorteos que exportar."));
    }

    void exportPenasWritesEveryBet()
    {
        UiFixture f(kToday);
        const std::vector<storage::PenaRecord> penas = {
            makeSimplePena("Peña", {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, "Lunes", kToday),
            makeSimplePena("Otra", {{13, 14, 15, 16, 17, 18}}, "Todos", kToday)};
        f.writePenas(penas);
        Started run(f);
        const std::filesystem::path target = f.dir / "penas.csv";
        f.dialogs.saveFiles = {qpath(target)};
        run.csv.exportPenas(nullptr);
        QCOMPARE(domain::fromWindows1252(readText(target)),
                 std::string("Peña;Días;Tipo;Apuesta;Números\n"
                             "Peña;Lunes;Sencilla;1;1;2;3;4;5;6\n"
                             "Peña;Lunes;Sencilla;2;7;8;9;10;11;12\n"
                             "Otra;Todos;Sencilla;1;13;14;15;16;17;18\n"));
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(f.dialogs.shown[0].text, "Se han exportado 2 peñas a " + target.string() + ".");
    }
};

KALIBET_UI_TEST_MAIN(CsvCommandsTests)
#include "csvcommands_tests.moc"
