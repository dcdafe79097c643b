/*
 * Reads lottery draws from CSV text, merges them into the draw archive, writes draws back out as
 * CSV and words the messages for both. An import goes from importDrawsCsvFile through
 * loadDrawsCsvFile, which fetches the bytes, to mergeDrawsCsv, which has readDrawsCsv check the
 * lines and then compares their draws with the archive by date. A bad line is refused alone, under
 * its line number; an unreadable file or a failed write of the draws ends the import. Prize
 * amounts travel beside their draw and are stored after the draws. CsvImportSummary carries counts
 * and errors on to summaryText and summaryMessage.
 */
#include "results/drawcsv.h"

#include "storage/recordfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <utility>
#include <variant>

namespace kalibet::results {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kDrawFields = 9;
// A line has either 9 fields or, with the five amounts, 9 + 5 = 14; parseLine refuses the counts
// in between.
constexpr std::size_t kFields = kDrawFields + money::kCategories;
// The earliest date a draw may carry: 0 means "no draw" in the archive, and its own import test
// rejects a last draw dated 1.
constexpr domain::DayCount kEarliestDate = 2;

// Returns a view into the caller's buffer, so the result lives only as long as that text. Blanks
// go first and then one pair of quotes; blanks inside the quotes stay, so a quoted " 7" still
// fails the digit test later.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    // A spreadsheet may quote a field.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        // The size test above keeps a field that is a single quotation mark from being taken as
        // both the opening and the closing one.
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative. Those bytes count as
    // letters so that a header starting with an accented letter is recognised, whatever its
    // encoding.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

/// Whole digits only, at most `maxDigits` of them.
std::optional<int> parseNumber(std::string_view s, std::size_t maxDigits)
{
    // The digit test turns away signs, blanks and decimal points. The length cap, 4 at most among
    // the callers, keeps the value within an int, which is why the result of from_chars needs no
    // check.
    if (s.empty() || s.size() > maxDigits || !std::all_of(s.begin(), s.end(), isDigit)) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

/// Whole cents, at most 11 digits.
std::optional<std::int64_t> parseCents(std::string_view s)
{
    // Eleven digits reach 99,999,999,999, beyond 32 bits but well inside int64_t, so the
    // conversion cannot overflow.
    if (s.empty() || s.size() > 11 || !std::all_of(s.begin(), s.end(), isDigit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

std::string dateText(domain::DayCount date)
{
    return domain::shortDateText(date);
}

/// "dd/mm/yyyy" (or with '-'), day and month of one or two digits, a year of four.
std::optional<domain::DayCount> parseDate(std::string_view s)
{
    // Cuts at the first two separators and gives the third part all that remains. "5/3/2024"
    // becomes 5, 3 and 2024; "1/2/2024/5" leaves "2024/5" as the year, which the length test
    // refuses. The separators may differ within one date.
    std::array<std::string_view, 3> parts;
    std::size_t n = 0;
    while (n < 3) {
        const std::size_t cut = s.find_first_of("/-");
        parts[n++] = s.substr(0, cut);
        if (cut == std::string_view::npos) {
            s = {};
            break;
        }
        s.remove_prefix(cut + 1);
        if (n == 2) {
            parts[n++] = s;
            s = {};
            break;
        }
    }
    // Fewer than two separators leave n at 1 or 2.
    if (n != 3) {
        return std::nullopt;
    }
    const auto day = parseNumber(parts[0], 2);
    const auto month = parseNumber(parts[1], 2);
    // parseNumber alone would accept a shorter year, and "24" would be read as the year 24.
    if (parts[2].size() != 4) {
        return std::nullopt;
    }
    const auto year = parseNumber(parts[2], 4);
    if (!day || !month || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    const domain::DayCount count = domain::dayCountFromCivil(*year, *month, *day);
    // 31/02 and the like come back as another day.
    if (domain::civilFromDayCount(count) != domain::CivilDate{*year, *month, *day}) {
        return std::nullopt;
    }
    return count;
}

/// Splits a line at ';' or ','; false when there are more fields than `fields` holds.
bool splitFields(std::string_view line, std::array<std::string_view, kFields>& fields,
                 std::size_t& count)
{
    // An ending separator yields a last empty field, so a draw without a reintegro still has nine
    // fields if its line ends in ';'. Quotation marks do not protect a separator: an amount
    // written 12,50 is cut in two, and a line of 14 fields becomes one of 15.
    count = 0;
    while (true) {
        const std::size_t cut = line.find_first_of(";,");
        // Tested before storing, so a 15th field stops the split instead of being written past the
        // end of the array.
        if (count == kFields) {
            return false;
        }
        fields[count++] = trim(line.substr(0, cut));
        if (cut == std::string_view::npos) {
            return true;
        }
        line.remove_prefix(cut + 1);
    }
}

/// A line's draw and, when it carries them, its amounts.
struct ParsedLine
{
    storage::DrawRecord draw;
    // Empty both when the line carries no amounts and when they were refused; amountsRefused tells
    // the two apart.
    std::optional<money::PrizeAmounts> amounts;
    bool amountsRefused = false;
};

/// The five amount fields: all empty (none), or five whole numbers of cents.
void parseAmounts(std::span<const std::string_view> fields, ParsedLine& out)
{
    // Five empty fields are what writeDrawsCsv puts for a draw without amounts, so they count as
    // absent and not as refused.
    if (std::all_of(fields.begin(), fields.end(), [](std::string_view f) { return f.empty(); })) {
        return;
    }
    // Filled apart from the result and handed over only when all five have passed: one bad amount
    // drops the five, but the draw itself is still accepted.
    money::PrizeAmounts a;
    for (std::size_t i = 0; i < money::kCategories; ++i) {
        const auto cents = parseCents(fields[i]);
        if (!cents || *cents > money::kMaxAmountCents) {
            out.amountsRefused = true;
            return;
        }
        a.cents[i] = *cents;
    }
    out.amounts = a;
}

/// One line to a draw, or the reason it is refused.
std::variant<ParsedLine, std::string> parseLine(std::string_view line, domain::DayCount today)
{
    // Measures the raw line, blanks included, before any work is done on it.
    if (line.size() > kMaxDrawsCsvLineBytes) {
        return std::string("línea demasiado larga");
    }
    std::array<std::string_view, kFields> fields;
    std::size_t count = 0;
    if (!splitFields(line, fields, count) || (count != kDrawFields && count != kFields)) {
        return std::string("se esperan 9 campos: fecha, seis números, complementario y reintegro");
    }
    const auto date = parseDate(fields[0]);
    if (!date || *date < kEarliestDate) {
        return std::string("fecha imposible");
    }
    // A draw dated today is accepted; the first refused date is tomorrow's.
    if (*date > today) {
        return "fecha futura (" + dateText(*date) + ")";
    }
    storage::DrawRecord d;
    d.drawDate = *date;
    // One bit per number already met. Numbers stop at 49, so they fit in 64 bits; the range test
    // must come before the shift, since shifting by 64 or more is undefined.
    std::uint64_t seen = 0;
    // Turns 0 to 5 are the six numbers and turn 6 the complementario, which goes through the same
    // test and so cannot equal one of the six. The date is field 1 for the user, so numbers[i] is
    // reported as field i + 2.
    for (std::size_t i = 0; i < 7; ++i) {
        const auto v = parseNumber(fields[i + 1], 3);
        const char* what = i < 6 ? "el número " : "el complementario ";
        if (!v) {
            return "el campo " + std::to_string(i + 2) + " no es un número";
        }
        if (*v < 1 || *v > 49) {
            return std::string(what) + std::to_string(*v) + " está fuera de 1..49";
        }
        const std::uint64_t bit = std::uint64_t{1} << *v;
        if ((seen & bit) != 0) {
            return i < 6
                       ? "número repetido: " + std::to_string(*v)
                       : "el complementario " + std::to_string(*v) + " está entre los seis números";
        }
        seen |= bit;
        d.numbers[i] = static_cast<std::int16_t>(*v);
    }
    // An empty reintegro is allowed and recorded as kNoReintegro, which keeps it distinct from a
    // real 0.
    if (fields[8].empty()) {
        d.numbers[storage::DrawRecord::kReintegro] = storage::DrawRecord::kNoReintegro;
    } else {
        const auto r = parseNumber(fields[8], 3);
        if (!r) {
            return std::string("el reintegro no es un número");
        }
        // No lower test is needed, because parseNumber accepts digits only and cannot give a
        // negative value.
        if (*r > 9) {
            return "el reintegro " + std::to_string(*r) + " está fuera de 0..9";
        }
        d.numbers[storage::DrawRecord::kReintegro] = static_cast<std::int16_t>(*r);
    }
    ParsedLine parsed{d, std::nullopt, false};
    if (count == kFields) {
        parseAmounts(std::span(fields).subspan(kDrawFields), parsed);
    }
    return parsed;
}

// Counts each refusal but keeps the text of only the first kListedRefusals, so a wholly wrong file
// cannot fill memory with reasons. The count may therefore exceed the size of the list.
void refuse(std::vector<CsvRefusal>& list, std::size_t& count, std::size_t line, std::string reason)
{
    ++count;
    if (list.size() < kListedRefusals) {
        list.push_back({line, std::move(reason)});
    }
}

/// Same draw: the same six (in any order), the same complementario, and the same reintegro where
/// both have one on record.
bool sameDraw(const storage::DrawRecord& a, const storage::DrawRecord& b)
{
    // Sorted copies are compared, so 1 2 3 4 5 6 equals 6 5 4 3 2 1 and neither record is
    // reordered.
    std::array<std::int16_t, 6> x{};
    std::array<std::int16_t, 6> y{};
    std::copy_n(a.numbers.begin(), 6, x.begin());
    std::copy_n(b.numbers.begin(), 6, y.begin());
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    if (x != y || a.complementario() != b.complementario()) {
        return false;
    }
    const std::int16_t none = storage::DrawRecord::kNoReintegro;
    return a.reintegro() == none || b.reintegro() == none || a.reintegro() == b.reintegro();
}

// Leaves ok at its default, which summaryText takes as a failed import.
CsvImportSummary refusedFile(std::string error)
{
    CsvImportSummary s;
    s.error = std::move(error);
    return s;
}

} // namespace

DrawsCsv readDrawsCsv(std::string_view bytes, domain::DayCount today)
{
    DrawsCsv out;
    // The mark must go before the lines are read: its first byte is 0xEF, which isLetter accepts,
    // so a first line holding a draw would be skipped as a header.
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
    }
    // Has its own message, so it must precede the control character test, which would catch the
    // null byte too.
    if (bytes.find('\0') != std::string_view::npos) {
        out.fileError = "El archivo contiene bytes nulos: no es un archivo de texto CSV.";
        return out;
    }
    // Bytes from 0x80 up pass, since accented headers contain them. One control character other
    // than tab, CR or LF refuses the whole file.
    const bool binary = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F;
    });
    if (binary) {
        out.fileError = "El archivo contiene datos binarios: no es un archivo de texto CSV.";
        return out;
    }
    // The three vectors run in parallel: one index gives a draw, its line number and its amounts.
    // A short line such as 1/1/2024;1;2;3;4;5;6;7; takes 24 bytes with its line feed, so they
    // seldom have to grow.
    out.draws.reserve(bytes.size() / 24);
    out.lines.reserve(bytes.size() / 24);
    out.amounts.reserve(bytes.size() / 24);
    std::size_t lineNumber = 0;
    bool firstContentLine = true;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // Blank lines and the header are counted as well, so the numbers reported match those of a
        // text editor.
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string_view content = trim(line);
        if (content.empty()) {
            continue;
        }
        // The exchange clears the flag at the first line with content, header or not. A later line
        // that starts with a letter goes to parseLine and is refused as a draw.
        if (std::exchange(firstContentLine, false) && isLetter(content.front())) {
            continue; // the header
        }
        // Takes line and not content: trim would strip the outer quotes of a line whose first and
        // last fields are quoted, leaving each of those fields with a stray mark.
        auto parsed = parseLine(line, today);
        if (auto* reason = std::get_if<std::string>(&parsed)) {
            refuse(out.refused, out.refusedCount, lineNumber, std::move(*reason));
            continue;
        }
        const ParsedLine& taken = std::get<ParsedLine>(parsed);
        out.draws.push_back(taken.draw);
        out.lines.push_back(lineNumber);
        out.amounts.push_back(taken.amounts);
        out.amountsRefused += taken.amountsRefused ? 1 : 0;
    }
    return out;
}

// Returns the text of the error, or nothing on success, when `out` holds the bytes.
std::optional<std::string> loadDrawsCsvFile(const std::filesystem::path& path, std::string& out)
{
    out.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        return "No se encuentra el archivo " + path.string() + ".";
    }
    // A folder, a device or a pipe could never end or never be a file of draws.
    if (!std::filesystem::is_regular_file(status)) {
        return "No es un archivo de sorteos: " + path.string() + ".";
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return "No se puede leer el archivo " + path.string() + ".";
    }
    // Judged by the reported size, so an oversized file is refused before memory is set aside for
    // it.
    if (size > kMaxDrawsCsvBytes) {
        return "El archivo es demasiado grande para ser un archivo de sorteos (más de " +
               std::to_string(kMaxDrawsCsvBytes / (1024 * 1024)) + " MB).";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "No se puede leer el archivo " + path.string() + ": " + std::strerror(errno) + ".";
    }
    // Never more than the cap, even when the file grew since it was measured.
    out.resize(static_cast<std::size_t>(size) + 1);
    // Asks for one byte more than was measured. Reaching the end early is the normal case and
    // gcount gives the true length; a file measured exactly at the cap that has grown since shows
    // up as one byte too long below.
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        return "No se puede leer el archivo " + path.string() + ".";
    }
    if (out.size() > kMaxDrawsCsvBytes) {
        return "El archivo es demasiado grande para ser un archivo de sorteos (más de " +
               std::to_string(kMaxDrawsCsvBytes / (1024 * 1024)) + " MB).";
    }
    return std::nullopt;
}

