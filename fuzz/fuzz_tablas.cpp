// tablas.bin, the reduced systems: the scan of every header, the list for a count of numbers, the
// reading of one table and its expansion over the chosen numbers.
// The reduced systems' list of the peña creation is made from the same scan.
// Input: the table number k, the count n, then the file.
#include "creation/chooser.h"
#include "fuzzsupport.h"
#include "storage/reductiontables.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    using namespace kalibet::storage;
    const std::span<const std::uint8_t> input(data, size);
    std::size_t at = 0;
    const int k = static_cast<int>(fuzz::takeUnsigned(input, at, 1)) - 1;
    const int n = static_cast<int>(fuzz::takeUnsigned(input, at, 1) % 32);
    const std::span<const std::uint8_t> bytes = input.subspan(std::min(at, size));

    fuzz::clearScratch();
    const std::filesystem::path file = fuzz::writeScratch(kTablesFileName, bytes);

    const auto all = listAllReductionTables(file);
    fuzz::require(all.has_value(), "an existing file is refused as a whole");
    for (std::size_t i = 0; i < all->size(); ++i) {
        fuzz::require((*all)[i].tableOrdinal == static_cast<int>(i), "a header out of place");
    }
    const auto entries = creation::reductionEntries(file);
    fuzz::require(entries.size() == all->size(), "the creation's list leaves out tables");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        fuzz::require(entries[i].value == (*all)[i].tableOrdinal && !entries[i].text.empty(),
                      "the creation's list names another table");
    }
    const auto list = listReductionTables(file, n);
    fuzz::require(list.has_value(), "the list for a count is refused");
    for (const ReductionTableHeader& h : list->tables) {
        fuzz::require(h.numberCount == n, "a table for another count listed");
    }

    const auto table = readReductionTable(file, k);
    if (table) {
        const int numbers = table->header.numberCount;
        fuzz::require(numbers >= kMinTableNumbers && numbers <= kMaxTableNumbers,
                      "a table for a count a peña cannot hold");
        fuzz::require(table->bets.size() == static_cast<std::size_t>(table->header.betCount) &&
                          table->header.betCount <= kMaxTableBets,
                      "a table with other bets than announced");
        for (const auto& bet : table->bets) {
            for (const int p : bet) {
                fuzz::require(p >= 1 && p <= numbers, "a position outside the chosen numbers");
            }
        }
    }

    static constexpr std::array<std::int16_t, 20> kChosen = {
        3, 7, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39, 41, 43, 44, 45, 46, 47, 49};
    const std::size_t chosenCount = size > 2 ? data[2] % 21 : 20;
    const auto bets = expandReductionTable(file, k, std::span(kChosen).first(chosenCount));
    if (bets) {
        fuzz::require(table.has_value() && bets->size() == table->bets.size(),
                      "an expansion of a table that cannot be read");
        for (const auto& bet : *bets) {
            for (const std::int16_t v : bet) {
                fuzz::require(std::find(kChosen.begin(), kChosen.begin() + chosenCount, v) !=
                                  kChosen.begin() + chosenCount,
                              "an expanded number that was not chosen");
            }
        }
    }

    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto parsed = parseAllReductionTables(text);
    if (parsed) {
        fuzz::require(parsed->size() <= all->size(), "the parse finds more tables than the scan");
    }
    return 0;
}
