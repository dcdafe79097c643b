// A click on a weekday box of the statistics tab with the real archive, up to the chart drawn
// again: the walk, the tallies, the chart's new series and its picture, and the selection texts.
// Against the bare bit-mask loop measured in the same run. Runs offscreen.
//
//   stats_ui_bench            (Release build: build-*/bench/stats_ui_bench)

#include "creacion/asistente.h"
#include "creacion/seleccion.h"
#include "domain/clock.h"
#include "estadisticas/estadisticasfiltro.h"
#include "estadisticas/estadisticasgrafico.h"
#include "medianreporter.h"
#include "realdraws.h"
#include "scrutinyfixture.h"
#include "session/session.h"
#include "tempdir.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using kalibet::storage::DrawRecord;
namespace stats = kalibet::stats;
namespace ui = kalibet::ui;

// Read on the first call and then kept for the whole process, so the data folder, the clock and
// the final count all use the same draws.
const std::vector<DrawRecord>& draws()
{
    static const std::vector<DrawRecord> d = kalibet::testing::loadRealDraws();
    return d;
}

/// The statistics widgets over a data folder holding the real archive.
struct Window
{
    // Needs at least one draw, because the clock is fixed at the date of the last one. Both files
    // must be in the folder before the session opens them, and the three widgets must exist before
    // the selection that takes them by reference.
    Window()
        : clock(draws().back().drawDate)
    {
        dir.write("tablas.bin", std::string_view("7\r\n5 aciertos con 1\r\n1\r\n010203040506\r\n"));
        dir.write("kalinume.dat", kalibet::testing::encodeArchive(draws()));
        session = std::make_unique<kalibet::session::Session>(dir.path(), clock);
        session->openDataFiles();
        session->loadSettings();
        filtro = new ui::EstadisticasFiltro(&window);
        grafico = new ui::EstadisticasGrafico(&window);
        asistente = new ui::Asistente(*session, dialogs, &window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(filtro);
        layout->addWidget(grafico, 1);
        layout->addWidget(asistente);
        seleccion = new ui::Seleccion(*session, *filtro, *grafico, *asistente, &window);
        seleccion->selectDraws(0);
        seleccion->describeSelection();
        window.resize(1300, 700);
        window.show();
    }

    // The order of the members matters: they are destroyed from last to first, so the window and
    // its child widgets go before the session, dialogs, clock and folder they were built on.
    kalibet::testing::TempDir dir;
    kalibet::domain::FixedClock clock;
    ui::QtDialogs dialogs;
    std::unique_ptr<kalibet::session::Session> session;
    QWidget window;
    ui::EstadisticasFiltro* filtro = nullptr;
    ui::EstadisticasGrafico* grafico = nullptr;
    ui::Asistente* asistente = nullptr;
    ui::Seleccion* seleccion = nullptr;
};

// The window is built before the timed loop, so its set-up is not measured. Each pass flips the
// box, so no click repeats the state before it: a box that starts ticked gets false, true, false.
void clicks(benchmark::State& state, int box)
{
    Window w;
    bool ticked = w.seleccion->controls().ticked[static_cast<std::size_t>(box)];
    for (auto _ : state) {
        ticked = !ticked;
        w.seleccion->boxClick(box, ticked);
        // Grabbing paints the chart at once into a pixmap. No event loop runs here, so a repaint
        // that was merely scheduled would stay out of the measured time.
        benchmark::DoNotOptimize(w.grafico->shownChart()->grab()); // the chart drawn
    }
    // This is the selection after the last click, so it depends on whether the number of passes
    // was odd or even.
    state.counters["selected"] = w.session->selection.selectedDrawCount;
}

void BM_WeekdayClickToChart(benchmark::State& state)
{
    clicks(state, stats::kStatsWeekdayBoxes[0]);
}

void BM_ComparativaClickToChart(benchmark::State& state)
{
    clicks(state, stats::kComparativaBox);
}

BENCHMARK(kalibet::bench::bareMaskLoopBenchmark)
    ->Name("BM_BareMaskLoop")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_WeekdayClickToChart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ComparativaClickToChart)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform while being constructed. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    kalibet::bench::MedianReporter reporter;
    if (!kalibet::bench::runBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::printf("\n%zu draws\n", draws().size());
    // The names must match those the benchmarks were registered under.
    reporter.printRatio("weekday click to chart", "BM_WeekdayClickToChart", "none");
    reporter.printRatio("Comparativa click to chart", "BM_ComparativaClickToChart", "none");
    return 0;
}
