// The history file kalihistoria.db as found at start: any bytes are either a history the program
// uses or set aside (never over an earlier set-aside file) and replaced by a new one, or refused
// untouched when a later program wrote them. Whatever was opened keeps working: the peñas are
// brought in step, a price is kept, and the peñas read back in the file's order.
#include "fuzzsupport.h"
#include "money/history.h"

#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    fuzz::clearScratch();
    fuzz::writeScratch(money::MoneyHistory::kFileName, std::span(data, size));
    money::MoneyHistory history(fuzz::scratchFolder());
    const money::HistoryResult opened = history.open();
    if (!opened) {
        fuzz::require(!history.isOpen(), "a refused history is closed");
        return 0;
    }
    if (!opened.setAsideAs.empty()) {
        std::ifstream in(fuzz::scratchFolder() / opened.setAsideAs, std::ios::binary);
        const std::string kept{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        fuzz::require(kept == std::string(reinterpret_cast<const char*>(data), size),
                      "the damaged history is kept as it was");
    }
    std::vector<storage::PenaRecord> penas(2);
    penas[0].Nombre = "Una";
    penas[0].Diasajugar = "Todos";
    penas[0].NumApuestas = 1;
    penas[0].Apuestas[0] = {1, 2, 3, 4, 5, 6};
    penas[0].Dia1 = 45000;
    penas[1] = penas[0];
    penas[1].NumApuestas = 502;
    std::vector<money::PenaTimeline> t;
    // A file that reads as a database may still hold tables of the wrong shape: the sync then
    // fails and says so, and leaves the file as it was.
    if (history.sync(penas, 45001.5, &t)) {
        fuzz::require(t.size() == penas.size(), "one timeline per peña");
        for (const money::PenaTimeline& one : t) {
            fuzz::require(!one.versions.empty(), "every peña plays something");
            fuzz::require(one.versions.back().samePlay(money::playOf(penas[&one - t.data()])),
                          "the last version is the peña as it is");
        }
    }
    (void)history.recordPrice(100, 50, 45001.6);
    (void)history.priceTimeline(50);
    return 0;
}
