/*
 * Collects the faults of a tables file as a list of problems instead of stopping at the first one.
 * checkTablesText splits the raw text into lines, has the storage reader parse the same text, then
 * walks both side by side: checkTable holds a parsed table against its own lines, and
 * checkCatalogue holds the tables against each other. Bets and draws are bit masks, so the hits of
 * a bet are the popcount of an AND. checkTablesFile runs the text check first and then compares
 * what the file readers return with the tables it gave.
 */
#include "tablecheck.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <iterator>

namespace kalibet::tools {

namespace {

using storage::ReductionTable;

constexpr int kMinGuarantee = 3; // the smallest prize category of the game
constexpr int kMaxGuarantee = 6;
// Six such fields make a bet line of 12 characters with no separators, which is the length
// checkTable demands.
constexpr int kBetFieldWidth = 2;

// Bet and line are neighbouring ints, so swapping them compiles unnoticed. nearBets stays empty
// here; brokenGuarantee fills it afterwards.
TableProblem problem(int ordinal, int bet, int line, std::string text)
{
    TableProblem p;
    p.tableOrdinal = ordinal;
    p.bet = bet;
    p.line = line;
    p.text = std::move(text);
    return p;
}

std::string tableName(const ReductionTable& table)
{
    return "table " + std::to_string(table.header.tableOrdinal) +
           " (N=" + std::to_string(table.header.numberCount) + ", " +
           std::to_string(table.header.guaranteedHits) + " aciertos)";
}

// The empty test is needed because all_of is true for an empty range, which would let a blank line
// pass as a number.
bool allDigits(std::string_view s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The lines of a text without their CR LF, and the faults of the line layout.
struct Lines
{
    // Views into the text given to splitLines, usable only while that text is alive.
    std::vector<std::string_view> lines;
    std::vector<TableProblem> problems;
};

Lines splitLines(std::string_view text)
{
    Lines out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        const bool endsAtEof = lf == std::string_view::npos;
        std::string_view line = text.substr(pos, (endsAtEof ? text.size() : lf) - pos);
        // A final LF leaves pos at the end of the text, so a properly ended file gains no extra
        // blank line.
        pos = endsAtEof ? text.size() : lf + 1;
        const int number = static_cast<int>(out.lines.size()) + 1;
        const std::string where = "line " + std::to_string(number);
        if (!endsAtEof) {
            // Only a CR right before the LF is stripped. A CR elsewhere, or at the end of a last
            // line that has no LF, stays in the line and is reported below as a control character.
            if (line.empty() || line.back() != '\r') {
                out.problems.push_back(problem(-1, 0, number, where + " ends with LF, not CR LF"));
            } else {
                line.remove_suffix(1);
            }
        }
        if (line.empty()) {
            out.problems.push_back(problem(-1, 0, number, where + " is blank"));
        }
        const bool control = std::any_of(line.begin(), line.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up are negative and would pass the < 0x20
            // test; the cast keeps them from counting as control characters.
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        });
        if (control) {
            out.problems.push_back(problem(-1, 0, number, where + " holds a control character"));
        }
        // Faulty lines are kept too, so that index i is still line i + 1 when checkTable looks up
        // its lines.
        out.lines.push_back(line);
    }
    return out;
}

/// The bet as a bit mask over positions 1..n (bit p - 1); positions outside 1..n are left out.
std::uint32_t betMask(const std::array<int, 6>& bet, int n)
{
    std::uint32_t mask = 0;
    for (const int p : bet) {
        // The bound of 32 keeps the shift inside the mask. A repeated position sets the same bit
        // again, so the mask then has fewer than six bits, which checkTable uses to detect
        // repeats.
        if (p >= 1 && p <= n && p <= 32) {
            mask |= std::uint32_t{1} << static_cast<unsigned>(p - 1);
        }
    }
    return mask;
}

/// Every 6-subset of the positions 0..n-1 as a mask, in increasing order (Gosper's hack).
template <typename F> void forEachDraw(int n, F&& f)
{
    const std::uint32_t limit = std::uint32_t{1} << static_cast<unsigned>(n);
    for (std::uint32_t s = 0x3f; s < limit;) {
        if (!f(s)) {
            return;
        }
        // Example: s = 0b111111 gives c = 1 and r = 0b1000000; r ^ s is 0b1111111, shifted by 2 it
        // is 0b11111, and joined with r it is 0b1011111, positions 1 to 5 and 7. The lowest run of
        // ones moves one bit up and the rest of it drops to the bottom, so six bits stay set.
        const std::uint32_t c = s & (~s + 1);
        const std::uint32_t r = s + c;
        s = (((r ^ s) >> 2U) / c) | r;
    }
}

/// The report of a broken guarantee. A bet damaged by one position meets every draw it no
/// longer covers in t - 1 positions, so the bets that do so for all unmet draws are named.
TableProblem brokenGuarantee(const ReductionTable& table, const std::array<int, 6>& first)
{
    const auto& h = table.header;
    const int t = h.guaranteedHits;
    std::vector<std::uint32_t> masks;
    for (const auto& bet : table.bets) {
        masks.push_back(betMask(bet, h.numberCount));
    }
    // Starts all true and is narrowed by each unmet draw, so it means something only if at least
    // one draw is unmet. checkTable ensures that by calling this after findUnmetDraw has returned
    // one.
    std::vector<bool> nearAll(masks.size(), true);
    std::int64_t unmet = 0;
    forEachDraw(h.numberCount, [&](std::uint32_t s) {
        const bool met = std::any_of(masks.begin(), masks.end(),
                                     [&](std::uint32_t b) { return std::popcount(s & b) >= t; });
        if (!met) {
            ++unmet;
            for (std::size_t b = 0; b < masks.size(); ++b) {
                nearAll[b] = nearAll[b] && std::popcount(s & masks[b]) == t - 1;
            }
        }
        // Goes on after an unmet draw, since both the total and the near bets need the whole walk.
        return true;
    });

    TableProblem broken = problem(h.tableOrdinal, 0, 0, {});
    std::string near;
    for (std::size_t b = 0; b < masks.size(); ++b) {
        if (nearAll[b]) {
            // Masks count from 0 while reported bets count from 1.
            broken.nearBets.push_back(static_cast<int>(b) + 1);
            near += (near.empty() ? "" : ", ") + std::to_string(b + 1);
        }
    }
    std::string positions;
    for (const int p : first) {
        positions += (positions.empty() ? "" : " ") + std::to_string(p);
    }
    broken.text = tableName(table) + ", guarantee broken: " + std::to_string(unmet) +
                  " winning combinations meet no bet in " + std::to_string(t) +
                  " or more, the first being positions " + positions;
    if (!near.empty()) {
        broken.text += "; bets meeting every one of them in " + std::to_string(t - 1) + ": " + near;
    }
    return broken;
}

/// Checks one table whose header is at line index `first` (0-based) of `lines`.
void checkTable(const ReductionTable& table, const std::vector<std::string_view>& lines,
                std::size_t first, std::vector<TableProblem>& problems)
{
    const auto& h = table.header;
    const int ordinal = h.tableOrdinal;
    const std::string name = tableName(table);
    const auto lineNo = [&](std::size_t offset) { return static_cast<int>(first + offset) + 1; };
    const auto report = [&](int bet, int line, const std::string& what) {
        problems.push_back(problem(ordinal, bet, line, name + ", " + what));
    };

    // The parsed number no longer shows how it was written, so the raw line is tested.
    if (!allDigits(lines[first])) {
        report(0, lineNo(0),
               "line " + std::to_string(lineNo(0)) +
                   ": the count of numbers is not written in plain digits");
    }
    if (!allDigits(lines[first + 2])) {
        report(0, lineNo(2),
               "line " + std::to_string(lineNo(2)) +
                   ": the count of bets is not written in plain digits");
    }
    if (h.numberCount < storage::kMinTableNumbers || h.numberCount > storage::kMaxTableNumbers) {
        report(0, lineNo(0),
               "is for " + std::to_string(h.numberCount) + " numbers; tables are for 6 to 20");
    }
    if (h.betCount < 1 || h.betCount > storage::kMaxTableBets) {
        report(0, lineNo(2), "has " + std::to_string(h.betCount) + " bets; a peña holds 1 to 205");
    }
    if (h.guaranteedHits < kMinGuarantee || h.guaranteedHits > kMaxGuarantee) {
        report(0, lineNo(1),
               "guarantees " + std::to_string(h.guaranteedHits) +
                   " hits; prizes start at 3 and end at 6");
    }
    const std::string expected = guaranteeLine(h.guaranteedHits, h.betCount);
    if (h.guaranteeText != expected) {
        report(0, lineNo(1),
               "line " + std::to_string(lineNo(1)) + ": the guarantee line \"" + h.guaranteeText +
                   "\" should read \"" + expected + "\"");
    }

    bool positionsValid = true;
    for (std::size_t b = 0; b < table.bets.size(); ++b) {
        const int bet = static_cast<int>(b) + 1;
        const int line = lineNo(3 + b);
        const std::string where =
            "bet " + std::to_string(bet) + " (line " + std::to_string(line) + ")";
        const std::string_view raw = lines[first + 3 + b];
        if (raw.size() != 6 * kBetFieldWidth || !allDigits(raw)) {
            report(bet, line,
                   where + ": \"" + std::string(raw) + "\" is not six fields of two digits");
        }
        for (const int p : table.bets[b]) {
            if (p < 1 || p > h.numberCount) {
                positionsValid = false;
                report(bet, line,
                       where + ": position " + std::to_string(p) + " is outside 1.." +
                           std::to_string(h.numberCount));
            }
        }
        // An out-of-range position is missing from the mask and would look like a repeat, hence
        // the positionsValid test. The flag belongs to the whole table, so after a bad position or
        // a first repeat no further repeat is reported for it.
        if (std::popcount(betMask(table.bets[b], h.numberCount)) != 6 && positionsValid) {
            positionsValid = false;
            report(bet, line, where + ": a position is repeated");
        }
    }

    // The guarantee only means something for a table the program accepts.
    if (positionsValid && h.numberCount >= storage::kMinTableNumbers &&
        h.numberCount <= storage::kMaxTableNumbers) {
        if (const auto draw = findUnmetDraw(h.numberCount, h.guaranteedHits, table.bets)) {
            problems.push_back(brokenGuarantee(table, *draw));
        }
    }
}

/// Order of the tables and dominance within one count of numbers.
void checkCatalogue(const std::vector<ReductionTable>& tables, std::vector<TableProblem>& problems)
{
    // Comparing neighbours is enough to show whether the whole sequence ascends.
    for (std::size_t i = 1; i < tables.size(); ++i) {
        const auto& prev = tables[i - 1].header;
        const auto& cur = tables[i].header;
        if (cur.numberCount < prev.numberCount) {
            problems.push_back(problem(cur.tableOrdinal, 0, 0,
                                       tableName(tables[i]) + " comes after a table for " +
                                           std::to_string(prev.numberCount) +
                                           " numbers: tables must be in ascending N"));
        } else if (cur.numberCount == prev.numberCount &&
                   cur.guaranteedHits <= prev.guaranteedHits) {
            problems.push_back(problem(cur.tableOrdinal, 0, 0,
                                       tableName(tables[i]) + " comes after " +
                                           tableName(tables[i - 1]) +
                                           ": within one N the guarantee must ascend"));
        }
    }
    for (const auto& a : tables) {
        for (const auto& b : tables) {
            const auto& ha = a.header;
            const auto& hb = b.header;
            // Table a is the one reported. With equal guarantees b must also come earlier, so of
            // two identical tables only the later is reported, not each by the other. Example: for
            // one N, a table of 3 hits in 12 bets is dominated by one of 4 hits in 12 bets.
            if (ha.tableOrdinal != hb.tableOrdinal && ha.numberCount == hb.numberCount &&
                hb.guaranteedHits >= ha.guaranteedHits && hb.betCount <= ha.betCount &&
                (hb.guaranteedHits > ha.guaranteedHits || hb.tableOrdinal < ha.tableOrdinal)) {
                problems.push_back(problem(ha.tableOrdinal, 0, 0,
                                           tableName(a) + " with " + std::to_string(ha.betCount) +
                                               " bets is dominated by " + tableName(b) + " with " +
                                               std::to_string(hb.betCount)));
                // One dominating table is enough; each table is reported at most once here.
                break;
            }
        }
    }
}

} // namespace

