// kalibet_tablesgen: searches lotto designs and writes the reduced-system catalogue
// (data/tablas.bin), the log of how each table was found and the page docs/reduced-systems.md.
//
//   kalibet_tablesgen search [--cells N,t ...] [--seed S] [--moves M] [--seconds X]
//                            [--attempt SHARE,T0[,CYCLE...]] ... [--extend] [paths]
//   kalibet_tablesgen docs [paths]
//   kalibet_tablesgen merge --from-tables FILE --from-log FILE [paths]
//
// paths: --tables FILE (data/tablas.bin), --log FILE (tools/searchlog.tsv),
//        --docs FILE (docs/reduced-systems.md), all relative to the source tree by default.
//
// A search starts every cell from a greedy design seeded from S and the cell (with --extend,
// from the catalogue's table for N - 1 numbers, completed greedily), so a run with the same seed
// and move budget finds the same designs. `merge` takes the better tables (and their log lines) of
// a catalogue searched elsewhere, so that several searches can run side by side on copies.
// The catalogue only ever gets better: a design replaces a table only when it needs fewer bets,
// and every file written passes the verifier.

#include "catalogue.h"
#include "lottodesign.h"
#include "storage/recordfile.h"
#include "tablecheck.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kalibet::tools;
namespace fs = std::filesystem;

constexpr int kFirstN = 7;
constexpr int kLastN = 20;
constexpr int kFirstT = 3;
constexpr int kLastT = 5;
constexpr int kMaxBets = kMaxCatalogueBets;

/// One way of searching a cell; a cell is searched with each attempt of the run in turn.
struct Attempt
{
    double randomMoveShare = 0;
    double startTemperature = 0.6;
    std::vector<int> cycles;
    /// Start from the catalogue's smallest table for n - 1 numbers (as good a guarantee), the
    /// new position left to the greedy completion and the annealing.
    bool extend = false;

    /// The attempt as one word, for the log: "anneal/share0.7/t0.6[/cycles7+7][/extend]".
    std::string name() const
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "anneal/share%g/t%g", randomMoveShare, startTemperature);
        std::string out = buf;
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            out += (i == 0 ? "/cycles" : "+") + std::to_string(cycles[i]);
        }
        return extend ? out + "/extend" : out;
    }
};

/// Aiming moves suit the many-bet cells (t = 5), random ones the few-bet cells; each cell
/// gets both unless the run names its own.
const std::vector<Attempt> kDefaultAttempts = {{0, 0.6, {}}, {0.7, 0.6, {}}, {0.7, 2.0, {}}};

struct Options
{
    std::string command;
    fs::path tables = fs::path(KALIBET_SOURCE_DIR) / "data" / "tablas.bin";
    fs::path log = fs::path(KALIBET_SOURCE_DIR) / "tools" / "searchlog.tsv";
    fs::path docs = fs::path(KALIBET_SOURCE_DIR) / "docs" / "reduced-systems.md";
    fs::path fromTables; ///< merge: the other catalogue
    fs::path fromLog;    ///< merge: its log
    std::vector<CellKey> cells;
    std::uint64_t seed = 1;
    std::uint64_t moves = 0;
    double seconds = 0;
    std::vector<Attempt> attempts; ///< empty: the default portfolio
    bool extend = false;           ///< every attempt starts from the table for n - 1
};

void usage()
{
    std::fputs("usage: kalibet_tablesgen search [--cells N,t ...] [--seed S] [--moves M] "
               "[--seconds X]\n"
               "                                [--attempt SHARE,T0[,CYCLE...]] ... [--extend]\n"
               "                                [--tables FILE] [--log FILE] [--docs FILE]\n"
               "       kalibet_tablesgen docs [--tables FILE] [--log FILE] [--docs FILE]\n"
               "       kalibet_tablesgen merge --from-tables FILE --from-log FILE [--tables FILE] "
               "[--log FILE] [--docs FILE]\n",
               stderr);
}

