#pragma once

#include "lottodesign.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kalibet::tools {

/// One table of the catalogue: a design of bets over the positions 1..n guaranteeing t hits.
struct CatalogueTable
{
    int n = 0;
    int t = 0;
    std::vector<BetMask> bets;
};

/// How the best design of one cell was found, so that the run can be repeated.
struct CellRecord
{
    int n = 0;
    int t = 0;
    int bets = 0;
    std::string method;      ///< "search" or "union a+b"
    std::uint64_t seed = 0;  ///< search seed
    std::uint64_t moves = 0; ///< moves the search had made when it found the design
    double seconds = 0;      ///< time the search had taken then
};

using CellKey = std::pair<int, int>; ///< (n, t)

/// The tables of a tables file, read through the program's reader.
std::expected<std::vector<CatalogueTable>, std::string>
readCatalogue(const std::filesystem::path& file);

/// Adds a design to the catalogue unless a table of the same n with a guarantee as high and no
/// more bets is already there; removes the tables it dominates. Keeps the order by n, then t.
/// True when the catalogue changed.
bool mergeTable(std::vector<CatalogueTable>& catalogue, CatalogueTable table);

/// The text of a tables file: CR LF lines, bets with their positions ascending in two-digit
/// fields, bets in lexicographic order.
std::string formatCatalogue(const std::vector<CatalogueTable>& catalogue);

/// The most bets a table may hold (a peña's limit).
inline constexpr int kMaxCatalogueBets = 205;

/// The table with the fewest bets among those for n that guarantee at least t hits; none when
/// absent.
const CatalogueTable* smallestTable(const std::vector<CatalogueTable>& catalogue, int n, int t);

/// Smallest number of bets among the tables for n that guarantee at least t hits.
std::optional<int> bestBets(const std::vector<CatalogueTable>& catalogue, int n, int t);

/// For a cell no table serves: whether a design of `bets` (more than a peña holds, so only
/// logged, to document how far the cell is) is smaller than the one logged so far.
bool isBetterUnshipped(const std::vector<CatalogueTable>& catalogue,
                       const std::map<CellKey, CellRecord>& log, CellKey cell, int bets);

/// The log of how each cell's design was found (tab-separated, one cell a line).
std::map<CellKey, CellRecord> readCellLog(const std::filesystem::path& file);
bool writeCellLog(const std::filesystem::path& file, const std::map<CellKey, CellRecord>& log);

/// Guarantee profile of a design over m positions: entry j (0..6) is the largest number of
/// hits one can be sure of when j of the winning numbers are among the m positions.
std::vector<int> guaranteeProfile(int m, const std::vector<BetMask>& bets);

/// The same profile for the disjoint union of two designs (profiles of both parts).
std::vector<int> unionProfile(const std::vector<int>& a, const std::vector<int>& b);

/// The Markdown page of the catalogue: for each cell, the bets shipped, the counting lower bound,
/// the published figure where one is known, and how it was found.
std::string catalogueDocs(const std::vector<CatalogueTable>& catalogue,
                          const std::map<CellKey, CellRecord>& log);

} // namespace kalibet::tools
