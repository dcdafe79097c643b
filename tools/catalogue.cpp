#include "catalogue.h"

#include "storage/reductiontables.h"
#include "tablecheck.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kalibet::tools {

namespace {

constexpr int kImpossible = 99; // profile entry for more winning numbers than positions

/// Published or proven sizes of single cells, as (n, t) -> (bets, note).
const std::map<CellKey, std::pair<int, const char*>>& knownFigures()
{
    static const std::map<CellKey, std::pair<int, const char*>> known = {
        {{8, 5}, {4, "exact"}},  {{9, 4}, {3, "exact"}},  {{9, 5}, {7, "exact"}},
        {{10, 3}, {2, "exact"}}, {{10, 4}, {3, "exact"}}, {{11, 3}, {2, "exact"}},
        {{12, 3}, {2, "exact"}}, {{13, 3}, {2, "exact"}}, {{18, 4}, {42, "published wheel"}},
    };
    return known;
}

/// "anneal/share0.7/t0.6/cycles7+7" as the options that repeat it.
std::string describeRecord(const CellRecord& r)
{
    if (r.method.starts_with("union:")) {
        return "union of tables for " + r.method.substr(6) + " numbers";
    }
    if (!r.method.starts_with("anneal/")) {
        return r.method;
    }
    std::string attempt;
    bool extend = false;
    std::string rest = r.method.substr(7);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        if (part == "extend") {
            extend = true;
            continue;
        }
        for (const char* prefix : {"share", "t", "cycles"}) {
            if (part.starts_with(prefix)) {
                part = part.substr(std::string_view(prefix).size());
                break;
            }
        }
        std::replace(part.begin(), part.end(), '+', ',');
        attempt += (attempt.empty() ? "" : ",") + part;
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "`--seed %llu --moves %llu --attempt %s%s` (%.1f s)",
                  static_cast<unsigned long long>(r.seed), static_cast<unsigned long long>(r.moves),
                  attempt.c_str(), extend ? " --extend" : "", r.seconds);
    return buf;
}

std::string fixed1(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

} // namespace

