// The answer of the results service: the parse of the download copy and its merge into an archive
// (real draws in a scratch folder). A failed parse must leave the archive byte for byte; a good one
// appends only draws the game can draw, newer than the archive's newest.
// Input: one byte choosing the archive's newest draw, then the answer's body.
#include "domain/rules.h"
#include "fuzzsupport.h"
#include "results/downloadcopy.h"
#include "results/resultsparse.h"
#include "storage/drawarchive.h"
#include "storage/recordfile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    using storage::DrawRecord;
    if (size == 0) {
        return 0;
    }
    const std::size_t keep = data[0] % (fuzz::realDraws().size() + 1);
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string copy = results::downloadCopyContent(body);

    fuzz::clearScratch();
    std::vector<std::uint8_t> old;
    for (const DrawRecord& d : fuzz::realDraws().first(keep)) {
        const auto r = storage::encodeDraw(d);
        old.insert(old.end(), r.begin(), r.end());
    }
    fuzz::writeScratch(storage::DrawArchive::kFileName, old);
    storage::DrawArchive archive(fuzz::scratchFolder());
    (void)archive.open();
    const domain::DayCount newest = archive.newestDate();

    const results::ParsedResults parsed = results::parseResults(copy, newest);
    if (parsed.failed) {
        fuzz::require(parsed.newestFirst.empty(), "a failed parse still holds draws");
    }
    for (const DrawRecord& d : parsed.newestFirst) {
        fuzz::require(d.drawDate > newest, "a draw not newer than the archive");
        for (std::size_t i = 0; i < 7; ++i) {
            fuzz::require(d.numbers[i] >= domain::kLowestNumber &&
                              d.numbers[i] <= domain::kHighestNumber,
                          "a number the game cannot draw");
        }
        fuzz::require(d.reintegro() >= 0 && d.reintegro() <= 9, "a reintegro outside 0..9");
    }

    const results::MergeResult merged = results::mergeResults(archive, copy, 2025);
    std::vector<std::uint8_t> now;
    (void)storage::readWholeFile(archive.filePath(), now);
    fuzz::require(now.size() >= old.size() && std::equal(old.begin(), old.end(), now.begin()),
                  "the merge changed archived draws");
    if (parsed.failed || merged.parseFailed) {
        fuzz::require(now == old, "a failed parse changed the archive");
    } else {
        fuzz::require(archive.drawCount() == keep + parsed.newestFirst.size(),
                      "the merge appended other draws than the parse found");
        for (std::size_t i = 0; i < parsed.newestFirst.size(); ++i) {
            fuzz::require(*archive.readDraw(static_cast<int>(keep + i + 1)) ==
                              parsed.newestFirst[parsed.newestFirst.size() - 1 - i],
                          "the new draws are not appended oldest first");
        }
        // Out of order, a later update would take an archived draw again as new.
        for (std::size_t i = std::max<std::size_t>(keep, 1); i < archive.drawCount(); ++i) {
            fuzz::require(archive.draws()[i].drawDate > archive.draws()[i - 1].drawDate,
                          "the archive is no longer in date order");
        }
    }
    archive.close();
    return 0;
}
