#pragma once

#include "domain/calendar.h"
#include "reports/reportdatabase.h"
#include "session/messages.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kalibet::reports {

/// The two printable reports, by the index of their report button.
enum class ReportKind : std::uint8_t
{
    Statistics = 0, ///< the statistics selection and the numbers chosen from it
    Pena = 1,       ///< the peña shown in the manager, with its bets
};

/// The template of a report: <dataPath>/reports/estadisticas.html or pena.html.
std::filesystem::path templatePath(const std::filesystem::path& dataPath, ReportKind kind);

/// HTML text of a value: &, <, >, " and ' escaped.
std::string escapeHtml(std::string_view text);

/// HTML text of a value whose spaces line it up (a bet line, a draw's numbers line): as
/// escapeHtml, each space kept as a non-breaking space.
std::string escapeHtmlKeepSpaces(std::string_view text);

/// Replaces every {{KEY}} of the template by values[KEY] (already HTML); an unknown key becomes
/// empty text.
std::string fillTemplate(std::string_view templ, const std::map<std::string, std::string>& values);

/// The name of the bets of a peña from its report lines ("Peñanums"): "12 apuestas", or for a
/// multiple (one line of 5 or 7..11 numbers) "1 múltiple de 8 números (28 apuestas)".
std::string betCountTextOfLines(std::span<const std::string> lines);

/// The values of the peña report, HTML-escaped: NOMBRE, DIAS, CREACION, ULTIMO, GASTO, SORTEOS,
/// ACIERTOS, P3, P4, P5, P5C, P6, TOTAL_PREMIOS, NUM_APUESTAS, FILAS_APUESTAS (table rows),
/// FECHA_INFORME.
std::map<std::string, std::string> penaReportValues(const PenaData& data, domain::DayCount today);

/// The values of the statistics report: DESDE, HASTA, TOTAL, DIAS, FRASE, NUM_NUMEROS,
/// FILAS_NUMEROS (table rows), LISTA_NUMEROS, FECHA_INFORME.
std::map<std::string, std::string> statisticsReportValues(const StatisticsData& data,
                                                          domain::DayCount today);

/// A report ready to show, or the message that it cannot be.
struct ReportOutcome
{
    std::string html;
    /// "Error <n>. No es posible mostrar el informe. ..." when it cannot be shown.
    std::optional<session::Message> error;
    /// The database was damaged and rebuilt on the way (tell with rebuiltMessage()).
    bool rebuilt = false;
};

/// Reads the database of `dataPath` and fills the report's template, from the reports/ folder of
/// `templateFolder` (the program's folder, where the templates are shipped).
ReportOutcome buildReport(const std::filesystem::path& dataPath,
                          const std::filesystem::path& templateFolder, ReportKind kind,
                          domain::DayCount today);
/// The template at `templateFile` filled with `values` (fillTemplate), or the "Error <n>..."
/// message when it cannot be read.
ReportOutcome reportFromTemplate(const std::filesystem::path& templateFile,
                                 const std::map<std::string, std::string>& values);
/// The same with the templates beside the database.
ReportOutcome buildReport(const std::filesystem::path& dataPath, ReportKind kind,
                          domain::DayCount today);

/// "Error <n>. No es posible mostrar el informe. Si el error persiste, reinstalar el programa
/// puede ser la solución." ("Error", information icon).
session::Message reportErrorMessage(int errorNumber);

/// "El informe se ha guardado en <path>." ("Informe guardado", information icon).
session::Message pdfSavedMessage(const std::string& path);

/// The report could not be written to `path` ("Informe no guardado", warning icon).
session::Message pdfNotSavedMessage(const std::string& path);

} // namespace kalibet::reports