std::expected<std::vector<CatalogueTable>, std::string>
readCatalogue(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::vector<CatalogueTable>{}; // no catalogue yet
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto tables = storage::parseAllReductionTables(text);
    if (!tables) {
        return std::unexpected(tables.error().message);
    }
    std::vector<CatalogueTable> out;
    for (const auto& table : *tables) {
        CatalogueTable entry{table.header.numberCount, table.header.guaranteedHits, {}};
        for (const auto& bet : table.bets) {
            BetMask mask = 0;
            for (const int p : bet) {
                if (p < 1 || p > 32) {
                    return std::unexpected("table " + std::to_string(table.header.tableOrdinal) +
                                           " holds position " + std::to_string(p));
                }
                mask |= BetMask{1} << static_cast<unsigned>(p - 1);
            }
            entry.bets.push_back(mask);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

bool mergeTable(std::vector<CatalogueTable>& catalogue, CatalogueTable table)
{
    const auto dominates = [](const CatalogueTable& a, const CatalogueTable& b) {
        return a.n == b.n && a.t >= b.t && a.bets.size() <= b.bets.size();
    };
    if (std::any_of(catalogue.begin(), catalogue.end(),
                    [&](const CatalogueTable& old) { return dominates(old, table); })) {
        return false;
    }
    std::erase_if(catalogue, [&](const CatalogueTable& old) { return dominates(table, old); });
    catalogue.push_back(std::move(table));
    std::sort(catalogue.begin(), catalogue.end(), [](const auto& a, const auto& b) {
        return std::pair(a.n, a.t) < std::pair(b.n, b.t);
    });
    return true;
}

std::string formatCatalogue(const std::vector<CatalogueTable>& catalogue)
{
    std::string text;
    for (const auto& table : catalogue) {
        std::vector<std::array<int, 6>> bets;
        for (const BetMask mask : table.bets) {
            std::array<int, 6> bet{};
            std::size_t j = 0;
            for (int p = 0; p < table.n && j < bet.size(); ++p) {
                if ((mask >> static_cast<unsigned>(p) & 1U) != 0) {
                    bet[j++] = p + 1;
                }
            }
            bets.push_back(bet);
        }
        std::sort(bets.begin(), bets.end());
        const int count = static_cast<int>(bets.size());
        text += std::to_string(table.n) + "\r\n" + guaranteeLine(table.t, count) + "\r\n" +
                std::to_string(count) + "\r\n";
        for (const auto& bet : bets) {
            for (const int p : bet) {
                char field[3];
                std::snprintf(field, sizeof field, "%02d", p);
                text += field;
            }
            text += "\r\n";
        }
    }
    return text;
}

const CatalogueTable* smallestTable(const std::vector<CatalogueTable>& catalogue, int n, int t)
{
    const CatalogueTable* best = nullptr;
    for (const auto& table : catalogue) {
        if (table.n == n && table.t >= t &&
            (best == nullptr || table.bets.size() < best->bets.size())) {
            best = &table;
        }
    }
    return best;
}

std::optional<int> bestBets(const std::vector<CatalogueTable>& catalogue, int n, int t)
{
    const CatalogueTable* best = smallestTable(catalogue, n, t);
    return best != nullptr ? std::optional<int>(static_cast<int>(best->bets.size())) : std::nullopt;
}

bool isBetterUnshipped(const std::vector<CatalogueTable>& catalogue,
                       const std::map<CellKey, CellRecord>& log, CellKey cell, int bets)
{
    const auto logged = log.find(cell);
    return bets > kMaxCatalogueBets && !bestBets(catalogue, cell.first, cell.second) &&
           (logged == log.end() || bets < logged->second.bets);
}

std::map<CellKey, CellRecord> readCellLog(const std::filesystem::path& file)
{
    std::map<CellKey, CellRecord> log;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::istringstream fields(line);
        CellRecord r;
        if (fields >> r.n >> r.t >> r.bets >> r.method >> r.seed >> r.moves >> r.seconds) {
            log[{r.n, r.t}] = r;
        }
    }
    return log;
}

bool writeCellLog(const std::filesystem::path& file, const std::map<CellKey, CellRecord>& log)
{
    std::ofstream out(file, std::ios::trunc);
    out << "# n\tt\tbets\tmethod\tseed\tmoves\tseconds\n";
    for (const auto& [key, r] : log) {
        out << r.n << '\t' << r.t << '\t' << r.bets << '\t' << r.method << '\t' << r.seed << '\t'
            << r.moves << '\t' << fixed1(r.seconds) << '\n';
    }
    return static_cast<bool>(out.flush());
}

std::vector<int> guaranteeProfile(int m, const std::vector<BetMask>& bets)
{
    std::vector<int> profile(7, kImpossible);
    for (int j = 0; j <= std::min(6, m); ++j) {
        int worst = j;
        for (const BetMask s : subsetsOfLowBits(m, j)) {
            int best = 0;
            for (const BetMask b : bets) {
                best = std::max(best, std::popcount(s & b));
            }
            worst = std::min(worst, best);
        }
        profile[static_cast<std::size_t>(j)] = worst;
    }
    return profile;
}

std::vector<int> unionProfile(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> profile(7, kImpossible);
    for (std::size_t j = 0; j < profile.size(); ++j) {
        for (std::size_t ja = 0; ja <= j; ++ja) {
            const int ga = a[ja];
            const int gb = b[j - ja];
            if (ga != kImpossible && gb != kImpossible) {
                profile[j] = std::min(profile[j], std::max(ga, gb));
            }
        }
    }
    return profile;
}

std::string catalogueDocs(const std::vector<CatalogueTable>& catalogue,
                          const std::map<CellKey, CellRecord>& log)
{
    std::string md;
    md += "# Reduced systems shipped in data/tablas.bin\n\n";
    md += "Generated by `kalibet_tablesgen docs` from `data/tablas.bin` and "
          "`tools/searchlog.tsv`; do not edit by hand.\n\n";
    md += "A table for N numbers and guarantee t is a set of B bets of six positions among the "
          "N such that, whenever the six winning numbers are among the N, at least one bet holds "
          "t of them. A cell left out of the file is either dominated (a table of the same N "
          "guarantees more with no more bets: its column shows that table's size in brackets) "
          "or needs more than the 205 bets a peña holds.\n\n";
    md += "Each table is stored as `N`, the guarantee line `<t> aciertos con <B>` (the "
          "guarantee panel shows it followed by \" apuestas.\"), `B`, then one bet a line as six "
          "two-digit positions, CR LF line ends; tables in ascending N, and by t within one N.\n\n";
    md += "The tools (built with `KALIBET_BUILD_TOOLS=ON`, not part of the program): "
          "`kalibet_tablesgen search` anneals designs (Nurmela and Östergård's covering "
          "search: cost = draws met by no bet, one-position swaps counted incrementally, "
          "reheating, one bet dropped each time the cost reaches 0), tries disjoint unions of "
          "smaller tables, and replaces a table only by a smaller one that passes the verifier. "
          "An attempt `--attempt SHARE,T0[,CYCLE...]` gives the share of random moves, the "
          "starting temperature and, optionally, cycle lengths: the search then keeps only "
          "designs made of whole orbits under the permutation that turns those cycles of "
          "positions (6,6,6: positions 1-6, 7-12 and 13-18 each turned by one), which shrinks "
          "the search a great deal. With `--extend` a cell starts from the table for one "
          "number fewer, the new position left to the greedy completion and the annealing (such "
          "a row repeats only over the catalogue of its time); "
          "`kalibet_tablecheck [FILE]` verifies a tables file, as the CI test "
          "`tablescatalogue_tests` does for the shipped one.\n\n";
    md += "The lower bound is the counting bound ceil(C(N,6) / sum over i >= t of "
          "C(6,i) C(N-6,6-i)). \"Published\" gives only figures known with confidence (\"exact\" "
          "where the minimum is proven); \"-\" where none is quoted here.\n\n";
    md += "| N | t | bets | lower bound | published | found by `kalibet_tablesgen search "
          "--cells N,t` with |\n";
    md += "|---|---|---|---|---|---|\n";
    for (int n = 7; n <= 20; ++n) {
        for (int t = 3; t <= 5; ++t) {
            const std::int64_t bound = countingLowerBound(n, t);
            std::string bets;
            bool shipped = false;
            for (const auto& table : catalogue) {
                shipped = shipped || (table.n == n && table.t == t);
            }
            const auto best = bestBets(catalogue, n, t);
            const auto rec = log.find({n, t});
            if (shipped) {
                bets = std::to_string(*best);
            } else if (best) {
                bets = "(" + std::to_string(*best) + ")";
            } else if (rec != log.end()) {
                bets = "over 205 (found " + std::to_string(rec->second.bets) + ")";
            } else {
                bets = "over 205";
            }
            std::string published = "-";
            if (const auto k = knownFigures().find({n, t}); k != knownFigures().end()) {
                published = std::to_string(k->second.first) + " (" + k->second.second + ")";
            }
            std::string how = "-";
            if (rec != log.end() && (shipped || !best)) {
                how = describeRecord(rec->second);
            }
            md += "| " + std::to_string(n) + " | " + std::to_string(t) + " | " + bets + " | " +
                  std::to_string(bound) + " | " + published + " | " + how + " |\n";
        }
    }
    md += "\nThe options in the last column repeat the run that found the table: the same seed "
          "and number of moves give the same designs (a time limit alone does not). The times are "
          "those of that run, on a machine shared with other work.\n";
    return md;
}

} // namespace kalibet::tools
