/*
 * Parses text made of consecutive blocks: three header lines, then as many bet lines as the header
 * announces. The text has no index, so reaching table k means walking through the blocks before it
 * with one LineReader, whose position carries over from header to bets to the next header. The
 * file readers load the whole text first. The raw parse judges only the structure;
 * readReductionTable then adds the range checks that expandReductionTable relies on when it turns
 * positions into chosen numbers. Failures travel back as TablesError values.
 */
#include "storage/reductiontables.h"

#include "domain/rules.h"
#include "domain/text1252.h"
#include "storage/recordfile.h"

#include <optional>
#include <string_view>

namespace kalibet::storage {

namespace {

using Unexpected = std::unexpected<TablesError>;

/// Reads a tables text line by line; a line ends at LF, a CR before it is dropped.
class LineReader
{
public:
    // The reader keeps only a view, so the text must outlive both the reader and the lines it
    // returns.
    explicit LineReader(std::string_view text)
        : m_text(text)
    {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    std::optional<std::string_view> next()
    {
        if (atEnd()) {
            return std::nullopt;
        }
        // The last line may lack an LF: it then runs to the end of the text and m_pos becomes the
        // text size, so the following call returns nullopt. A final LF does not produce an extra
        // empty line.
        const std::size_t lf = m_text.find('\n', m_pos);
        const std::size_t end = lf == std::string_view::npos ? m_text.size() : lf;
        std::string_view line = m_text.substr(m_pos, end - m_pos);
        m_pos = lf == std::string_view::npos ? m_text.size() : lf + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

/// Reads the three header lines of the next block; nullopt when the file ends before them.
std::optional<ReductionTableHeader> readHeader(LineReader& in, int ordinal)
{
    const auto l1 = in.next();
    const auto l2 = in.next();
    const auto l3 = in.next();
    // One or two leftover lines, such as blank ones at the end of the text, do not make a header.
    if (!l1 || !l2 || !l3) {
        return std::nullopt;
    }
    ReductionTableHeader h;
    h.numberCount = domain::leadingNumber(*l1);
    h.guaranteeText = domain::fromWindows1252(*l2);
    h.guaranteedHits = domain::leadingNumber(*l2);
    h.betCount = domain::leadingNumber(*l3);
    h.tableOrdinal = ordinal;
    return h;
}

/// Skips up to `count` lines; false when the file ended first.
bool skipLines(LineReader& in, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!in.next()) {
            return false;
        }
    }
    return true;
}

// Fields are two characters wide with no separator: in "010510152025" the field for j = 2 starts
// at offset 4 and is "10". Characters past the twelfth are ignored.
std::array<int, 6> parseBetLine(std::string_view line)
{
    std::array<int, 6> positions{};
    for (std::size_t j = 0; j < 6; ++j) {
        // A short line still yields six fields: 11 characters leave one for the last field, and a
        // field past the end is parsed as empty. The test on start is needed because substr throws
        // for a start beyond the text.
        const std::size_t start = 2 * j;
        const std::string_view field =
            start < line.size() ? line.substr(start, std::min<std::size_t>(2, line.size() - start))
                                : std::string_view{};
        positions[j] = domain::leadingNumber(field);
    }
    return positions;
}

std::expected<std::string, TablesError> loadText(const std::filesystem::path& file)
{
    std::vector<std::uint8_t> bytes;
    // Any failure to read is reported as Missing, not only an absent file.
    if (!readWholeFile(file, bytes)) {
        return Unexpected(TablesError{TablesError::Kind::Missing,
                                      "No se encuentra el archivo de tablas reducidas."});
    }
    return std::string(bytes.begin(), bytes.end());
}

// Messages count tables from 1 while ordinals start at 0, so ordinal 0 is shown as "número 1".
std::string tableName(int ordinal)
{
    return "La tabla reducida número " + std::to_string(ordinal + 1);
}

std::optional<TablesError> checkHeader(const ReductionTableHeader& h)
{
    if (h.numberCount < kMinTableNumbers || h.numberCount > kMaxTableNumbers) {
        return TablesError{TablesError::Kind::Invalid, tableName(h.tableOrdinal) +
                                                           " no es válida: es para " +
                                                           std::to_string(h.numberCount) +
                                                           " números y solo se admiten de 6 a 20."};
    }
    if (h.betCount < 1 || h.betCount > kMaxTableBets) {
        return TablesError{TablesError::Kind::Invalid,
                           tableName(h.tableOrdinal) + " no es válida: tiene " +
                               std::to_string(h.betCount) +
                               " apuestas y una peña admite de 1 a 205."};
    }
    return std::nullopt;
}

/// Reads table k with its bet lines, without judging its content.
std::expected<ReductionTable, TablesError> readRaw(std::string_view text, int k)
{
    // A negative k would never satisfy ordinal < k below, so the loop would return table 0.
    if (k < 0) {
        return Unexpected(
            TablesError{TablesError::Kind::NoSuchTable, "No existe la tabla reducida pedida."});
    }
    LineReader in(text);
    for (int ordinal = 0;; ++ordinal) {
        const auto header = readHeader(in, ordinal);
        if (!header) {
            return Unexpected(
                TablesError{TablesError::Kind::NoSuchTable, "No existe la tabla reducida pedida."});
        }
        if (ordinal < k) {
            // The result can be ignored: if the text ends inside this block, the next readHeader
            // finds no lines and the answer is NoSuchTable.
            skipLines(in, header->betCount);
            continue;
        }
        ReductionTable table{*header, {}};
        // The count comes from the file, so memory is reserved only within the accepted range; a
        // negative value cast to size_t would make reserve throw.
        if (header->betCount > 0 && header->betCount <= kMaxTableBets) {
            table.bets.reserve(static_cast<std::size_t>(header->betCount));
        }
        // A count of 0 or less reads no lines and is left for checkHeader to refuse.
        for (int b = 0; b < header->betCount; ++b) {
            const auto line = in.next();
            if (!line) {
                return Unexpected(TablesError{TablesError::Kind::Truncated,
                                              tableName(k) + " está incompleta: anuncia " +
                                                  std::to_string(header->betCount) +
                                                  " apuestas y el archivo termina antes."});
            }
            table.bets.push_back(parseBetLine(*line));
            if (table.bets.size() > static_cast<std::size_t>(kMaxTableBets)) {
                break; // checkHeader refuses it; no need to read further
            }
        }
        return table;
    }
}

} // namespace

std::expected<ReductionTableList, TablesError>
listReductionTables(const std::filesystem::path& file, int n)
{
    auto all = listAllReductionTables(file);
    if (!all) {
        return Unexpected(all.error());
    }
    ReductionTableList list;
    // front() and back() need a non-empty list. The range comes from the first and last blocks of
    // the whole file, whatever n is; it is not a computed minimum and maximum.
    if (!all->empty()) {
        list.firstNumberCount = all->front().numberCount;
        list.lastNumberCount = all->back().numberCount;
    }
    for (const ReductionTableHeader& h : *all) {
        if (h.numberCount == n) {
            // The copied header keeps its ordinal within the whole file, so that ordinal can be
            // passed as k to readReductionTable.
            list.tables.push_back(h);
        }
    }
    return list;
}

std::expected<std::vector<ReductionTableHeader>, TablesError>
listAllReductionTables(const std::filesystem::path& file)
{
    auto text = loadText(file);
    if (!text) {
        return Unexpected(text.error());
    }
    std::vector<ReductionTableHeader> headers;
    LineReader in(*text);
    for (int ordinal = 0; !in.atEnd(); ++ordinal) {
        auto header = readHeader(in, ordinal);
        if (!header) {
            break;
        }
        // The header is stored before its bets are skipped, so a last table with missing bet lines
        // is still listed.
        headers.push_back(std::move(*header));
        if (!skipLines(in, headers.back().betCount)) {
            break;
        }
    }
    return headers;
}

std::expected<ReductionTable, TablesError> readReductionTable(const std::filesystem::path& file,
                                                              int k)
{
    auto text = loadText(file);
    if (!text) {
        return Unexpected(text.error());
    }
    auto table = readRaw(*text, k);
    if (!table) {
        return table;
    }
    // The header goes first because its numberCount is the upper bound for the positions checked
    // next.
    if (auto bad = checkHeader(table->header)) {
        return Unexpected(*bad);
    }
    for (std::size_t b = 0; b < table->bets.size(); ++b) {
        for (const int p : table->bets[b]) {
            if (p < 1 || p > table->header.numberCount) {
                return Unexpected(TablesError{TablesError::Kind::Invalid,
                                              tableName(k) + " no es válida: la apuesta " +
                                                  std::to_string(b + 1) + " usa la posición " +
                                                  std::to_string(p) + ", fuera de 1 a " +
                                                  std::to_string(table->header.numberCount) + "."});
            }
        }
    }
    return table;
}

std::expected<std::vector<std::array<std::int16_t, 6>>, TablesError>
expandReductionTable(const std::filesystem::path& file, int k, std::span<const std::int16_t> chosen)
{
    auto table = readReductionTable(file, k);
    if (!table) {
        return Unexpected(table.error());
    }
    // Extra numbers are accepted, but only the first N are used, because no position exceeds N.
    if (chosen.size() < static_cast<std::size_t>(table->header.numberCount)) {
        return Unexpected(
            TablesError{TablesError::Kind::Invalid, tableName(k) + " necesita " +
                                                        std::to_string(table->header.numberCount) +
                                                        " números elegidos."});
    }
    std::vector<std::array<std::int16_t, 6>> bets;
    bets.reserve(table->bets.size());
    for (const auto& positions : table->bets) {
        std::array<std::int16_t, 6> bet{};
        for (std::size_t j = 0; j < 6; ++j) {
            // Positions start at 1: with chosen {3, 8, 12, ...}, position 2 reads chosen[1], which
            // is 8. The checks in readReductionTable keep the index within 0 to N - 1, and the
            // size test above keeps that inside chosen.
            bet[j] = chosen[static_cast<std::size_t>(positions[j] - 1)];
        }
        bets.push_back(bet);
    }
    return bets;
}

// Running out of lines at a header ends the list normally, but a missing bet line fails the whole
// call, so the tables parsed before it are not returned.
std::expected<std::vector<ReductionTable>, TablesError>
parseAllReductionTables(std::string_view text)
{
    std::vector<ReductionTable> tables;
    LineReader in(text);
    for (int ordinal = 0;; ++ordinal) {
        auto header = readHeader(in, ordinal);
        if (!header) {
            break;
        }
        ReductionTable table{std::move(*header), {}};
        for (int b = 0; b < table.header.betCount; ++b) {
            const auto line = in.next();
            if (!line) {
                return Unexpected(TablesError{TablesError::Kind::Truncated,
                                              tableName(ordinal) + " está incompleta."});
            }
            table.bets.push_back(parseBetLine(*line));
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

} // namespace kalibet::storage
