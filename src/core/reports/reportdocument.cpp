/*
 * Turns the rows copied into the report database into finished HTML pages. buildReport loads a
 * template, reads the rows for the chosen kind, has penaReportValues or statisticsReportValues
 * turn them into a map from placeholder name to text, and passes both to fillTemplate. Escaping
 * belongs to the step that builds the map, because fillTemplate inserts values as they are and
 * some of them are ready-made table rows or paragraphs. When the template or the database can't be
 * read, the outcome carries an error message and its html is left unset.
 */
#include "reports/reportdocument.h"

#include "domain/rules.h"
#include "manager/penaviews.h"
#include "reports/resumenpena.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kalibet::reports {

namespace {

// These numbers reach the user, since reportErrorMessage prints them after "Error ". None may be
// 0, which readText returns for success.
constexpr int kFileNotFound = 53;
constexpr int kPermissionDenied = 70;
constexpr int kFileAccess = 75;

// Callers put the result into the page unescaped.
std::string dateOrDash(domain::DayCount day)
{
    return day == 0 ? std::string("-") : domain::shortDateText(day);
}

/// Reads a whole text file; the error number when it cannot.
int readText(const std::filesystem::path& path, std::string& out)
{
    // Binary mode keeps the template's bytes and line endings as they are on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // errno is read straight after the failed open, before another library call can change it.
        // On this path `out` keeps its old content.
        return errno == ENOENT ? kFileNotFound
                               : (errno == EACCES ? kPermissionDenied : kFileAccess);
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() ? kFileAccess : 0;
}

} // namespace

// Any kind other than Pena gets the statistics template.
std::filesystem::path templatePath(const std::filesystem::path& dataPath, ReportKind kind)
{
    return dataPath / "reports" / (kind == ReportKind::Pena ? "pena.html" : "estadisticas.html");
}

// Made in one pass, so the '&' of an entity just added is not escaped again. Apply it once per
// text: a second call would turn "&lt;" into "&amp;lt;". Multi-byte UTF-8 letters pass through
// unchanged, as the five characters replaced are ASCII.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// HTML folds runs of spaces into one, which would lose the padding inside bet lines. Escaping
// comes first; the other way round, the '&' of "&nbsp;" would itself be escaped.
std::string escapeHtmlKeepSpaces(std::string_view text)
{
    std::string out;
    for (const char c : escapeHtml(text)) {
        if (c == ' ') {
            out += "&nbsp;";
        } else {
            out += c;
        }
    }
    return out;
}

// Replaces each {{NAME}} by its value. In "a{{X}}b", open is 1 and close is 4, the name is the one
// character at 3, and the search goes on at 6. Names must match exactly, inner spaces included,
// and an unknown name leaves nothing in the page. Inserted values are not searched again, so
// braces in a peña's name stay plain text.
std::string fillTemplate(std::string_view templ, const std::map<std::string, std::string>& values)
{
    std::string out;
    out.reserve(templ.size() * 2);
    std::size_t pos = 0;
    while (pos < templ.size()) {
        const std::size_t open = templ.find("{{", pos);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = templ.find("}}", open + 2);
        if (close == std::string_view::npos) {
            // A "{{" without its "}}" ends the search, and the rest of the template is copied
            // verbatim below.
            break;
        }
        out.append(templ.substr(pos, open - pos));
        const auto it = values.find(std::string(templ.substr(open + 2, close - open - 2)));
        if (it != values.end()) {
            out += it->second;
        }
        pos = close + 2;
    }
    out.append(templ.substr(pos));
    return out;
}

std::string betCountTextOfLines(std::span<const std::string> lines)
{
    // A multiple is one line of 5 or 7..11 numbers: the code its count of numbers has.
    if (lines.size() == 1) {
        // Numbers are counted by their hyphens: six hyphens mean seven numbers. A single line
        // whose count matches none of the six codes is counted as one ordinary bet.
        const auto numbers = 1 + std::count(lines[0].begin(), lines[0].end(), '-');
        for (int code = domain::kFirstMultipleCode; code <= domain::kFirstMultipleCode + 5;
             ++code) {
            if (domain::multipleNumberCount(code) == numbers) {
                return domain::betCountText(code);
            }
        }
    }
    return domain::betCountText(static_cast<int>(lines.size()));
}