template <typename T> bool parseNumber(std::string_view text, T& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseCell(std::string_view text, CellKey& cell)
{
    const auto comma = text.find(',');
    return comma != std::string_view::npos && parseNumber(text.substr(0, comma), cell.first) &&
           parseNumber(text.substr(comma + 1), cell.second) && cell.first >= kFirstN &&
           cell.first <= kLastN && cell.second >= 1 && cell.second <= 6;
}

bool parseOptions(int argc, char** argv, Options& o)
{
    if (argc < 2) {
        return false;
    }
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--cells") {
            while (i + 1 < argc && argv[i + 1][0] != '-') {
                CellKey cell;
                if (!parseCell(argv[++i], cell)) {
                    return false;
                }
                o.cells.push_back(cell);
            }
        } else if (arg == "--attempt" && hasValue) {
            // share,t0[,cycle,cycle...]
            Attempt a;
            std::vector<double> values;
            std::string_view rest = argv[++i];
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                values.push_back(std::atof(std::string(rest.substr(0, comma)).c_str()));
                rest =
                    comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
            if (values.size() < 2) {
                return false;
            }
            a.randomMoveShare = values[0];
            a.startTemperature = values[1];
            for (std::size_t v = 2; v < values.size(); ++v) {
                a.cycles.push_back(static_cast<int>(values[v]));
            }
            o.attempts.push_back(a);
        } else if (arg == "--extend") {
            o.extend = true;
        } else if (arg == "--seed" && hasValue) {
            if (!parseNumber(std::string_view(argv[++i]), o.seed)) {
                return false;
            }
        } else if (arg == "--moves" && hasValue) {
            if (!parseNumber(std::string_view(argv[++i]), o.moves)) {
                return false;
            }
        } else if (arg == "--seconds" && hasValue) {
            o.seconds = std::atof(argv[++i]);
        } else if (arg == "--tables" && hasValue) {
            o.tables = argv[++i];
        } else if (arg == "--log" && hasValue) {
            o.log = argv[++i];
        } else if (arg == "--from-tables" && hasValue) {
            o.fromTables = argv[++i];
        } else if (arg == "--from-log" && hasValue) {
            o.fromLog = argv[++i];
        } else if (arg == "--docs" && hasValue) {
            o.docs = argv[++i];
        } else {
            return false;
        }
    }
    if (o.extend) {
        if (o.attempts.empty()) {
            o.attempts = kDefaultAttempts;
        }
        for (Attempt& a : o.attempts) {
            if (!a.cycles.empty()) {
                return false; // a start design has no symmetry to keep
            }
            a.extend = true;
        }
    }
    if (o.command == "merge") {
        return !o.fromTables.empty() && !o.fromLog.empty();
    }
    return o.command == "search" || o.command == "docs";
}

/// The seed of one cell, derived from the run's seed so that cells do not share a stream.
std::uint64_t cellSeed(std::uint64_t seed, int n, int t)
{
    SplitMix mix(seed * 0x100 + static_cast<std::uint64_t>(n * 8 + t));
    return mix.next();
}

bool writeText(const fs::path& file, const std::string& text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    fs::path temporary = file;
    temporary += ".tmp";
    return kalibet::storage::replaceFileAtomically(file, temporary, {bytes, text.size()}).ok();
}

/// Writes the catalogue after verifying it whole; a catalogue that fails is never written.
bool saveCatalogue(const Options& o, const std::vector<CatalogueTable>& catalogue)
{
    const std::string text = formatCatalogue(catalogue);
    const TablesCheck check = checkTablesText(text);
    if (!check.ok()) {
        for (const auto& p : check.problems) {
            std::fprintf(stderr, "refused: %s\n", p.text.c_str());
        }
        return false;
    }
    return writeText(o.tables, text);
}

bool saveLogAndDocs(const Options& o, const std::vector<CatalogueTable>& catalogue,
                    const std::map<CellKey, CellRecord>& log)
{
    return writeCellLog(o.log, log) && writeText(o.docs, catalogueDocs(catalogue, log));
}

/// A design with its guarantee profile, for the disjoint-union construction.
struct PoolDesign
{
    std::vector<BetMask> bets;
    std::vector<int> profile;
    std::string method;
};