// Writes the layout that readDrawsCsv expects, in the order of `draws`. With a null `amounts` the
// lines have 9 fields, otherwise 14.
std::string writeDrawsCsv(std::span<const storage::DrawRecord> draws,
                          const money::AmountsByDate* amounts)
{
    std::string out;
    out.reserve(kDrawsCsvAmountsHeader.size() + 1 + draws.size() * (amounts ? 64 : 32));
    out += amounts ? kDrawsCsvAmountsHeader : kDrawsCsvHeader;
    out += '\n';
    for (const storage::DrawRecord& d : draws) {
        out += domain::shortDateText(d.drawDate);
        for (std::size_t i = 0; i < 7; ++i) {
            out += ';';
            out += std::to_string(d.numbers[i]);
        }
        out += ';';
        // The separator is already out, so a missing reintegro leaves an empty field and the field
        // count holds.
        if (d.reintegro() != storage::DrawRecord::kNoReintegro) {
            out += std::to_string(d.reintegro());
        }
        if (amounts) {
            const auto it = amounts->find(d.drawDate);
            // A date without amounts still gets its five separators, which read back as no
            // amounts.
            for (std::size_t i = 0; i < money::kCategories; ++i) {
                out += ';';
                if (it != amounts->end()) {
                    out += std::to_string(it->second.cents[i]);
                }
            }
        }
        out += '\n';
    }
    return out;
}

