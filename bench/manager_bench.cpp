// The peña manager with the real archive: the detail of a 205-bet peña and the refresh of a list
// of 200 peñas, each as the window runs it (peña file read, figures over every draw, list widgets
// filled, report tables written to Kalibet.db), and the core parts alone.
//
//   manager_bench            (offscreen; Release build: build-*/bench/manager_bench)
//
// The last lines give each time as a multiple of the bare bit-mask loop of the scrutiny
// benchmark (bench/scrutinyfixture.h), measured in the same run.

#include "domain/clock.h"
#include "gestor/gestortab.h"
#include "manager/penaviews.h"
#include "medianreporter.h"
#include "realdraws.h"
#include "reports/reportdatabase.h"
#include "results/drawstatus.h"
#include "scrutinyfixture.h"
#include "session/session.h"
#include "tempdir.h"
#include "widgets/dialogs.h"

#include <QApplication>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

namespace k = kalibet;
using k::storage::PenaRecord;

constexpr int kPenas = 200;

PenaRecord randomPena(int index, std::mt19937& rng)
{
    PenaRecord p;
    p.Nombre = "Peña " + std::to_string(index);
    p.Diasajugar = index % 2 == 0 ? "Todos" : "Martes";
    p.NumApuestas = 205;
    p.Dia1 = k::domain::dayCountFromCivil(1990, 1, 1);
    p.Premios[3] = static_cast<std::int16_t>(index % 50);
    std::vector<int> pool(49);
    std::iota(pool.begin(), pool.end(), 1);
    for (auto& bet : std::span(p.Apuestas).first(205)) {
        std::shuffle(pool.begin(), pool.end(), rng);
        std::copy_n(pool.begin(), 6, bet.begin());
    }
    return p;
}

/// A data folder with the real archive and 200 peñas of 205 bets, and the tab over it.
struct Folder
{
    Folder()
        : clock(k::domain::dayCountFromCivil(2026, 12, 13))
    {
        dir.write("kalinume.dat", k::testing::encodeArchive(k::bench::scrutinyFixture().draws));
        std::mt19937 rng(2026);
        std::vector<PenaRecord> penas;
        for (int i = 0; i < kPenas; ++i) {
            penas.push_back(randomPena(i + 1, rng));
        }
        dir.write("kaliapu.dat", k::storage::encodePenas(penas));
        session = std::make_unique<k::session::Session>(dir.path(), clock);
        session->openDataFiles();
        session->loadSettings();
        session->drawsPlayed =
            k::results::drawStatus(session->archive().draws(), penas, clock.today()).drawsPlayed;
        tab = std::make_unique<k::ui::GestorTab>(*session, dialogs);
        tab->resize(1000, 700);
        tab->refresh();
    }

    k::testing::TempDir dir;
    k::domain::FixedClock clock;
    k::ui::SilentDialogs dialogs;
    std::unique_ptr<k::session::Session> session;
    std::unique_ptr<k::ui::GestorTab> tab;
};

Folder& folder()
{
    static Folder f;
    return f;
}

// Click on a peña of 205 bets: the whole detail view.
void BM_DetailView205(benchmark::State& state)
{
    Folder& f = folder();
    int k = 1;
    for (auto _ : state) {
        f.tab->showDetail(k);
        k = k % kPenas + 1;
    }
    if (f.tab->detail().bets.size() != 205) {
        state.SkipWithError("the detail did not show 205 bets");
    }
}

// The manager's refresh with 200 peñas (the list, the summary, the detail of peña 1).
void BM_Refresh200(benchmark::State& state)
{
    Folder& f = folder();
    for (auto _ : state) {
        f.tab->refresh();
    }
}

// The parts without widgets: the detail figures over the archive, then the two report tables.
void BM_DetailFigures205(benchmark::State& state)
{
    Folder& f = folder();
    const auto pena = f.session->penas().read(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(k::manager::penaDetail(&*pena, f.session->archive().draws()));
    }
}

void BM_ReportTables205(benchmark::State& state)
{
    Folder& f = folder();
    const auto pena = f.session->penas().read(1);
    const auto detail = k::manager::penaDetail(&*pena, f.session->archive().draws());
    const k::reports::ReportDatabase db(f.dir.path());
    for (auto _ : state) {
        const bool ok = db.writePenanums(detail.bets).ok() && db.writePena({}).ok();
        if (!ok) {
            state.SkipWithError("the report tables were not written");
        }
    }
}

BENCHMARK(k::bench::bareMaskLoopBenchmark)
    ->Name("BM_BareMaskLoop")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DetailView205)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Refresh200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_DetailFigures205)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ReportTables205)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    k::bench::MedianReporter reporter;
    if (!k::bench::runBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    const auto yard = reporter.medians.find("BM_BareMaskLoop");
    if (yard == reporter.medians.end() || yard->second.cpu <= 0) {
        std::printf("\nratios: not measured (run BM_BareMaskLoop with the others)\n");
        return 0;
    }
    std::printf("\n%zu draws, %d peñas of 205 bets; bare mask loop %.1f ms (processor)\n",
                k::bench::scrutinyFixture().draws.size(), kPenas, yard->second.cpu);
    for (const char* name :
         {"BM_DetailView205", "BM_Refresh200", "BM_DetailFigures205", "BM_ReportTables205"}) {
        const auto it = reporter.medians.find(name);
        if (it == reporter.medians.end()) {
            continue;
        }
        std::printf("%s / bare mask loop: %.3f processor (%.2f ms), %.3f wall clock (%.2f ms)\n",
                    name, it->second.cpu / yard->second.cpu, it->second.cpu,
                    it->second.real / yard->second.real, it->second.real);
    }
    return 0;
}
