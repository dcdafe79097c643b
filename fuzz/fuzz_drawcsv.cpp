// The draw CSV import: the reader of the text and the merge into an archive of real draws in a
// scratch folder. Every accepted draw is one the game can draw, dated no later than today; the
// merge keeps the held draws as they were, in date order, and a refused file changes nothing.
// Input: one byte choosing how many real draws the archive holds, then the file.
#include "domain/calendar.h"
#include "fuzzsupport.h"
#include "results/drawcsv.h"
#include "storage/drawarchive.h"
#include "storage/recordfile.h"

#include <algorithm>
#include <string>

namespace {

using namespace kalibet;
using storage::DrawRecord;

// The day after the newest real draw: later dates in the file are refused as future.
const domain::DayCount kToday = domain::dayCountFromCivil(2025, 8, 10);

void requireValid(const DrawRecord& d)
{
    fuzz::require(d.drawDate >= 1 && d.drawDate <= kToday, "a draw dated after today or undated");
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        const int v = d.numbers[i];
        fuzz::require(v >= 1 && v <= 49, "a number outside 1..49");
        fuzz::require((seen & (std::uint64_t{1} << v)) == 0,
                      "a repeated number or a complementario among the six");
        seen |= std::uint64_t{1} << v;
    }
    const int r = d.reintegro();
    fuzz::require(r == DrawRecord::kNoReintegro || (r >= 0 && r <= 9), "a reintegro outside 0..9");
}

std::size_t lineCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t keep = data[0] % (fuzz::realDraws().size() + 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    // The reader alone.
    const results::DrawsCsv csv = results::readDrawsCsv(text, kToday);
    fuzz::require(csv.draws.size() == csv.lines.size(), "a draw without its line");
    if (csv.fileError) {
        fuzz::require(csv.draws.empty() && csv.refused.empty(), "a refused file still gives draws");
    }
    fuzz::require(csv.refused.size() == std::min(csv.refusedCount, results::kListedRefusals),
                  "the listed refusals do not match their count");
    fuzz::require(csv.draws.size() + csv.refusedCount <= lineCount(text),
                  "more draws and refusals than lines");
    for (std::size_t i = 0; i < csv.draws.size(); ++i) {
        requireValid(csv.draws[i]);
        fuzz::require(csv.lines[i] >= 1 && (i == 0 || csv.lines[i] > csv.lines[i - 1]),
                      "draws out of line order");
    }
    for (std::size_t i = 0; i < csv.refused.size(); ++i) {
        fuzz::require(csv.refused[i].line >= 1 && !csv.refused[i].reason.empty() &&
                          (i == 0 || csv.refused[i].line > csv.refused[i - 1].line),
                      "a refusal without its line or its reason");
    }
    // What the program writes of the draws reads back as the same draws.
    const results::DrawsCsv again =
        results::readDrawsCsv(results::writeDrawsCsv(csv.draws), kToday);
    fuzz::require(again.draws == csv.draws && again.refusedCount == 0 && !again.fileError,
                  "the written draws do not read back the same");

    // The merge into an archive of real draws.
    fuzz::clearScratch();
    std::vector<std::uint8_t> old;
    for (const DrawRecord& d : fuzz::realDraws().first(keep)) {
        const auto r = storage::encodeDraw(d);
        old.insert(old.end(), r.begin(), r.end());
    }
    fuzz::writeScratch(storage::DrawArchive::kFileName, old);
    const auto file = fuzz::writeScratch("import.csv", std::span(data + 1, size - 1));
    storage::DrawArchive archive(fuzz::scratchFolder());
    fuzz::require(archive.open().ok(), "the scratch archive does not open");

    const results::CsvImportSummary s = results::importDrawsCsvFile(archive, file, kToday);
    std::vector<std::uint8_t> now;
    (void)storage::readWholeFile(archive.filePath(), now);
    if (!s.ok) {
        fuzz::require(!s.error.empty(), "a refusal without its reason");
        fuzz::require(now == old && s.added == 0, "a refused file changed the archive");
        archive.close();
        return 0;
    }
    fuzz::require(!csv.fileError && !csv.draws.empty(), "a file without valid lines accepted");
    fuzz::require(s.added + s.alreadyThere + (s.refusedCount - csv.refusedCount) ==
                      csv.draws.size(),
                  "valid lines neither added, already there nor refused");
    fuzz::require(s.refused.size() == std::min(s.refusedCount, results::kListedRefusals),
                  "the summary's refusals do not match their count");
    if (s.added == 0) {
        fuzz::require(now == old, "the archive rewritten with nothing new");
    }
    const std::vector<DrawRecord> draws(archive.draws().begin(), archive.draws().end());
    fuzz::require(draws.size() == keep + s.added, "the archive grew by other than the added");
    // The held draws stay, unchanged and in their order; all in date order, each date once.
    std::size_t held = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (held < keep && draws[i] == fuzz::realDraws()[held]) {
            ++held;
        } else {
            requireValid(draws[i]);
            fuzz::require(std::find(csv.draws.begin(), csv.draws.end(), draws[i]) !=
                              csv.draws.end(),
                          "a draw added that the file does not hold");
        }
        fuzz::require(i == 0 || draws[i].drawDate > draws[i - 1].drawDate,
                      "the archive is no longer in date order");
    }
    fuzz::require(held == keep, "a held draw was changed or lost");
    archive.close();

    // The file on disk says the same as the archive in memory.
    storage::DrawArchive reopened(fuzz::scratchFolder());
    fuzz::require(reopened.open().ok(), "the merged archive does not open");
    fuzz::require(
        std::equal(draws.begin(), draws.end(), reopened.draws().begin(), reopened.draws().end()),
        "the merged archive reads otherwise from disk");
    reopened.close();
    return 0;
}