// Adds the draws of dates the archive lacks and never alters a held one, even where the file has a
// reintegro that the archive misses. A line that disagrees with a held draw, or with an earlier
// line of the same date, is refused as a conflict. The new draws go in with a single replacement,
// all or none. `amounts` may be null, and then the amounts are dropped.
CsvImportSummary mergeDrawsCsv(storage::DrawArchive& archive, std::string_view bytes,
                               domain::DayCount today, money::PrizeAmountsFile* amounts)
{
    DrawsCsv csv = readDrawsCsv(bytes, today);
    if (csv.fileError) {
        return refusedFile(*csv.fileError);
    }
    // A view, not a copy: it and the pointers from findHeld are used only before replaceDraws.
    const std::span<const storage::DrawRecord> held = archive.draws();
    // Held dates, sorted for lookup; the archive itself may be in any order.
    std::vector<std::pair<domain::DayCount, std::size_t>> heldIndex;
    heldIndex.reserve(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        heldIndex.emplace_back(held[i].drawDate, i);
    }
    std::sort(heldIndex.begin(), heldIndex.end());
    const auto findHeld = [&](domain::DayCount date) -> const storage::DrawRecord* {
        // Index 0 is the smallest second member, so the search lands on the first entry of that
        // date, the one with the lowest archive position if the date is held twice.
        const auto it =
            std::lower_bound(heldIndex.begin(), heldIndex.end(), std::pair{date, std::size_t{0}});
        return it != heldIndex.end() && it->first == date ? &held[it->second] : nullptr;
    };

    CsvImportSummary s;
    std::vector<CsvRefusal> conflicts;
    std::size_t conflictCount = 0;
    std::vector<storage::DrawRecord> fresh;
    std::vector<std::size_t> freshLines;
    std::unordered_map<domain::DayCount, std::size_t> freshByDate;
    fresh.reserve(csv.draws.size());
    // The amounts of the lines whose draw the archive holds, or will hold, with those numbers.
    std::vector<money::DatedAmounts> keep;
    const auto keepAmounts = [&](std::size_t i) {
        if (csv.amounts[i]) {
            keep.push_back({csv.draws[i].drawDate, *csv.amounts[i]});
        }
    };
    s.amountsRefused = csv.amountsRefused;
    for (std::size_t i = 0; i < csv.draws.size(); ++i) {
        const storage::DrawRecord& d = csv.draws[i];
        if (const storage::DrawRecord* h = findHeld(d.drawDate)) {
            if (sameDraw(*h, d)) {
                ++s.alreadyThere;
                keepAmounts(i);
            } else {
                refuse(conflicts, conflictCount, csv.lines[i],
                       "el archivo de sorteos ya tiene el sorteo del " + dateText(d.drawDate) +
                           " con otros números");
            }
            continue;
        }
        // Maps the date to the position the draw is about to take in fresh. These positions, and
        // those of freshLines, hold only until fresh is sorted further down.
        const auto [it, inserted] = freshByDate.try_emplace(d.drawDate, fresh.size());
        if (!inserted) {
            if (sameDraw(fresh[it->second], d)) {
                ++s.alreadyThere;
                keepAmounts(i);
            } else {
                refuse(conflicts, conflictCount, csv.lines[i],
                       "el sorteo del " + dateText(d.drawDate) + " ya sale en la línea " +
                           std::to_string(freshLines[it->second]) + " con otros números");
            }
            continue;
        }
        fresh.push_back(d);
        freshLines.push_back(csv.lines[i]);
        keepAmounts(i);
    }
    // Kept once the draws are in; a failed write of them leaves the draws merged.
    const auto storeAmounts = [&] {
        if (amounts == nullptr || keep.empty()) {
            return;
        }
        const storage::IoResult io = amounts->merge(keep);
        if (io) {
            s.amountsKept = keep.size();
        } else {
            s.amountsError =
                session::storageFailureMessage(io, "guardar los importes de premios").text;
        }
    };

    // Both lists are in line order: the first ten of the two together are among their first
    // ten.
    s.refusedCount = csv.refusedCount + conflictCount;
    // Each list is already in line order, as merge requires. Done before the early returns below,
    // so that they report the refusals too.
    std::merge(csv.refused.begin(), csv.refused.end(), conflicts.begin(), conflicts.end(),
               std::back_inserter(s.refused),
               [](const CsvRefusal& a, const CsvRefusal& b) { return a.line < b.line; });
    if (s.refused.size() > kListedRefusals) {
        s.refused.resize(kListedRefusals);
    }

    // Looks at the lines that parsed, not at those added: a file whose draws are all held or in
    // conflict is still a successful import with 0 added.
    if (csv.draws.empty()) {
        s.error = "El archivo no tiene ninguna línea de sorteo válida.";
        return s;
    }
    s.ok = true;
    if (fresh.empty()) {
        storeAmounts();
        return s;
    }
    // Checked before anything is written, so an import that would not fit leaves the archive
    // untouched.
    if (held.size() + fresh.size() > storage::DrawArchive::kMaxDraws) {
        s.ok = false;
        s.error = "El archivo de sorteos no admite más de " +
                  std::to_string(storage::DrawArchive::kMaxDraws) + " sorteos.";
        return s;
    }
    std::stable_sort(fresh.begin(), fresh.end(),
                     [](const storage::DrawRecord& a, const storage::DrawRecord& b) {
                         return a.drawDate < b.drawDate;
                     });
    // Held draws keep their order; each new one goes before the first held draw dated later.
    std::vector<storage::DrawRecord> merged;
    merged.reserve(held.size() + fresh.size());
    std::size_t j = 0;
    // The fresh dates are unique and differ from the held ones. With held dates 3, 1, 5 and fresh
    // 2, 4 the result is 2, 3, 1, 4, 5: the held order survives even when it is not by date.
    for (const storage::DrawRecord& h : held) {
        while (j < fresh.size() && fresh[j].drawDate < h.drawDate) {
            merged.push_back(fresh[j++]);
        }
        merged.push_back(h);
    }
    // What is left found no later held draw to go before; with an empty archive that is the whole
    // of fresh.
    merged.insert(merged.end(), fresh.begin() + static_cast<std::ptrdiff_t>(j), fresh.end());

    s.io = archive.replaceDraws(merged);
    if (!s.io) {
        s.ok = false;
        s.error = session::storageFailureMessage(s.io, "guardar los sorteos").text;
        return s;
    }
    // Set only after the write succeeded, so a failed import does not claim added draws.
    s.added = fresh.size();
    storeAmounts();
    return s;
}

