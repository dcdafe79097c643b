// kalinume.dat as the program opens it: the 24-byte draw records, the count refresh and the walks
// over every draw (draw list, status panel, scrutiny).
#include "domain/calendar.h"
#include "fuzzsupport.h"
#include "results/drawstatus.h"
#include "scrutiny/escruta.h"
#include "stats/selectdraws.h"
#include "storage/drawarchive.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    using storage::DrawRecord;
    const std::span<const std::uint8_t> bytes(data, size);

    // Each record decodes to the same numbers it encodes back, and its date is a date or 0.
    std::vector<DrawRecord> decoded;
    // Only whole records are taken: 60 bytes give offsets 0 and 24, and the last 12 bytes are
    // ignored.
    for (std::size_t off = 0; off + DrawRecord::kSize <= size; off += DrawRecord::kSize) {
        const DrawRecord d = storage::decodeDraw(
            std::span<const std::uint8_t, DrawRecord::kSize>(data + off, DrawRecord::kSize));
        const auto again = storage::encodeDraw(d);
        // Only the first 16 bytes must come back unchanged. The other eight are checked by
        // meaning: the second decoding below must equal the first, even if those bytes were
        // written differently.
        fuzz::require(std::memcmp(again.data(), data + off, 16) == 0, "numbers change on rewrite");
        fuzz::require(d.drawDate == 0 || (d.drawDate >= domain::kMinDayCount &&
                                          d.drawDate <= domain::kMaxDayCount),
                      "a date outside the handled range");
        fuzz::require(storage::decodeDraw(again) == d, "decode(encode(d)) differs from d");
        decoded.push_back(d);
    }

    fuzz::clearScratch();
    // The raw input goes to disk, incomplete tail included, so the archive's own count can be held
    // against the records decoded above.
    fuzz::writeScratch(storage::DrawArchive::kFileName, bytes);
    storage::DrawArchive archive(fuzz::scratchFolder());
    (void)archive.open();
    fuzz::require(archive.drawCount() == decoded.size(), "count refresh counts whole records");
    fuzz::require(
        std::equal(decoded.begin(), decoded.end(), archive.draws().begin(), archive.draws().end()),
        "the archive reads other draws");
    // Records are counted from 1, so 0 and the number after the last are the nearest ones outside
    // and must both give null.
    fuzz::require(archive.readDraw(0) == nullptr &&
                      archive.readDraw(archive.nextDrawRecord()) == nullptr,
                  "a record outside the archive is read");
    // A view, not a copy, so it is used only while the archive is open.
    const std::span<const DrawRecord> draws = archive.draws();

    // The walks every refresh makes over the whole archive.
    const stats::DrawSelection selection = stats::selectDraws(draws, 0);
    fuzz::require(selection.rows.size() <= draws.size(), "more rows than draws");
    const std::vector<storage::PenaRecord> penas = fuzz::samplePenas();
    // A fixed day in place of the real date lets a failing input fail again later.
    const domain::DayCount today = domain::dayCountFromCivil(2025, 8, 10);
    (void)results::drawStatus(draws, penas, today);

    // The scrutiny takes its peñas as a separate copy, so the samples stay as they were made.
    std::vector<storage::PenaRecord> counted = penas;
    scrutiny::ScrutinyOptions options;
    // At most 64 draws go through the scrutiny, which limits the time a large input takes; a
    // smaller archive is examined with its own count, possibly 0.
    options.count = static_cast<int>(std::min<std::size_t>(draws.size(), 64));
    options.selectorIndex = 0;
    options.historico = true;
    const scrutiny::ScrutinyResult result = scrutiny::runEscruta(draws, counted, options);
    for (const int n : result.updatedPenas) {
        // Peña numbers count from 1, so the number equal to the size is still valid and 0 is not.
        fuzz::require(n >= 1 && static_cast<std::size_t>(n) <= counted.size(),
                      "an updated peña outside the file");
    }
    archive.close();
    return 0;
}
