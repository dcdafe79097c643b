// kaliapu.dat records as the program reads them: the 8307-byte peña record, then the scrutiny and
// the status panel over whatever the record holds (bet counts, multiple codes, reduced systems).
// Input: one options byte, then the records back to back (a short last one is padded with zeros).
#include "domain/calendar.h"
#include "fuzzsupport.h"
#include "results/drawstatus.h"
#include "scrutiny/escruta.h"
#include "storage/penarecord.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    using storage::PenaRecord;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    std::vector<std::uint8_t> records(data + 1, data + size);
    // At least one record: the selector names the first peña.
    records.resize(
        std::max<std::size_t>(1, (records.size() + PenaRecord::kSize - 1) / PenaRecord::kSize) *
            PenaRecord::kSize,
        0);

    std::vector<PenaRecord> penas;
    for (std::size_t off = 0; off < records.size(); off += PenaRecord::kSize) {
        const auto bytes = std::span(records).subspan(off, PenaRecord::kSize);
        const PenaRecord p = storage::decodePena(bytes);
        // What the program writes back reads the same again (text fields are already padded).
        const std::vector<std::uint8_t> again = storage::encodePena(p);
        fuzz::require(again.size() == PenaRecord::kSize, "a record of another size");
        fuzz::require(storage::decodePena(again) == p, "a record reads otherwise once rewritten");
        penas.push_back(p);
    }

    const std::span<const storage::DrawRecord> draws = fuzz::realDraws();
    (void)results::drawStatus(draws, penas, domain::dayCountFromCivil(2025, 8, 10));

    scrutiny::ScrutinyOptions options;
    options.count = flags & 0x0F;
    options.historico = (flags & 0x10) != 0;
    options.soloPremio = (flags & 0x20) != 0;
    options.printMode = (flags & 0x40) != 0;
    options.selectorIndex = (flags & 0x80) != 0 ? 1 : 0;
    options.selectorText = penas.front().Nombre;
    const scrutiny::ScrutinyResult result = scrutiny::runEscruta(draws, penas, options);
    for (const int n : result.updatedPenas) {
        fuzz::require(n >= 1 && static_cast<std::size_t>(n) <= penas.size(),
                      "an updated peña outside the file");
    }
    return 0;
}