CsvImportSummary importDrawsCsvFile(storage::DrawArchive& archive,
                                    const std::filesystem::path& path, domain::DayCount today,
                                    money::PrizeAmountsFile* amounts)
{
    std::string bytes;
    if (auto error = loadDrawsCsvFile(path, bytes)) {
        return refusedFile(std::move(*error));
    }
    return mergeDrawsCsv(archive, bytes, today, amounts);
}

std::string summaryText(const CsvImportSummary& summary)
{
    std::string text;
    if (!summary.ok) {
        text = summary.error + "\n";
        // A failure with refused lines goes on to list them, since they may explain why no valid
        // draw was left.
        if (summary.refusedCount == 0) {
            return text;
        }
    } else {
        text = "Sorteos añadidos: " + std::to_string(summary.added) + "\n";
        text += "Sorteos que ya estaban: " + std::to_string(summary.alreadyThere) + "\n";
        if (summary.amountsKept > 0) {
            text += "Importes de premios guardados: " + std::to_string(summary.amountsKept) + "\n";
        }
        if (summary.amountsRefused > 0) {
            text +=
                "Importes de premios rechazados: " + std::to_string(summary.amountsRefused) + "\n";
        }
        if (!summary.amountsError.empty()) {
            text += summary.amountsError + "\n";
        }
    }
    text += "Líneas rechazadas: " + std::to_string(summary.refusedCount) + "\n";
    for (const CsvRefusal& r : summary.refused) {
        text += "  Línea " + std::to_string(r.line) + ": " + r.reason + "\n";
    }
    // With 13 refusals of which 10 are listed, the last line reads "(y 3 más)".
    if (summary.refusedCount > summary.refused.size()) {
        text += "  (y " + std::to_string(summary.refusedCount - summary.refused.size()) + " más)\n";
    }
    return text;
}

