// The peñas' CSV export over peña records as the program reads them (any bet count, multiple
// codes, damaged text fields): the text is Windows-1252 without control characters, one record
// per bet after the header, each giving the peña's name, days, kind and the bet's numbers.
// Input: the records back to back (a short last one is padded with zeros).
#include "domain/rules.h"
#include "domain/text1252.h"
#include "fuzzsupport.h"
#include "storage/penacsv.h"

#include <algorithm>
#include <string>

namespace {

using namespace kalibet;

/// Splits CSV text into records of fields, honouring quotes.
std::vector<std::vector<std::string>> parseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            fuzz::require(fields.back().empty(), "a quote inside an unquoted field");
            quoted = true;
        } else if (c == ';') {
            fields.emplace_back();
        } else if (c == '\n') {
            records.push_back(std::move(fields));
            fields.assign(1, std::string());
        } else {
            fields.back() += c;
        }
    }
    fuzz::require(!quoted, "a quoted field left open");
    fuzz::require(fields.size() == 1 && fields[0].empty(), "the last line has no line end");
    return records;
}

std::string_view trimRight(std::string_view text)
{
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using storage::PenaRecord;
    std::vector<std::uint8_t> bytes(data, data + size);
    bytes.resize(std::max<std::size_t>(1, (size + PenaRecord::kSize - 1) / PenaRecord::kSize) *
                     PenaRecord::kSize,
                 0);
    std::vector<PenaRecord> penas;
    for (std::size_t off = 0; off < bytes.size(); off += PenaRecord::kSize) {
        penas.push_back(storage::decodePena(std::span(bytes).subspan(off, PenaRecord::kSize)));
    }

    const std::string out = storage::writePenasCsv(penas);
    fuzz::require(std::none_of(out.begin(), out.end(),
                               [](char c) {
                                   const auto u = static_cast<unsigned char>(c);
                                   return (u < 0x20 && c != '\n') || u == 0x7F;
                               }),
                  "a control character in the text");
    const std::string utf8 = domain::fromWindows1252(out);
    fuzz::require(domain::toWindows1252(utf8) == out, "the text is not Windows-1252");

    const auto records = parseCsv(utf8);
    fuzz::require(!records.empty() && records[0].size() == 5, "no header line");
    std::size_t at = 1;
    for (const PenaRecord& p : penas) {
        std::size_t bets = 1;
        std::size_t entries = 6;
        const char* kind = "Sencilla";
        if (p.isMultiple()) {
            entries =
                static_cast<std::size_t>(std::max(domain::multipleNumberCount(p.NumApuestas), 0));
            kind = "Múltiple";
        } else {
            bets = static_cast<std::size_t>(std::clamp<int>(p.NumApuestas, 0, 205));
            kind = p.isReduced() ? "Reducida" : "Sencilla";
        }
        entries = std::min(entries, PenaRecord::kMaxEntries);
        for (std::size_t b = 0; b < bets; ++b, ++at) {
            fuzz::require(at < records.size(), "a bet without its line");
            const std::vector<std::string>& r = records[at];
            fuzz::require(r.size() == 4 + entries, "a line with other fields than the bet's");
            // Control characters of a damaged name or days field are written as spaces.
            fuzz::require(r[0] == trimRight(spaced(p.Nombre)), "another name");
            fuzz::require(r[1] == domain::trimSpaces(spaced(p.Diasajugar)), "other play days");
            fuzz::require(r[2] == kind, "another kind of peña");
            fuzz::require(r[3] == std::to_string(b + 1), "another bet number");
            for (std::size_t e = 0; e < entries; ++e) {
                fuzz::require(r[4 + e] == std::to_string(p.Apuestas[b][e]), "another number");
            }
        }
    }
    fuzz::require(at == records.size(), "lines that belong to no bet");
    return 0;
}
