#include "members/memberscsv.h"

#include "domain/csvtext.h"
#include "domain/rules.h"
#include "domain/text1252.h"
#include "money/amounts.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kalibet::members {

namespace {

std::string field(std::string_view text)
{
    return domain::csvField(domain::withoutControls(text));
}

bool validUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) {
            return false; // fewer continuation bytes than the lead byte announces
        }
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

/// The fields of one line split at semicolons; a field in quotes may hold semicolons and ""
/// for a quote.
std::vector<std::string> splitLine(std::string_view line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && domain::trimSpaces(fields.back()).empty()) {
            fields.back().clear();
            quoted = true;
        } else if (c == ';') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

bool startsWithLetter(std::string_view text)
{
    text = domain::trimSpaces(text);
    if (text.empty()) {
        return false;
    }
    const auto c = static_cast<unsigned char>(text.front());
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

std::string inQuotes(std::string_view text)
{
    return "«" + std::string(text) + "»";
}

} // namespace

std::string writeMembersCsv(std::span<const storage::PenaRecord> penas,
                            std::span<const PenaStatement> statements)
{
    std::string utf8(kMembersCsvHeader);
    utf8 += '\n';
    for (std::size_t i = 0; i < penas.size() && i < statements.size(); ++i) {
        const std::string pena = field(domain::trimSpaces(penas[i].Nombre));
        for (const MemberStatement& m : statements[i].members) {
            utf8 += pena;
            utf8 += ';' + field(m.member.name);
            utf8 += ';' + std::to_string(m.member.shares);
            utf8 += ';' + money::eurosText(m.paidCents);
            utf8 += ';' + money::eurosText(m.spentCents);
            utf8 += ';' + money::eurosText(m.wonCents);
            utf8 += ';' + money::eurosText(m.balanceCents());
            utf8 += '\n';
        }
    }
    return domain::toWindows1252(utf8);
}

MembersCsv readMembersCsv(std::string_view bytes, std::span<const storage::PenaRecord> penas,
                          std::span<const PenaMembers> current)
{
    MembersCsv out;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) {
            out.fileError = "El archivo no es una lista de socios: tiene caracteres de control.";
            return out;
        }
    }
    const std::string text = validUtf8(bytes) ? std::string(bytes) : domain::fromWindows1252(bytes);
    std::vector<std::string> penaNames;
    penaNames.reserve(penas.size());
    for (const storage::PenaRecord& p : penas) {
        penaNames.emplace_back(domain::trimSpaces(p.Nombre));
    }
    std::size_t lineNumber = 0;
    bool first = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (domain::trimSpaces(line).empty()) {
            continue;
        }
        const std::vector<std::string> fields = splitLine(line);
        const bool header = first && fields.size() >= 3 &&
                            (sameName(fields[0], "peña") || sameName(fields[0], "pena")) &&
                            startsWithLetter(fields[2]);
        first = false;
        if (header) {
            continue;
        }
        const auto refuse = [&](std::string why) {
            out.refused.push_back({lineNumber, std::move(why)});
        };
        if (fields.size() < 3 || fields.size() > 4) {
            refuse("se esperan 3 o 4 campos: peña;nombre;participaciones[;desde]");
            continue;
        }
        const std::string penaName(domain::trimSpaces(fields[0]));
        if (penaName.empty()) {
            refuse("falta el nombre de la peña");
            continue;
        }
        std::vector<int> matches;
        for (std::size_t p = 0; p < penaNames.size(); ++p) {
            if (sameName(penaNames[p], penaName)) {
                matches.push_back(static_cast<int>(p + 1));
            }
        }
        if (matches.empty()) {
            refuse("no hay ninguna peña llamada " + inQuotes(penaName));
            continue;
        }
        if (matches.size() > 1) {
            refuse("hay " + std::to_string(matches.size()) + " peñas llamadas " +
                   inQuotes(penaName) + ": no se sabe a cuál se refiere (cambie el nombre de una)");
            continue;
        }
        const int position = matches.front();
        const storage::PenaRecord& pena = penas[static_cast<std::size_t>(position - 1)];
        const NameCheck name = checkName(fields[1]);
        if (!name.error.empty()) {
            refuse(name.error);
            continue;
        }
        const std::optional<std::int64_t> shares = parseShares(fields[2]);
        if (!shares) {
            refuse("participaciones no válidas (" + inQuotes(domain::trimSpaces(fields[2])) +
                   "): se espera un número entero de 1 a " + std::to_string(kMaxShares));
            continue;
        }
        domain::DayCount joined = pena.Dia1;
        if (fields.size() == 4 && !domain::trimSpaces(fields[3]).empty()) {
            const std::optional<domain::DayCount> day = parseDate(fields[3]);
            if (!day) {
                refuse("fecha no válida (" + inQuotes(domain::trimSpaces(fields[3])) +
                       "): se espera dd/mm/aaaa");
                continue;
            }
            joined = *day;
        }
        const std::size_t index = static_cast<std::size_t>(position - 1);
        bool twice = false;
        if (index < current.size()) {
            for (const Member& m : current[index].members) {
                if (sameName(m.name, name.name)) {
                    refuse(inQuotes(name.name) + " ya es socio de la peña " + inQuotes(penaName));
                    twice = true;
                    break;
                }
            }
        }
        for (const MemberLine& earlier : out.members) {
            if (!twice && earlier.position == position &&
                sameName(earlier.member.name, name.name)) {
                refuse(inQuotes(name.name) + " ya está en la línea " +
                       std::to_string(earlier.line) + " para la peña " + inQuotes(penaName));
                twice = true;
            }
        }
        if (twice) {
            continue;
        }
        MemberLine taken;
        taken.line = lineNumber;
        taken.position = position;
        taken.member.name = name.name;
        taken.member.shares = *shares;
        taken.member.joined = joined;
        out.members.push_back(std::move(taken));
    }
    return out;
}