session::Message summaryMessage(const CsvImportSummary& summary)
{
    std::string text = summaryText(summary);
    // summaryText ends its lines with a line feed; the last one would leave an empty line in the
    // message box.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return {std::move(text), "Importar sorteos",
            summary.ok ? session::Icon::Information : session::Icon::Warning};
}

session::Message shippedHistoryQuestion()
{
    return {"¿Quiere cargar el histórico de sorteos incluido con el programa (desde 1988)?",
            "Kalibet", session::Icon::Question};
}

storage::IoResult writeCsvFile(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::path temporary = path;
    // Appends to the full name, so draws.csv is written through draws.csv.tmp in the same folder,
    // and the rename need not cross file systems.
    temporary += ".tmp";
    return storage::replaceFileAtomically(
        path, temporary,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

session::Message nothingToExportMessage(const std::string& title, const std::string& what)
{
    return {"No hay " + what + " que exportar.", title, session::Icon::Information};
}

session::Message exportedMessage(const std::string& title, std::size_t count,
                                 const std::string& what, const std::filesystem::path& path)
{
    return {"Se han exportado " + std::to_string(count) + " " + what + " a " + path.string() + ".",
            title, session::Icon::Information};
}

session::Message exportFailedMessage(const std::string& title, const storage::IoResult& result,
                                     const std::filesystem::path& path)
{
    std::string reason;
    switch (result.error) {
    case storage::IoError::PermissionDenied: {
        // Replacing an earlier file, Windows refuses too while another program (a spreadsheet
        // showing it) holds it open: the folder may well be writable.
        std::error_code ec;
        // The overload with an error code does not throw; if the file cannot be examined it gives
        // false and the message speaks of the folder's permission only.
        reason = std::filesystem::is_regular_file(path, ec)
                     ? "Puede que el archivo esté abierto en otro programa (ciérrelo y repita la "
                       "operación) o que no haya permiso para escribir en esa carpeta."
                     : "No hay permiso para escribir en esa carpeta.";
        break;
    }
    case storage::IoError::NotFound:
        reason = "No existe esa carpeta.";
        break;
    default:
        reason = storage::describe(result);
    }
    return {"No se ha podido guardar " + path.string() + ". " + reason, title,
            session::Icon::Warning};
}

} // namespace kalibet::results