/// Disjoint unions of smaller designs (one bet on 6 positions, the catalogue's tables and
/// unions of those), kept where they beat the catalogue.
int applyUnions(std::vector<CatalogueTable>& catalogue, std::map<CellKey, CellRecord>& log)
{
    constexpr std::size_t kPoolLimit = 64;
    std::vector<std::vector<PoolDesign>> pool(kLastN + 1);
    pool[6].push_back({{0x3f}, guaranteeProfile(6, {0x3f}), "one bet"});
    int improved = 0;
    for (int m = kFirstN; m <= kLastN; ++m) {
        auto& here = pool[static_cast<std::size_t>(m)];
        for (const auto& table : catalogue) {
            if (table.n == m) {
                here.push_back({table.bets, guaranteeProfile(m, table.bets), "table"});
            }
        }
        for (int a = 6; a <= m - a; ++a) {
            for (const auto& left : pool[static_cast<std::size_t>(a)]) {
                for (const auto& right : pool[static_cast<std::size_t>(m - a)]) {
                    PoolDesign u{left.bets, unionProfile(left.profile, right.profile),
                                 "union:" + std::to_string(a) + "+" + std::to_string(m - a)};
                    for (const BetMask b : right.bets) {
                        u.bets.push_back(b << static_cast<unsigned>(a));
                    }
                    if (u.bets.size() <= static_cast<std::size_t>(kMaxBets)) {
                        here.push_back(std::move(u));
                    }
                }
            }
        }
        // Keep the smallest designs for each guarantee profile only.
        std::sort(here.begin(), here.end(),
                  [](const auto& x, const auto& y) { return x.bets.size() < y.bets.size(); });
        std::vector<PoolDesign> kept;
        for (auto& d : here) {
            const bool dominated = std::any_of(kept.begin(), kept.end(), [&](const auto& k) {
                return std::equal(d.profile.begin(), d.profile.end(), k.profile.begin(),
                                  [](int dv, int kv) { return kv >= dv; });
            });
            if (!dominated && kept.size() < kPoolLimit) {
                kept.push_back(std::move(d));
            }
        }
        here = std::move(kept);

        for (int t = kFirstT; t <= kLastT; ++t) {
            for (const auto& d : here) {
                if (d.method.starts_with("union") && d.profile[6] >= t) {
                    const int b = static_cast<int>(d.bets.size());
                    const auto best = bestBets(catalogue, m, t);
                    if ((!best || b < *best) && unmetCount(m, t, d.bets) == 0 &&
                        mergeTable(catalogue, {m, t, d.bets})) {
                        log[{m, t}] = CellRecord{m, t, b, d.method, 0, 0, 0};
                        std::printf("N=%d t=%d: %d bets by %s\n", m, t, b, d.method.c_str());
                        ++improved;
                    }
                    break; // the pool is ordered by size
                }
            }
        }
    }
    return improved;
}

