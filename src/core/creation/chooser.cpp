#include "creation/chooser.h"

#include "domain/rules.h"
#include "storage/reductiontables.h"

namespace kalibet::creation {

std::vector<ChooserEntry> multipleEntries()
{
    return {{"7 números (7 apuestas)", 1},    {"8 números (28 apuestas)", 2},
            {"5 números (44 apuestas)", 3},   {"9 números (84 apuestas)", 4},
            {"10 números (210 apuestas)", 5}, {"11 números (462 apuestas)", 6}};
}

std::vector<ChooserEntry> reductionEntries(const std::filesystem::path& tablesFile)
{
    std::vector<ChooserEntry> entries;
    const auto headers = storage::listAllReductionTables(tablesFile);
    if (!headers) {
        return entries;
    }
    entries.reserve(headers->size());
    for (const storage::ReductionTableHeader& h : *headers) {
        entries.push_back({std::to_string(h.numberCount) + " números al " +
                               std::to_string(h.guaranteedHits) + ", " +
                               std::to_string(h.betCount) + " apuestas.",
                           h.tableOrdinal});
    }
    return entries;
}

int numbersPerBet(int newPenaType, int tableNumbers)
{
    switch (newPenaType) {
    case kSimpleType:
        return 6;
    case kReducedType:
        return tableNumbers;
    default:
        break;
    }
    if (newPenaType >= kFirstMultipleType && newPenaType <= kLastMultipleType) {
        return domain::multipleNumberCount(newPenaType + 500);
    }
    return 0;
}

int editTypeOf(int numApuestas)
{
    return domain::isMultipleCode(numApuestas) ? numApuestas - 500 : kSimpleType;
}

int playDayOption(std::string_view value)
{
    const std::string_view trimmed = domain::trimSpaces(value);
    for (std::size_t i = 0; i < kPlayDays.size(); ++i) {
        if (trimmed == kPlayDays[i].value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace kalibet::creation
