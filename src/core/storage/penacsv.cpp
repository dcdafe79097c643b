#include "storage/penacsv.h"

#include "domain/csvtext.h"
#include "domain/rules.h"
#include "domain/text1252.h"

#include <algorithm>

namespace kalibet::storage {

namespace {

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
        const std::string prefix =
            domain::csvField(trimRight(domain::withoutControls(p.Nombre))) + ";" +
            domain::csvField(domain::trimSpaces(domain::withoutControls(p.Diasajugar))) + ";" +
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
