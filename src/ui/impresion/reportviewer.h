#pragma once

#include "domain/calendar.h"
#include "reports/reportdocument.h"
#include "session/datafolder.h"

#include <QString>

#include <filesystem>

class QPrinter;
class QWidget;

namespace kalibet::ui {

class Dialogs;

/// Shows a report: fills its template from Kalibet.db and puts it in a print preview, from
/// where the user prints it or saves it as a PDF. When it cannot be shown, the "Error <n>. No
/// es posible mostrar el informe..." message. A damaged database rebuilt on the way is told.
/// False when nothing was shown.
/// The database is read from the data folder, the template from the program's folder.
/// `title` names the document in the preview and in the name its PDF export offers.
bool showReport(QWidget* parent, Dialogs& dialogs, const session::DataFolders& folders,
                reports::ReportKind kind, domain::DayCount today, const QString& title = {});

/// Writes a report to the PDF file `path` (through a partial file renamed over it once whole)
/// and says it was saved, or why not. False when nothing was saved.
bool saveReportPdf(QWidget* parent, Dialogs& dialogs, const session::DataFolders& folders,
                   reports::ReportKind kind, domain::DayCount today, const QString& path);

/// Shows a report already filled (`html`) in a print preview named `title`.
void showReportHtml(QWidget* parent, Dialogs& dialogs, const QString& html, const QString& title);

/// Writes a report already filled to the PDF file `path`, as saveReportPdf does.
bool saveReportHtmlPdf(QWidget* parent, Dialogs& dialogs, const QString& html, const QString& path);

/// Tells the user what a write of the report database came to: the notice that a damaged file
/// was rebuilt, and a failure once, until a write succeeds again (the views keep working without
/// the report copy, so a read-only folder must not bring a message at every click).
class ReportDatabaseNotices
{
public:
    void tell(QWidget* parent, Dialogs& dialogs, const reports::DbResult& result);

private:
    bool m_failureTold = false;
};

/// Lays the report's HTML out on the printer's pages.
void printReport(const QString& html, QPrinter* printer);

} // namespace kalibet::ui
