#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kalibet::storage {

/// Header of one reduced system of tablas.bin.
struct ReductionTableHeader
{
    int numberCount = 0;       ///< N, the count of chosen numbers the table is built for
    std::string guaranteeText; ///< line 2, verbatim (UTF-8)
    int guaranteedHits = 0;    ///< leading number of guaranteeText
    int betCount = 0;          ///< B
    int tableOrdinal = 0;      ///< 0-based place of the block in the file

    friend bool operator==(const ReductionTableHeader&, const ReductionTableHeader&) = default;
};

/// A table with its bet lines as positions (1..N) in the order of the fields.
struct ReductionTable
{
    ReductionTableHeader header;
    std::vector<std::array<int, 6>> bets;
};

struct ReductionTableList
{
    std::vector<ReductionTableHeader> tables;
    int firstNumberCount = 0; ///< N of the first table of the file (0 for an empty file)
    int lastNumberCount = 0;  ///< N of the last table of the file
};

/// Why a table cannot be used. `message` is a Spanish sentence for the user.
struct TablesError
{
    enum class Kind : std::uint8_t
    {
        Missing,
        NoSuchTable,
        Truncated,
        Invalid
    };
    Kind kind = Kind::Invalid;
    std::string message;
};

inline constexpr const char* kTablesFileName = "tablas.bin";
inline constexpr int kMinTableNumbers = 6;
inline constexpr int kMaxTableNumbers = 20;
inline constexpr int kMaxTableBets = 205;

/// Headers of the tables for n numbers, with their ordinals, and the range of the file.
std::expected<ReductionTableList, TablesError>
listReductionTables(const std::filesystem::path& file, int n);

/// Every header in file order; a header's place equals its tableOrdinal.
std::expected<std::vector<ReductionTableHeader>, TablesError>
listAllReductionTables(const std::filesystem::path& file);

/// Table k with its bet lines. Refused when it would not fit a peña: N outside 6..20, more
/// than 205 bets, a position outside 1..N, or fewer bet lines than announced.
std::expected<ReductionTable, TablesError> readReductionTable(const std::filesystem::path& file,
                                                              int k);

/// Bets of table k over the chosen numbers (position p is chosen[p - 1]); refused as
/// readReductionTable, and when fewer than N numbers are given.
std::expected<std::vector<std::array<std::int16_t, 6>>, TablesError>
expandReductionTable(const std::filesystem::path& file, int k,
                     std::span<const std::int16_t> chosen);

/// Parses the text of a whole tables file (same rules as the file readers).
std::expected<std::vector<ReductionTable>, TablesError>
parseAllReductionTables(std::string_view text);

} // namespace kalibet::storage
