#pragma once

#include "domain/calendar.h"
#include "members/members.h"
#include "members/statement.h"
#include "reports/reportdocument.h"

#include <filesystem>
#include <map>
#include <string>

// "Estado de cuentas de socios": what each member of a peña paid, his part of its spend and
// prizes and his balance, printed from a template as the other reports are.
namespace kalibet::reports {

/// The template: <folder>/reports/socios.html.
std::filesystem::path membersTemplatePath(const std::filesystem::path& folder);

/// The values of the statement, HTML-escaped: NOMBRE (the peña), CREACION, FECHA_INFORME,
/// NUM_SOCIOS ("3 socios"), FILAS_SOCIOS (the rows of the table of all members), BLOQUES (one
/// block per member: his shares, days, payments, parts and balance, and the prizes waiting for
/// their amounts), SIN_SOCIOS (the draws the peña played with nobody in it, or empty).
std::map<std::string, std::string> membersReportValues(const std::string& penaName,
                                                       domain::DayCount created,
                                                       const members::PenaStatement& statement,
                                                       domain::DayCount today);

/// The statement filled from the template in the reports/ folder of `templateFolder`, or the
/// "Error <n>. No es posible mostrar el informe..." message when the template cannot be read.
ReportOutcome buildMembersReport(const std::filesystem::path& templateFolder,
                                 const std::map<std::string, std::string>& values);

} // namespace kalibet::reports
