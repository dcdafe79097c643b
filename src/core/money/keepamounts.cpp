#include "money/keepamounts.h"

#include "money/answeramounts.h"

#include <algorithm>
#include <vector>

namespace kalibet::money {

AmountsTally& AmountsTally::operator+=(const AmountsTally& other)
{
    kept += other.kept;
    missing += other.missing;
    refused += other.refused;
    unreadable = unreadable || other.unreadable;
    if (io && !other.io) {
        io = other.io;
    }
    return *this;
}

AmountsTally keepAnswerAmounts(PrizeAmountsFile& file, std::span<const storage::DrawRecord> held,
                               std::string_view answer, std::size_t appended)
{
    AmountsTally tally;
    const AnswerAmounts read = readAnswerAmounts(answer);
    if (!read.readable) {
        tally.unreadable = true;
        tally.missing = appended;
        return tally;
    }
    tally.missing = read.unpriced;
    tally.refused = read.refused;
    std::vector<domain::DayCount> dates;
    dates.reserve(held.size());
    for (const storage::DrawRecord& d : held) {
        dates.push_back(d.drawDate);
    }
    std::sort(dates.begin(), dates.end());
    std::vector<DatedAmounts> keep;
    for (const DatedAmounts& a : read.priced) {
        // Only the draws of the archive: an answer's draw that was not appended has no use for it.
        if (std::binary_search(dates.begin(), dates.end(), a.date)) {
            keep.push_back(a);
        }
    }
    tally.kept = keep.size();
    tally.io = file.merge(keep);
    if (!tally.io) {
        tally.kept = 0;
    }
    return tally;
}

std::optional<std::string> amountsSummaryText(const AmountsTally& tally)
{
    if (tally.missing == 0 && tally.refused == 0) {
        return std::nullopt;
    }
    std::string text = "Importes de premios:";
    const auto draws = [](std::size_t n) {
        return std::to_string(n) + (n == 1 ? " sorteo" : " sorteos");
    };
    if (tally.missing > 0) {
        text += " " + draws(tally.missing) + " sin importe";
    }
    if (tally.refused > 0) {
        text += tally.missing > 0 ? ", " : " ";
        text += draws(tally.refused) +
                (tally.refused == 1 ? " con importes rechazado" : " con importes rechazados");
    }
    return text + ".";
}

session::Message amountsWriteFailedMessage(const storage::IoResult& io)
{
    return session::storageFailureMessage(io, "guardar los importes de premios (kalipremios.csv)");
}

} // namespace kalibet::money