int runSearch(const Options& o)
{
    auto loaded = readCatalogue(o.tables);
    if (!loaded) {
        std::fprintf(stderr, "cannot read %s: %s\n", o.tables.string().c_str(),
                     loaded.error().c_str());
        return 1;
    }
    std::vector<CatalogueTable> catalogue = std::move(*loaded);
    std::map<CellKey, CellRecord> log = readCellLog(o.log);

    std::vector<CellKey> cells = o.cells;
    if (cells.empty()) {
        // Higher guarantees first: a small table for t + 1 can make the search for t needless.
        for (int n = kFirstN; n <= kLastN; ++n) {
            for (int t = kLastT; t >= kFirstT; --t) {
                if (countingLowerBound(n, t) <= kMaxBets) {
                    cells.emplace_back(n, t);
                }
            }
        }
    }

    const std::vector<Attempt>& attempts = o.attempts.empty() ? kDefaultAttempts : o.attempts;
    for (const auto& [n, t] : cells) {
        const auto bound = static_cast<int>(countingLowerBound(n, t));
        if (const auto best = bestBets(catalogue, n, t); best && *best <= bound) {
            std::printf("N=%d t=%d: %d bets, the lower bound: nothing to search\n", n, t, *best);
            continue;
        }
        for (std::size_t a = 0; a < attempts.size(); ++a) {
            const Attempt& attempt = attempts[a];
            // Attempt a of a run with seed S searches as a run of that attempt alone with seed
            // S + a, so the log's seed and attempt repeat it.
            const std::uint64_t runSeed = o.seed + a;
            DesignSearch search;
            search.n = n;
            search.t = t;
            search.seed = cellSeed(runSeed, n, t);
            search.maxMoves = o.moves;
            search.maxTime = std::chrono::duration<double>(o.seconds);
            search.target = bound;
            search.cycles = attempt.cycles;
            if (attempt.extend) {
                const CatalogueTable* from = smallestTable(catalogue, n - 1, t);
                if (from == nullptr) {
                    std::printf("N=%d t=%d: no table for %d numbers to extend\n", n, t, n - 1);
                    continue;
                }
                search.start = from->bets;
            }
            search.schedule.randomMoveShare = attempt.randomMoveShare;
            search.schedule.startTemperature = attempt.startTemperature;
            const auto began = std::chrono::steady_clock::now();
            search.onDesign = [&](std::span<const BetMask> design, std::uint64_t movesNow) {
                const int b = static_cast<int>(design.size());
                const double secs =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                const auto best = bestBets(catalogue, n, t);
                const bool better = b <= kMaxBets ? (!best || b < *best)
                                                  : isBetterUnshipped(catalogue, log, {n, t}, b);
                if (!better) {
                    return;
                }
                if (unmetCount(n, t, design) != 0) {
                    std::fprintf(stderr, "N=%d t=%d: the search gave an invalid design\n", n, t);
                    return;
                }
                if (b <= kMaxBets) {
                    std::vector<CatalogueTable> next = catalogue;
                    if (!mergeTable(next, {n, t, {design.begin(), design.end()}}) ||
                        !saveCatalogue(o, next)) {
                        return;
                    }
                    catalogue = std::move(next);
                }
                log[{n, t}] = CellRecord{n, t, b, attempt.name(), runSeed, movesNow, secs};
                saveLogAndDocs(o, catalogue, log);
                std::printf("N=%d t=%d: %d bets (%s, seed %llu, %llu moves, %.1f s)\n", n, t, b,
                            attempt.name().c_str(), static_cast<unsigned long long>(runSeed),
                            static_cast<unsigned long long>(movesNow), secs);
                std::fflush(stdout);
            };
            const DesignSearchResult result = searchDesign(search);
            std::printf("N=%d t=%d: %s done, best of this attempt %zu bets, %llu moves, %.1f s\n",
                        n, t, attempt.name().c_str(), result.design.size(),
                        static_cast<unsigned long long>(result.moves), result.seconds);
            std::fflush(stdout);
        }
    }

    if (applyUnions(catalogue, log) > 0 && !saveCatalogue(o, catalogue)) {
        return 1;
    }
    return saveLogAndDocs(o, catalogue, log) ? 0 : 1;
}

int runMerge(const Options& o)
{
    auto loaded = readCatalogue(o.tables);
    auto other = readCatalogue(o.fromTables);
    if (!loaded || !other) {
        std::fprintf(stderr, "cannot read %s\n",
                     (!loaded ? o.tables : o.fromTables).string().c_str());
        return 1;
    }
    std::vector<CatalogueTable> catalogue = std::move(*loaded);
    std::map<CellKey, CellRecord> log = readCellLog(o.log);
    const std::map<CellKey, CellRecord> otherLog = readCellLog(o.fromLog);
    for (CatalogueTable& table : *other) {
        const CellKey cell{table.n, table.t};
        const int b = static_cast<int>(table.bets.size());
        if (unmetCount(table.n, table.t, table.bets) != 0 || !mergeTable(catalogue, table)) {
            continue;
        }
        const auto record = otherLog.find(cell);
        log[cell] = record != otherLog.end() ? record->second
                                             : CellRecord{table.n, table.t, b, "merged", 0, 0, 0};
        std::printf("N=%d t=%d: %d bets from %s\n", table.n, table.t, b,
                    o.fromTables.string().c_str());
    }
    // Cells no peña can hold are only logged: keep the smaller design found.
    for (const auto& [cell, record] : otherLog) {
        if (isBetterUnshipped(catalogue, log, cell, record.bets)) {
            log[cell] = record;
        }
    }
    return saveCatalogue(o, catalogue) && saveLogAndDocs(o, catalogue, log) ? 0 : 1;
}

int runDocs(const Options& o)
{
    auto catalogue = readCatalogue(o.tables);
    if (!catalogue) {
        std::fprintf(stderr, "cannot read %s: %s\n", o.tables.string().c_str(),
                     catalogue.error().c_str());
        return 1;
    }
    return saveLogAndDocs(o, *catalogue, readCellLog(o.log)) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseOptions(argc, argv, o)) {
        usage();
        return 2;
    }
    if (o.command == "search" && o.moves == 0 && o.seconds <= 0) {
        std::fputs("search: give a budget with --moves or --seconds\n", stderr);
        return 2;
    }
    if (o.command == "merge") {
        return runMerge(o);
    }
    return o.command == "search" ? runSearch(o) : runDocs(o);
}
