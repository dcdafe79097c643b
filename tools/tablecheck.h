#pragma once

#include "storage/reductiontables.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::tools {

/// One rule a tables file breaks, placed as precisely as it can be.
struct TableProblem
{
    int tableOrdinal = -1; ///< 0-based block of the file; -1 when not inside a block
    int bet = 0;           ///< 1-based bet of that table; 0 when not about one bet
    int line = 0;          ///< 1-based line of the file; 0 when not about one line
    std::string text;      ///< what is wrong, naming the table, bet and line
    /// For a broken guarantee: the bets (1-based) that meet the unmet draw in t - 1 positions,
    /// where a bet damaged by one position is to be found.
    std::vector<int> nearBets;
};

/// What the verifier found in a tables file.
struct TablesCheck
{
    std::vector<storage::ReductionTable> tables; ///< as the program's reader gives them
    std::vector<TableProblem> problems;

    bool ok() const { return problems.empty(); }
};

/// Checks a whole tables text as shipped: read through the program's own reader, then the
/// layout (CR LF endings, no blank line, plain digits in the header lines, N ascending and
/// within 6..20, 1..205 bets, bet lines of six two-digit fields with distinct positions in
/// 1..N), the catalogue's conventions (guarantee line "<t> aciertos con <B>" with t in 3..6;
/// within one N, t ascending and no table dominated by another with a higher guarantee and no
/// more bets) and the guarantee itself over every 6-subset of the N positions.
TablesCheck checkTablesText(std::string_view text);

/// checkTablesText on a file, and besides that the program's file readers
/// (listAllReductionTables, readReductionTable) must give the same tables.
TablesCheck checkTablesFile(const std::filesystem::path& file);

/// The first 6-subset of the positions 1..n (ascending, in lexicographic order) that no bet
/// meets in t or more positions; nullopt when every one is met. Positions outside 1..n in a bet
/// are ignored.
std::optional<std::array<int, 6>> findUnmetDraw(int n, int t,
                                                std::span<const std::array<int, 6>> bets);

/// C(n, k); 0 outside 0 <= k <= n.
std::int64_t binomial(int n, int k);

/// ceil(C(n,6) / sum over i >= t of C(6,i) C(n-6,6-i)): no design with fewer bets exists,
/// because one bet meets at most that many 6-subsets in t positions.
std::int64_t countingLowerBound(int n, int t);

/// The guarantee line of a table: "<t> aciertos con <B>", which the guarantee panel completes
/// with " apuestas.".
std::string guaranteeLine(int t, int betCount);

} // namespace kalibet::tools