std::int64_t binomial(int n, int k)
{
    if (k < 0 || n < 0 || k > n) {
        return 0;
    }
    std::int64_t c = 1;
    for (int i = 1; i <= k; ++i) {
        // Multiplying before dividing is what keeps the division whole: C(6,2) goes 1 * 5 / 1 = 5,
        // then 5 * 6 / 2 = 15.
        c = c * (n - k + i) / i; // exact: c is C(n-k+i, i) after each step
    }
    return c;
}

std::int64_t countingLowerBound(int n, int t)
{
    std::int64_t ball = 0;
    for (int i = std::max(t, 0); i <= 6; ++i) {
        ball += binomial(6, i) * binomial(n - 6, 6 - i);
    }
    const std::int64_t all = binomial(n, 6);
    // Rounds up in integers. For n = 10 and t = 5 one bet covers 6 * 4 + 1 = 25 draws out of 210,
    // so (210 + 24) / 25 = 9 bets. When t > 6 or n < 6 nothing is covered, and the result is 0
    // instead of a division by zero.
    return ball == 0 ? 0 : (all + ball - 1) / ball;
}

// checkTable compares this with the file's text exactly, so a change of wording here makes
// existing tables fail.
std::string guaranteeLine(int t, int betCount)
{
    return std::to_string(t) + " aciertos con " + std::to_string(betCount);
}

