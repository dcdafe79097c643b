#include "storage/penacsv.h"

#include "domain/rules.h"
#include "domain/text1252.h"

#include <algorithm>

namespace kalibet::storage {

namespace {

std::string field(std::string_view text)
{
    const bool quote = text.find_first_of(";,\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

/// A damaged record may hold control characters (NUL, line breaks) in its text fields: a
/// spreadsheet would cut or split the line there, so they are written as spaces.
std::string spaced(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            c = ' ';
        }
    }
    return out;
}

std::string_view trimRight(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::string writePenasCsv(std::span<const PenaRecord> penas)
{
    std::string utf8 = "Peña;Días;Tipo;Apuesta;Números\n";
    for (const PenaRecord& p : penas) {
        const std::string prefix = field(trimRight(spaced(p.Nombre))) + ";" +
                                   field(domain::trimSpaces(spaced(p.Diasajugar))) + ";" +
                                   (p.isMultiple()  ? "Múltiple"
                                    : p.isReduced() ? "Reducida"
                                                    : "Sencilla");
        // A damaged record may hold any count: never read past the matrix.
        std::size_t bets = 1;
        std::size_t entries = 6;
        if (p.isMultiple()) {
            entries =
                static_cast<std::size_t>(std::max(domain::multipleNumberCount(p.NumApuestas), 0));
        } else {
            bets = static_cast<std::size_t>(
                std::clamp<int>(p.NumApuestas, 0, domain::kMaxBetsPerPena));
        }
        entries = std::min(entries, PenaRecord::kMaxEntries);
        for (std::size_t b = 0; b < bets; ++b) {
            utf8 += prefix + ";" + std::to_string(b + 1);
            for (std::size_t e = 0; e < entries; ++e) {
                utf8 += ";" + std::to_string(p.Apuestas[b][e]);
            }
            utf8 += '\n';
        }
    }
    return domain::toWindows1252(utf8);
}

} // namespace kalibet::storage
