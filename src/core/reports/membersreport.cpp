/*
 * Turns the accounts of a peña's members into HTML fragments and fills the report template with
 * them. membersReportValues goes through the members once and builds two things side by side: a
 * row for the summary table and, through block, a detailed section. Names and notes are escaped on
 * their way into a cell, so the finished fragments are markup and must not be escaped a second
 * time. buildMembersReport takes such a map of values and hands it to reportFromTemplate with the
 * template's path.
 */
#include "reports/membersreport.h"

#include "domain/rules.h"
#include "money/eurotext.h"
#include "storage/penarecord.h"

#include <array>

namespace kalibet::reports {

namespace {

// Takes both Spanish forms because the plural can change more than one word ("sorteo jugado",
// "sorteos jugados"). Only 1 picks the first form: 0 gives "0 socios".
std::string countText(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

/// A figure's cell, right-aligned so that the cents line up.
std::string moneyCell(const std::string& text)
{
    return "<td class=\"m\" align=\"right\">" + escapeHtml(text) + "</td>";
}

// Escapes its text, so callers pass plain text; markup given to it would show up as characters on
// the page.
std::string cell(const std::string& text)
{
    return "<td>" + escapeHtml(text) + "</td>";
}

/// A date's cell: never broken over two lines.
std::string dateCell(const std::string& text)
{
    return "<td class=\"d\" nowrap>" + escapeHtml(text) + "</td>";
}

std::string block(const members::MemberStatement& s)
{
    const members::StatementTexts t = members::statementTexts(s);
    std::string b = "<h3>" + escapeHtml(s.member.name) + "</h3>\n";
    b += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">\n";
    // The third pair of cells depends on the leaving date: without one it shows the number of
    // draws, with one it shows that date. Label and value both test t.hasta and have to change
    // together.
    b += "<tr><td class=\"k\">Participaciones</td><td>" + t.participaciones +
         "</td><td class=\"k\">Socio desde</td><td>" + t.desde + "</td><td class=\"k\">" +
         (t.hasta.empty() ? std::string("Sorteos") : "Baja desde") + "</td><td>" +
         (t.hasta.empty() ? std::to_string(s.draws) : t.hasta) + "</td></tr>\n";
    // The note spans five columns, which with its label matches the six cells of the row above.
    if (!s.member.note.empty()) {
        b += "<tr><td class=\"k\">Nota</td><td colspan=\"5\">" + escapeHtml(s.member.note) +
             "</td></tr>\n";
    }
    b += "</table>\n";
    if (s.payments.empty()) {
        b += "<p>Sin pagos.</p>\n";
    } else {
        b += "<p class=\"t\">Pagos</p>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n"
             "<tr><th>Fecha</th><th>Importe</th><th>Concepto</th></tr>\n";
        for (const members::Payment& p : s.payments) {
            b += "<tr>" + dateCell(members::dateText(p.date)) +
                 moneyCell(money::eurosSpain(p.cents)) + cell(p.concepto) + "</tr>\n";
        }
        b += "</table>\n";
    }
    // The minus before the spend is added here, for display; the summary table prints t.gasto
    // without it. The balance cell is written out by hand because moneyCell would escape its bold
    // tags.
    b += "<table border=\"0\" cellspacing=\"0\" cellpadding=\"3\">\n"
         "<tr><td>Pagado</td>" +
         moneyCell(t.pagado) + "</tr>\n<tr><td>Su parte del gasto (" +
         countText(static_cast<std::size_t>(s.draws), "sorteo", "sorteos") + ")</td>" +
         moneyCell("-" + t.gasto) + "</tr>\n<tr><td>Su parte de los premios</td>" +
         moneyCell(t.premios) +
         "</tr>\n<tr><td class=\"k\">Balance</td><td class=\"m\" align=\"right\"><b>" +
         escapeHtml(t.balance) + "</b></td></tr>\n</table>\n";
    if (!t.pendientes.empty()) {
        b += "<p class=\"pend\">Balance " + escapeHtml(t.pendientes) +
             ": su parte se cuenta cuando lleguen sus importes.</p>\n";
    }
    return b;
}

} // namespace

std::filesystem::path membersTemplatePath(const std::filesystem::path& folder)
{
    return folder / "reports" / "socios.html";
}

std::map<std::string, std::string> membersReportValues(const std::string& penaName,
                                                       domain::DayCount created,
                                                       const members::PenaStatement& statement,
                                                       domain::DayCount today)
{
    std::map<std::string, std::string> v;
    const std::string name(domain::trimSpaces(penaName));
    v["NOMBRE"] = escapeHtml(name);
    // "Peña Bar", but "Peña del bar" and "PEÑA LUNES" as they are: the word never twice.
    v["PENA"] = escapeHtml(storage::penaHeading(name) == name ? name : "Peña " + name);
    // A day count of 0 is treated as no date and prints a dash.
    v["CREACION"] = created == 0 ? std::string("-") : domain::shortDateText(created);
    v["FECHA_INFORME"] = escapeHtml(domain::longDateText(today));
    v["NUM_SOCIOS"] = countText(statement.members.size(), "socio", "socios");
    // Eight headings: each member's row below must have eight cells, and the row for a peña
    // without members spans the same eight.
    std::string rows = "<tr><th>Socio</th><th>Part.</th><th>Desde</th><th>Hasta</th>"
                       "<th>Pagado</th><th>Gasto</th><th>Premios</th><th>Balance</th></tr>\n";
    std::string blocks;
    for (const members::MemberStatement& s : statement.members) {
        const members::StatementTexts t = members::statementTexts(s);
        rows += "<tr>" + cell(s.member.name) + "<td align=\"center\">" + t.participaciones +
                "</td>" + dateCell(t.desde) +
                dateCell(t.hasta.empty() ? std::string("-") : t.hasta) + moneyCell(t.pagado) +
                moneyCell(t.gasto) + moneyCell(t.premios) + "<td class=\"m\" align=\"right\"><b>" +
                escapeHtml(t.balance) + "</b></td></tr>\n";
        blocks += block(s);
    }
    if (statement.members.empty()) {
        rows += "<tr><td colspan=\"8\">La peña no tiene socios.</td></tr>\n";
    }
    v["FILAS_SOCIOS"] = rows;
    v["BLOQUES"] = blocks;
    // Draws played without members have nobody to share them, so their spend and prizes are told
    // apart in a footnote.
    if (statement.unsharedDraws > 0) {
        v["SIN_SOCIOS"] = "<p class=\"foot\">" +
                          countText(static_cast<std::size_t>(statement.unsharedDraws),
                                    "sorteo jugado", "sorteos jugados") +
                          " sin socios (gasto " +
                          escapeHtml(money::eurosSpain(statement.unsharedSpentCents)) +
                          ", premios " + escapeHtml(money::eurosSpain(statement.unsharedWonCents)) +
                          "): son de la peña y no se reparten.</p>\n";
    }
    return v;
}

ReportOutcome buildMembersReport(const std::filesystem::path& templateFolder,
                                 const std::map<std::string, std::string>& values)
{
    return reportFromTemplate(membersTemplatePath(templateFolder), values);
}

} // namespace kalibet::reports