std::optional<std::array<int, 6>> findUnmetDraw(int n, int t,
                                                std::span<const std::array<int, 6>> bets)
{
    // For such n nothing is examined, so nullopt does not mean that the guarantee holds.
    if (n < 6 || n > 31) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> masks;
    masks.reserve(bets.size());
    for (const auto& bet : bets) {
        masks.push_back(betMask(bet, n));
    }
    std::optional<std::array<int, 6>> found;
    forEachDraw(n, [&](std::uint32_t s) {
        // With no bets this is false at once, and the first draw, positions 1 to 6, is returned.
        const bool met = std::any_of(masks.begin(), masks.end(),
                                     [&](std::uint32_t b) { return std::popcount(s & b) >= t; });
        if (!met) {
            std::array<int, 6> draw{};
            std::size_t j = 0;
            for (int p = 0; p < n; ++p) {
                if ((s >> static_cast<unsigned>(p) & 1U) != 0) {
                    // The draw has exactly six bits, so j stays within the array, and rising p
                    // gives ascending positions.
                    draw[j++] = p + 1;
                }
            }
            found = draw;
        }
        // Stops the walk at the first unmet draw.
        return met;
    });
    return found;
}

TablesCheck checkTablesText(std::string_view text)
{
    TablesCheck check;
    Lines split = splitLines(text);
    check.problems = std::move(split.problems);
    if (split.lines.empty()) {
        check.problems.push_back(problem(-1, 0, 0, "the file holds no table"));
        return check;
    }

    auto parsed = storage::parseAllReductionTables(text);
    if (!parsed) {
        // Layout problems found by splitLines are kept beside this one, as they may explain the
        // refusal.
        check.problems.push_back(
            problem(-1, 0, 0, "the program's reader refuses the file: " + parsed.error().message));
        return check;
    }
    check.tables = std::move(*parsed);

    std::size_t next = 0; // line index of the next block's header
    for (const auto& table : check.tables) {
        checkTable(table, split.lines, next, check.problems);
        next += 3 + table.bets.size();
    }
    if (next < split.lines.size()) {
        check.problems.push_back(problem(-1, 0, static_cast<int>(next) + 1,
                                         "lines " + std::to_string(next + 1) + " to " +
                                             std::to_string(split.lines.size()) +
                                             " after the last table are not a whole table"));
    }
    checkCatalogue(check.tables, check.problems);
    // Problems without a line (0) come first, then the rest in file order; being stable, the sort
    // keeps the order of discovery within one line and table.
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const TableProblem& a, const TableProblem& b) {
                         return std::tie(a.line, a.tableOrdinal) < std::tie(b.line, b.tableOrdinal);
                     });
    return check;
}

