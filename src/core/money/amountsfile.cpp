#include "money/amountsfile.h"

#include "money/setaside.h"
#include "storage/recordfile.h"

#include <array>
#include <charconv>
#include <system_error>
#include <utility>

namespace kalibet::money {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Whole digits only, at most `maxDigits`.
std::optional<std::int64_t> readWhole(std::string_view s, std::size_t maxDigits)
{
    if (s.empty() || s.size() > maxDigits) {
        return std::nullopt;
    }
    for (const char c : s) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

/// "dd/mm/yyyy", a real date.
std::optional<domain::DayCount> readDate(std::string_view s)
{
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') {
        return std::nullopt;
    }
    const auto day = readWhole(s.substr(0, 2), 2);
    const auto month = readWhole(s.substr(3, 2), 2);
    const auto year = readWhole(s.substr(6, 4), 4);
    if (!day || !month || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31 ||
        *year < 1900) {
        return std::nullopt;
    }
    const domain::CivilDate civil{static_cast<int>(*year), static_cast<int>(*month),
                                  static_cast<int>(*day)};
    const domain::DayCount date = domain::dayCountFromCivil(civil);
    if (domain::civilFromDayCount(date) != civil) {
        return std::nullopt;
    }
    return date;
}

std::string dateText(domain::DayCount date)
{
    const domain::CivilDate c = domain::civilFromDayCount(date);
    std::array<char, 16> text{};
    const auto two = [](char* at, int v) {
        at[0] = static_cast<char>('0' + v / 10 % 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    two(text.data(), c.day);
    text[2] = '/';
    two(text.data() + 3, c.month);
    text[5] = '/';
    two(text.data() + 6, c.year / 100);
    two(text.data() + 8, c.year % 100);
    return std::string(text.data(), 10);
}

} // namespace

std::string writeAmountsCsv(const AmountsByDate& amounts)
{
    std::string out;
    out.reserve(kAmountsHeader.size() + 1 + amounts.size() * 48);
    out += kAmountsHeader;
    out += '\n';
    for (const auto& [date, a] : amounts) {
        out += dateText(date);
        for (const std::int64_t cents : a.cents) {
            out += ';';
            out += std::to_string(cents);
        }
        out += '\n';
    }
    return out;
}

namespace {

/// One data line, or nothing.
std::optional<DatedAmounts> readLine(std::string_view line)
{
    std::array<std::string_view, 1 + kCategories> fields;
    std::size_t count = 0;
    while (true) {
        if (count == fields.size()) {
            return std::nullopt;
        }
        const std::size_t cut = line.find(';');
        fields[count++] = line.substr(0, cut);
        if (cut == std::string_view::npos) {
            break;
        }
        line.remove_prefix(cut + 1);
    }
    if (count != fields.size()) {
        return std::nullopt;
    }
    const auto date = readDate(fields[0]);
    if (!date) {
        return std::nullopt;
    }
    DatedAmounts d;
    d.date = *date;
    for (std::size_t i = 0; i < kCategories; ++i) {
        const auto cents = readWhole(fields[i + 1], 11);
        if (!cents || *cents > kMaxAmountCents) {
            return std::nullopt;
        }
        d.amounts.cents[i] = *cents;
    }
    return d;
}

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

AmountsCsvRead readAmountsCsv(std::string_view text)
{
    AmountsCsvRead out;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    int number = 0;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (isBlank(line)) {
            continue;
        }
        if (std::exchange(first, false) && line == kAmountsHeader) {
            continue;
        }
        if (const auto d = readLine(line)) {
            out.amounts.insert_or_assign(d->date, d->amounts); // a date twice: the last
        } else {
            out.badLines.push_back(number);
        }
    }
    return out;
}

PrizeAmountsFile::PrizeAmountsFile(std::filesystem::path folder)
    : m_folder(std::move(folder))
{}

PrizeAmountsFile::LoadResult PrizeAmountsFile::load()
{
    LoadResult result;
    m_amounts.clear();
    ++m_generation;
    std::error_code ec;
    const auto size = std::filesystem::file_size(filePath(), ec);
    if (ec && !std::filesystem::exists(filePath(), ec)) {
        return result; // none yet
    }
    std::vector<std::uint8_t> bytes;
    std::optional<AmountsCsvRead> read;
    if (!ec && size <= kMaxAmountsFileBytes && storage::readWholeFile(filePath(), bytes)) {
        read = readAmountsCsv(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    if (read && read->badLines.empty()) {
        m_amounts = std::move(read->amounts);
        return result;
    }
    // The damaged file is kept aside as it was, never over an earlier one; what could be read
    // stays, the rest is fetched again.
    result.setAside = true;
    const std::filesystem::path aside = freeSetAsideName(m_folder, kBadName);
    result.setAsideName = aside.filename().string();
    if (read) {
        result.badLines = read->badLines;
    }
    if (!read || read->amounts.empty()) {
        result.wholeFile = true;
        std::filesystem::rename(filePath(), aside, ec);
        if (ec) {
            result.io = storage::IoResult::fromErrno(ec.value());
        }
        return result;
    }
    result.io = storage::replaceFileAtomically(aside, m_folder / kTempName, bytes);
    if (result.io) {
        const std::string text = writeAmountsCsv(read->amounts);
        result.io = storage::replaceFileAtomically(
            filePath(), m_folder / kTempName,
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    m_amounts = std::move(read->amounts);
    return result;
}

const PrizeAmounts* PrizeAmountsFile::find(domain::DayCount date) const
{
    const auto it = m_amounts.find(date);
    return it == m_amounts.end() ? nullptr : &it->second;
}

storage::IoResult PrizeAmountsFile::merge(std::span<const DatedAmounts> amounts)
{
    AmountsByDate next = m_amounts;
    bool changed = false;
    for (const DatedAmounts& d : amounts) {
        const auto [it, inserted] = next.try_emplace(d.date, d.amounts);
        if (!inserted && it->second != d.amounts) {
            it->second = d.amounts;
            changed = true;
        }
        changed = changed || inserted;
    }
    if (!changed) {
        return storage::IoResult::success();
    }
    const std::string text = writeAmountsCsv(next);
    const storage::IoResult written = storage::replaceFileAtomically(
        filePath(), m_folder / kTempName,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (written) {
        m_amounts = std::move(next);
        ++m_generation;
    }
    return written;
}

session::Message amountsSetAsideMessage()
{
    return {"El archivo de importes de premios (kalipremios.csv) estaba dañado y se ha apartado "
            "como kalipremios.bad. Los importes se volverán a guardar con las próximas "
            "actualizaciones o con \"Bajar importes de premios\" del menú General.",
            "Importes de premios", session::Icon::Warning};
}

} // namespace kalibet::money

namespace kalibet::money {

session::Message amountsLoadMessage(const PrizeAmountsFile::LoadResult& loaded)
{
    if (loaded.wholeFile && loaded.setAsideName == PrizeAmountsFile::kBadName) {
        return amountsSetAsideMessage();
    }
    if (loaded.wholeFile) {
        return {"El archivo de importes de premios (kalipremios.csv) estaba dañado y se ha "
                "apartado como " +
                    loaded.setAsideName +
                    ". Los importes se volverán a guardar con las próximas actualizaciones o con "
                    "\"Bajar importes de premios\" del menú General.",
                "Importes de premios", session::Icon::Warning};
    }
    std::string text = loaded.badLines.size() == 1 ? "No se pudo leer la línea "
                                                   : "No se pudieron leer las líneas ";
    constexpr std::size_t kShown = 10;
    for (std::size_t i = 0; i < loaded.badLines.size() && i < kShown; ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(loaded.badLines[i]);
    }
    if (loaded.badLines.size() > kShown) {
        text += " y " + std::to_string(loaded.badLines.size() - kShown) + " más";
    }
    text += " del archivo de importes de premios (kalipremios.csv); se han dejado fuera y se "
            "conserva el resto";
    text += ". El archivo tal como estaba se ha guardado como " + loaded.setAsideName +
            ". Los importes que faltan se volverán a guardar con las próximas actualizaciones o "
            "con \"Bajar importes de premios\" del menú General.";
    return {text, "Importes de premios", session::Icon::Warning};
}

} // namespace kalibet::money
