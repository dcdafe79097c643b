// The start-up of the main window as its steps: the order they run in, where a missing file
// stops them, and what a step does when it runs alone.
#include "shell/crosstabrefresh.h"
#include "shell/principal.h"
#include "shell/startupsequence.h"
#include "tempdir.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QDir>
#include <QTest>

#include <filesystem>
#include <vector>

using kalibet::testing::UiFixture;
using kalibet::ui::CrossTabRefresh;
using kalibet::ui::Principal;
using kalibet::ui::StartupSequence;
using Step = kalibet::ui::StartupSequence::Step;

namespace {

const kalibet::domain::DayCount kToday = kalibet::domain::dayCountFromCivil(2026, 12, 13);

} // namespace

class StartupSequenceTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyStepRunsInTheProgramsOrder()
    {
        UiFixture f(kToday);
        Principal& w = f.window();
        auto* refresh = w.findChild<CrossTabRefresh*>();
        QVERIFY(refresh != nullptr);
        StartupSequence sequence(w, w.session(), f.dialogs, *refresh, refresh->tabs());
        QVERIFY(sequence.run());
        const std::vector<Step> expected(StartupSequence::kOrder.begin(),
                                         StartupSequence::kOrder.end());
        QVERIFY(sequence.stepsRun() == expected);
        QVERIFY(refresh->started());
        QVERIFY(w.session().archive().isOpen());
    }

    void aMissingTablesFileStopsAtItsStep()
    {
        UiFixture f(kToday);
        std::filesystem::remove(f.dir / "tablas.bin");
        Principal& w = f.window();
        auto* refresh = w.findChild<CrossTabRefresh*>();
        StartupSequence sequence(w, w.session(), f.dialogs, *refresh, refresh->tabs());
        QVERIFY(!sequence.run());
        const std::vector<Step> ran{Step::PlaceWindow, Step::DataFolder, Step::DataFiles,
                                    Step::TablesFile};
        QVERIFY(sequence.stepsRun() == ran);
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        // Nothing after it: the views never count, the settings are never read.
        QVERIFY(!refresh->started());
        QVERIFY(!f.dir.exists("knums.ini"));
    }

    void aStepRunsAlone()
    {
        UiFixture f(kToday);
        Principal& w = f.window();
        auto* refresh = w.findChild<CrossTabRefresh*>();
        StartupSequence sequence(w, w.session(), f.dialogs, *refresh, refresh->tabs());
        QVERIFY(!f.dir.exists("kalinume.dat"));
        QVERIFY(sequence.runStep(Step::DataFolder));
        QVERIFY(std::filesystem::equivalent(QDir::currentPath().toStdString(), f.dir.path()));
        QVERIFY(sequence.runStep(Step::DataFiles));
        QVERIFY(f.dir.exists("kalinume.dat"));
        QVERIFY(f.dir.exists("kaliapu.dat"));
        // The views wait for the draw status step: asked before it, they count nothing.
        QVERIFY(sequence.runStep(Step::Views));
        QVERIFY(!refresh->started());
        QVERIFY(sequence.runStep(Step::DrawStatus));
        QVERIFY(refresh->started());
        const std::vector<Step> ran{Step::DataFolder, Step::DataFiles, Step::Views,
                                    Step::DrawStatus};
        QVERIFY(sequence.stepsRun() == ran);
    }
};

KALIBET_UI_TEST_MAIN(StartupSequenceTests)
#include "startupsequence_tests.moc"