TablesCheck checkTablesFile(const std::filesystem::path& file)
{
    // Binary mode keeps the CR LF pairs; text mode on Windows would drop the CRs and every line
    // would be reported.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        TablesCheck check;
        check.problems.push_back(problem(-1, 0, 0, "cannot read " + file.string()));
        return check;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    TablesCheck check = checkTablesText(text);

    // Problems found from here on are appended after the sorted ones. If the text reader refused
    // the file, check.tables is empty, so a list with tables is reported as a differing count and
    // the loop below does not run.
    const auto headers = storage::listAllReductionTables(file);
    if (!headers) {
        check.problems.push_back(problem(
            -1, 0, 0, "listAllReductionTables refuses the file: " + headers.error().message));
        return check;
    }
    if (headers->size() != check.tables.size()) {
        check.problems.push_back(problem(-1, 0, 0,
                                         "listAllReductionTables finds " +
                                             std::to_string(headers->size()) + " tables, not " +
                                             std::to_string(check.tables.size())));
    }
    // The smaller size keeps both indexes in range when the counts differ.
    for (std::size_t k = 0; k < std::min(headers->size(), check.tables.size()); ++k) {
        const auto& table = check.tables[k];
        if ((*headers)[k] != table.header) {
            check.problems.push_back(
                problem(table.header.tableOrdinal, 0, 0,
                        tableName(table) + ": listAllReductionTables gives another header"));
        }
        // Each table is read again by its index k, so access to a single table is tested as well
        // as the full parse.
        const auto read = storage::readReductionTable(file, static_cast<int>(k));
        if (!read) {
            check.problems.push_back(
                problem(table.header.tableOrdinal, 0, 0,
                        tableName(table) + ": the program refuses it: " + read.error().message));
        } else if (read->bets != table.bets || read->header != table.header) {
            check.problems.push_back(
                problem(table.header.tableOrdinal, 0, 0,
                        tableName(table) + ": readReductionTable gives other bets"));
        }
    }
    return check;
}

} // namespace kalibet::tools