// Must cope with default rows too, because buildReport calls it even after a failed read.
std::map<std::string, std::string> penaReportValues(const PenaData& data, domain::DayCount today)
{
    const PenaRow& p = data.pena;
    std::map<std::string, std::string> v;
    v["NOMBRE"] = escapeHtml(domain::trimSpaces(p.Nombre));
    v["DIAS"] = escapeHtml(p.Diasajugar);
    v["CREACION"] = dateOrDash(p.Dia1);
    v["ULTIMO"] = dateOrDash(p.Dia2);
    v["GASTO"] = amountText(p.Dinero) + " euros";
    v["SORTEOS"] = std::to_string(p.Sorteos);
    v["ACIERTOS"] = escapeHtml(p.Aciertos);
    v["P3"] = std::to_string(p.Premio3);
    v["P4"] = std::to_string(p.Premio4);
    v["P5"] = std::to_string(p.Premio5);
    v["P5C"] = std::to_string(p.Premio5C);
    v["P6"] = std::to_string(p.Premio6);
    // Kalibet.db is a file on disk: its counters may hold any value, and the sum must not
    // overflow.
    v["TOTAL_PREMIOS"] = std::to_string(static_cast<long long>(p.Premio3) + p.Premio4 + p.Premio5 +
                                        p.Premio5C + p.Premio6);
    // The money row belongs to the peña shown only when it names that peña; another peña's
    // money (a write that failed since) is never shown under this one's name.
    const DineroRow& d = data.dinero;
    // The test on Ganado matters when nothing was ever written: two default rows agree on empty
    // name and date 0, and would otherwise count as a match.
    const bool money = d.Nombre == p.Nombre && d.Dia1 == p.Dia1 && !d.Ganado.empty();
    v["GANADO"] = money ? escapeHtml(d.Ganado) : "-";
    v["GASTADO"] = money ? escapeHtml(d.Gastado) : "-";
    v["BALANCE"] = money ? escapeHtml(d.Balance) : "-";
    v["SIN_IMPORTE"] = money ? std::to_string(d.SinImporte) : "-";
    // The further figures, under the same name and creation date.
    const DineroMasRow& m = data.dineroMas;
    // Depends on `money` as well, so these figures don't appear beside a dashed balance.
    const bool more = money && m.Nombre == p.Nombre && m.Dia1 == p.Dia1;
    v["NETOS"] = more && !m.Netos.empty() ? escapeHtml(m.Netos) : "-";
    v["PENDIENTES"] = more && !m.Pendientes.empty()
                          ? "<p class=\"foot\">Balance " + escapeHtml(m.Pendientes) + ".</p>"
                          : "";
    // A sentence of its own on paper, where the manager shows it after the balance.
    std::string nota = m.Nota;
    // Works on a single byte, so just a plain a to z is raised; the first byte of an accented
    // letter is left alone.
    if (!nota.empty() && nota[0] >= 'a' && nota[0] <= 'z') {
        nota[0] = static_cast<char>(nota[0] - 'a' + 'A');
    }
    v["NOTA"] = more && !nota.empty() ? "<p class=\"foot\">" + escapeHtml(nota) + ".</p>" : "";
    v["NUM_APUESTAS"] = escapeHtml(betCountTextOfLines(data.numeros));
    // Three simple bets to a row keep a peña of 205 bets on two sheets; the long line of a
    // multiple bet takes a row of its own.
    std::size_t longest = 0;
    for (const std::string& line : data.numeros) {
        longest = std::max(longest, line.size());
    }
    // Six two-character numbers with five hyphens make 17 and still go three to a row; seven make
    // 20. One longer line switches the whole table to a single column pair.
    const std::size_t perRow = longest > 17 ? 1 : 3;
    std::string rows = "<tr>";
    for (std::size_t j = 0; j < perRow; ++j) {
        rows += "<th>Nº</th><th>Apuesta</th>";
    }
    rows += "</tr>\n";
    for (std::size_t i = 0; i < data.numeros.size(); i += perRow) {
        rows += "<tr>";
        // Missing bets are padded with blank cells so that every row matches the header. Four
        // short bets give a full row, then bet 4 and two blank pairs.
        for (std::size_t j = i; j < i + perRow; ++j) {
            if (j < data.numeros.size()) {
                rows += "<td class=\"n\">" + std::to_string(j + 1) + "</td><td class=\"bet\">" +
                        escapeHtmlKeepSpaces(data.numeros[j]) + "</td>";
            } else {
                rows += "<td class=\"n\"></td><td class=\"bet\"></td>";
            }
        }
        rows += "</tr>\n";
    }
    v["FILAS_APUESTAS"] = rows;
    v["FECHA_INFORME"] = escapeHtml(domain::longDateText(today));
    return v;
}

