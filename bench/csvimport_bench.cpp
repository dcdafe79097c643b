// Import of the shipped history (data/historico.csv) into an empty archive, as the first start
// does it: the file read, every line checked, the merge, and the one atomic rewrite of
// kalinume.dat with its backup.
//
//   csvimport_bench            (Release build: build-*/bench/csvimport_bench)
//
// Prints the median processor time of the import beside the yardstick (the bare bit-mask loop
// of the same run) and their ratio; the wall-clock time, which includes waiting for the disk,
// is shown beside it.

#include "domain/calendar.h"
#include "results/drawcsv.h"
#include "scrutinyfixture.h"
#include "storage/drawarchive.h"
#include "tempdir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kRuns = 9;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    const std::filesystem::path shipped =
        std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / kalibet::results::kShippedHistoryName;
    const kalibet::domain::DayCount today = kalibet::domain::dayCountFromCivil(2100, 1, 1);

    const double yardstick = kalibet::bench::yardstickSeconds(kRuns);
    std::vector<double> cpu;
    std::vector<double> wall;
    std::size_t added = 0;
    for (int i = 0; i < kRuns; ++i) {
        const kalibet::testing::TempDir dir;
        kalibet::storage::DrawArchive archive(dir.path());
        (void)archive.open();
        const double start = kalibet::bench::processSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        const kalibet::results::CsvImportSummary s =
            kalibet::results::importDrawsCsvFile(archive, shipped, today);
        wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        cpu.push_back(kalibet::bench::processSeconds() - start);
        if (!s.ok || archive.drawCount() != s.added) {
            std::fprintf(stderr, "the import failed: %s\n", s.error.c_str());
            return 1;
        }
        added = s.added;
    }
    const double import = median(cpu);
    std::printf("%zu draws imported into an empty archive, median of %d runs\n", added, kRuns);
    std::printf("yardstick (bare mask loop): %.1f ms\n", yardstick * 1e3);
    std::printf("wall clock: import %.1f ms\n", median(wall) * 1e3);
    std::printf(
        "import / bare mask loop: %.2f (processor time %.1f ms / %.1f ms, goal at most 5)\n",
        import / yardstick, import * 1e3, yardstick * 1e3);
    return 0;
}
