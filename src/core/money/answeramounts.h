#pragma once

#include "money/amounts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::money {

/// Answers longer than this are not parsed for amounts (the results client takes at most 4 MB;
/// fifty days of draws take about 60 kB).
inline constexpr std::size_t kMaxAnswerBytes = 4u * 1024u * 1024u;
/// Deeper nesting than this is not an answer of the results service.
inline constexpr int kMaxAnswerDepth = 16;

/// The amounts an answer of the results service carries, draw by draw.
struct AnswerAmounts
{
    /// False when the answer is not a JSON list of draws (too big, too deep, not JSON, not a
    /// list): then nothing was read and `error` says why.
    bool readable = false;
    std::string error;
    /// The draws priced in the answer, in its order (newest first); one per date.
    std::vector<DatedAmounts> priced;
    /// Draws the answer lists without a prize breakdown ("escrutinio" missing or empty).
    std::size_t unpriced = 0;
    /// Draws whose breakdown is there but could not be taken: an amount that is not a number,
    /// negative or above kMaxAmountCents, a category missing or given twice. They keep no amount.
    std::size_t refused = 0;
};

/// Reads the prize amounts of every draw of an answer of the results service: a JSON list of
/// draw objects, each with "fecha_sorteo" ("yyyy-mm-dd hh:mm:ss") and "escrutinio", a list of
/// {"categoria": 1..6, "premio": "1.234,56", ...}. Categories 1..5 are kept (6, the reintegro,
/// is not); "premio" may be a text in Spanish form (parseAmount) or a number. An object without a
/// valid date is skipped. Safe on any bytes.
AnswerAmounts readAnswerAmounts(std::string_view answer);

} // namespace kalibet::money