std::map<std::string, std::string> statisticsReportValues(const StatisticsData& data,
                                                          domain::DayCount today)
{
    std::map<std::string, std::string> v;
    v["DESDE"] = dateOrDash(data.sorteos.Dia1);
    v["HASTA"] = dateOrDash(data.sorteos.Dia2);
    v["TOTAL"] = std::to_string(data.sorteos.Total);
    v["DIAS"] = escapeHtml(data.sorteos.Diasajugar.value_or(""));
    v["FRASE"] = escapeHtmlKeepSpaces(data.frase.empty() ? std::string("-") : data.frase);
    v["NUM_NUMEROS"] = std::to_string(data.numeros.size());
    std::string rows;
    std::string list;
    int position = 0;
    for (const NumerosRow& n : data.numeros) {
        // The position is the row's place in the order read; nothing is sorted here, and equal
        // counts get successive positions.
        ++position;
        // The dash stays when no draws are selected, which also avoids dividing by zero. With 3
        // appearances in 24 draws, 12.5 goes to oneDecimal.
        std::string share = "-";
        if (data.sorteos.Total > 0) {
            // How many of the selected draws held the number, in percent.
            share = manager::oneDecimal(100.0 * n.Veces / data.sorteos.Total) + " %";
        }
        rows += "<tr><td class=\"n\">" + std::to_string(position) + "º</td><td class=\"num\">" +
                std::to_string(n.Numero) + "</td><td class=\"n\">" + std::to_string(n.Veces) +
                "</td><td class=\"n\">" + share + "</td></tr>\n";
        list += (list.empty() ? "" : " - ") + std::to_string(n.Numero);
    }
    v["FILAS_NUMEROS"] = rows;
    v["LISTA_NUMEROS"] = list.empty() ? std::string("-") : list;
    v["FECHA_INFORME"] = escapeHtml(domain::longDateText(today));
    return v;
}

// Needs no database: the caller supplies the values, already escaped.
ReportOutcome reportFromTemplate(const std::filesystem::path& templateFile,
                                 const std::map<std::string, std::string>& values)
{
    ReportOutcome outcome;
    std::string templ;
    if (const int err = readText(templateFile, templ); err != 0) {
        outcome.error = reportErrorMessage(err);
        return outcome;
    }
    outcome.html = fillTemplate(templ, values);
    return outcome;
}

ReportOutcome buildReport(const std::filesystem::path& dataPath, ReportKind kind,
                          domain::DayCount today)
{
    return buildReport(dataPath, dataPath, kind, today);
}

ReportOutcome buildReport(const std::filesystem::path& dataPath,
                          const std::filesystem::path& templateFolder, ReportKind kind,
                          domain::DayCount today)
{
    ReportOutcome outcome;
    std::string templ;
    // The template is read first, so when it is missing the database is neither created nor
    // rebuilt.
    if (const int err = readText(templatePath(templateFolder, kind), templ); err != 0) {
        outcome.error = reportErrorMessage(err);
        return outcome;
    }
    const ReportDatabase db(dataPath);
    DbResult r;
    std::map<std::string, std::string> values;
    if (kind == ReportKind::Pena) {
        PenaData data;
        r = db.readPena(data);
        values = penaReportValues(data, today);
    } else {
        StatisticsData data;
        r = db.readStatistics(data);
        values = statisticsReportValues(data, today);
    }
    // Set before the error check, so the caller learns of a rebuilt database even when the read
    // then failed.
    outcome.rebuilt = r.rebuilt;
    // Values built from a failed read are dropped here. The user sees just the error number; the
    // SQLite code and detail in `r` go no further.
    if (!r.ok()) {
        outcome.error = reportErrorMessage(
            r.status == DbStatus::PermissionDenied ? kPermissionDenied : kFileAccess);
        return outcome;
    }
    outcome.html = fillTemplate(templ, values);
    return outcome;
}

session::Message reportErrorMessage(int errorNumber)
{
    return {"Error " + std::to_string(errorNumber) +
                ". No es posible mostrar el informe. Si el error persiste, reinstalar el programa "
                "puede ser la solución.",
            "Error", session::Icon::Information};
}

session::Message pdfSavedMessage(const std::string& path)
{
    return {"El informe se ha guardado en " + path + ".", "Informe guardado",
            session::Icon::Information};
}

session::Message pdfNotSavedMessage(const std::string& path)
{
    return {"No se ha podido escribir el archivo " + path +
                ". El informe no se ha guardado: elija otra carpeta o compruebe sus permisos.",
            "Informe no guardado", session::Icon::Warning};
}

} // namespace kalibet::reports
