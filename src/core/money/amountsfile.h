#pragma once

#include "money/amounts.h"
#include "session/messages.h"
#include "storage/ioresult.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::money {

/// Amounts by draw date.
using AmountsByDate = std::map<domain::DayCount, PrizeAmounts>;

/// The header line of kalipremios.csv.
inline constexpr std::string_view kAmountsHeader = "Fecha;Cent6;Cent5C;Cent5;Cent4;Cent3";
/// A file larger than this is not a file of ours (a whole archive of amounts takes about 1.5 MB).
inline constexpr std::uintmax_t kMaxAmountsFileBytes = 8u * 1024u * 1024u;

/// The text of kalipremios.csv: the header, then one line per draw, oldest first:
/// "dd/mm/yyyy;c6;c5C;c5;c4;c3", each amount in whole cents.
std::string writeAmountsCsv(const AmountsByDate& amounts);

/// What a reading of kalipremios.csv gives: the amounts of every line read, and the numbers
/// (1-based) of the lines that could not be read.
struct AmountsCsvRead
{
    AmountsByDate amounts;
    std::vector<int> badLines;
    friend bool operator==(const AmountsCsvRead&, const AmountsCsvRead&) = default;
};

/// Reads the text of kalipremios.csv forgivingly, as a file a person may have edited: a
/// byte-order mark, CRLF or LF line ends, a last line without its end and blank lines are read;
/// the header is taken as the first line; a line that is not a real date and five whole numbers
/// of cents of 0..kMaxAmountCents is dropped alone and its number given; a date twice keeps the
/// last line. Safe on any bytes.
AmountsCsvRead readAmountsCsv(std::string_view text);

/// The prize amounts file kalipremios.csv beside the archive: the amounts of every draw the
/// updates brought, held in memory and rewritten whole (through kalipremios.tmp and a rename)
/// whenever it changes.
class PrizeAmountsFile
{
public:
    static constexpr const char* kFileName = "kalipremios.csv";
    static constexpr const char* kTempName = "kalipremios.tmp";
    static constexpr const char* kBadName = "kalipremios.bad";

    explicit PrizeAmountsFile(std::filesystem::path folder = {});

    struct LoadResult
    {
        /// The file held lines that could not be read: it was kept aside whole under
        /// `setAsideName` (kalipremios.bad, kalipremios.bad.2, ... never over an earlier one)
        /// and the lines read were kept (kalipremios.csv is written again with them alone, or is
        /// gone when none could be read). The user is told once, now.
        bool setAside = false;
        std::string setAsideName;
        /// The lines dropped (1-based); empty when the whole file was refused (too large to be
        /// ours, unreadable).
        std::vector<int> badLines;
        /// No line could be read: the file was moved aside whole.
        bool wholeFile = false;
        /// Why the damaged file could not be kept aside or the good lines written again.
        storage::IoResult io;
    };
    /// Reads kalipremios.csv; a missing file is an empty one.
    LoadResult load();

    const AmountsByDate& amounts() const { return m_amounts; }
    /// The amounts of a draw; nullptr when it has none.
    const PrizeAmounts* find(domain::DayCount date) const;
    std::size_t size() const { return m_amounts.size(); }
    /// Changes whenever the amounts held change (a load, a merge that changed something): what
    /// was worked out from them with another generation is out of date.
    std::uint64_t generation() const { return m_generation; }

    /// Keeps these amounts (a date already held takes the new ones) and rewrites the file when
    /// anything changed. Nothing changes in memory when the write fails.
    storage::IoResult merge(std::span<const DatedAmounts> amounts);

    std::filesystem::path filePath() const { return m_folder / kFileName; }

private:
    std::filesystem::path m_folder;
    AmountsByDate m_amounts;
    std::uint64_t m_generation = 0;
};

/// "Importes de premios" (warning): kalipremios.csv was damaged and set aside as kalipremios.bad.
session::Message amountsSetAsideMessage();

/// What to tell after a load that set a file aside: the lines dropped by number (the first ten,
/// then how many more), the rest kept, and where the file was kept; amountsSetAsideMessage()
/// when no line could be read and the file went to kalipremios.bad whole.
session::Message amountsLoadMessage(const PrizeAmountsFile::LoadResult& loaded);

} // namespace kalibet::money