MembersImport importMembersCsv(MemberBook& book, std::span<const storage::PenaRecord> penas,
                               std::string_view bytes)
{
    MembersImport result;
    std::vector<PenaMembers> current;
    if (const Outcome loaded = book.loadAll(penas.size(), current); !loaded) {
        result.error = "No se pudieron leer los socios: " + loaded.error + ".";
        return result;
    } else if (!loaded.setAsideAs.empty()) {
        result.setAsideAs = loaded.setAsideAs;
        result.error = membersMessage(loaded).text;
        return result;
    }
    const MembersCsv read = readMembersCsv(bytes, penas, current);
    if (read.fileError) {
        result.error = *read.fileError;
        return result;
    }
    result.refused = read.refused;
    if (read.members.empty()) {
        result.error = read.refused.empty() ? "El archivo no tiene ningún socio."
                                            : "No se ha importado ningún socio.";
        return result;
    }
    std::vector<std::pair<int, Member>> adds;
    adds.reserve(read.members.size());
    for (const MemberLine& m : read.members) {
        adds.emplace_back(m.position, m.member);
    }
    if (const Outcome stored = book.addMembers(adds); !stored) {
        result.error = "No se pudieron guardar los socios (kalihistoria.db): " + stored.error + ".";
        return result;
    }
    result.ok = true;
    result.added = adds.size();
    return result;
}

MembersImport importMembersCsvFile(MemberBook& book, std::span<const storage::PenaRecord> penas,
                                   const std::filesystem::path& path)
{
    MembersImport result;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        result.error = "No se encuentra el archivo " + path.string() + ".";
        return result;
    }
    if (!std::filesystem::is_regular_file(status)) {
        result.error = "No es una lista de socios: " + path.string() + ".";
        return result;
    }
    const std::string tooBig =
        "El archivo es demasiado grande para ser una lista de socios (más de " +
        std::to_string(kMaxMembersCsvBytes / (1024 * 1024)) + " MB).";
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        result.error = "No se puede leer el archivo " + path.string() + ".";
        return result;
    }
    if (size > kMaxMembersCsvBytes) {
        result.error = tooBig;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error =
            "No se puede leer el archivo " + path.string() + ": " + std::strerror(errno) + ".";
        return result;
    }
    // Never more than the cap, even when the file grew since it was measured.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        result.error = "No se puede leer el archivo " + path.string() + ".";
        return result;
    }
    if (bytes.size() > kMaxMembersCsvBytes) {
        result.error = tooBig;
        return result;
    }
    return importMembersCsv(book, penas, bytes);
}

std::string importText(const MembersImport& result)
{
    std::string text;
    if (!result.ok) {
        text = result.error + "\n";
        if (result.refused.empty()) {
            return text;
        }
    } else {
        text = "Socios añadidos: " + std::to_string(result.added) + "\n";
    }
    text += "Líneas rechazadas: " + std::to_string(result.refused.size()) + "\n";
    for (std::size_t i = 0; i < result.refused.size() && i < kListedRefusals; ++i) {
        text += "  Línea " + std::to_string(result.refused[i].line) + ": " +
                result.refused[i].reason + "\n";
    }
    if (result.refused.size() > kListedRefusals) {
        text += "  (y " + std::to_string(result.refused.size() - kListedRefusals) + " más)\n";
    }
    return text;
}

session::Message importMessage(const MembersImport& result)
{
    std::string text = importText(result);
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return {std::move(text), "Importar socios",
            result.ok ? session::Icon::Information : session::Icon::Warning};
}

} // namespace kalibet::members
