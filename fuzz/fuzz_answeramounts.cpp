// The prize amounts of an answer of the results service, read as JSON (any bytes, any shape), and
// the Spanish amounts reader on the same bytes. Every amount kept is in range and every date once;
// an amount written by the program reads back as itself.
#include "fuzzsupport.h"
#include "money/amounts.h"
#include "money/answeramounts.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const money::AnswerAmounts read = money::readAnswerAmounts(text);
    fuzz::require(read.readable || (read.priced.empty() && !read.error.empty()),
                  "an unreadable answer prices nothing and says why");
    std::set<domain::DayCount> dates;
    for (const money::DatedAmounts& d : read.priced) {
        fuzz::require(dates.insert(d.date).second, "each date once");
        for (const std::int64_t cents : d.amounts.cents) {
            fuzz::require(cents >= 0 && cents <= money::kMaxAmountCents, "amount in range");
        }
    }

    if (size <= 64) {
        if (const auto cents = money::parseAmount(text)) {
            fuzz::require(*cents >= 0 && *cents <= money::kMaxAmountCents, "parsed in range");
            fuzz::require(money::parseAmount(money::eurosText(*cents)) == cents,
                          "euros text reads back");
        }
    }
    return 0;
}
