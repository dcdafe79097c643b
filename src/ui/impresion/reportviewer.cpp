#include "impresion/reportviewer.h"

#include "widgets/dialogs.h"
#include "widgets/qtext.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextDocument>

#include <optional>

namespace kalibet::ui {

namespace {

void setUpPage(QPrinter& printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

/// The report filled from the report database, or nothing when it cannot be (the user has been
/// told why); a database rebuilt on the way is told too.
std::optional<QString> builtReport(QWidget* parent, Dialogs& dialogs,
                                   const session::DataFolders& folders, reports::ReportKind kind,
                                   domain::DayCount today)
{
    const reports::ReportOutcome outcome =
        reports::buildReport(folders.data, folders.program, kind, today);
    if (outcome.rebuilt) {
        dialogs.message(parent, reports::rebuiltMessage());
    }
    if (outcome.error) {
        dialogs.message(parent, *outcome.error);
        return std::nullopt;
    }
    return qs(outcome.html);
}

} // namespace

bool showReport(QWidget* parent, Dialogs& dialogs, const session::DataFolders& folders,
                reports::ReportKind kind, domain::DayCount today, const QString& title)
{
    const std::optional<QString> built = builtReport(parent, dialogs, folders, kind, today);
    if (!built) {
        return false;
    }
    showReportHtml(parent, dialogs, *built,
                   !title.isEmpty()                    ? title
                   : kind == reports::ReportKind::Pena ? QStringLiteral("Informe de la peña")
                                                       : QStringLiteral("Informe estadístico"));
    return true;
}

void showReportHtml(QWidget* parent, Dialogs& dialogs, const QString& html, const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer);
    printer.setDocName(title);
    dialogs.printPreview(parent, printer, [&html](QPrinter* p) { printReport(html, p); });
}

bool saveReportPdf(QWidget* parent, Dialogs& dialogs, const session::DataFolders& folders,
                   reports::ReportKind kind, domain::DayCount today, const QString& path)
{
    const std::optional<QString> built = builtReport(parent, dialogs, folders, kind, today);
    return built && saveReportHtmlPdf(parent, dialogs, *built, path);
}

bool saveReportHtmlPdf(QWidget* parent, Dialogs& dialogs, const QString& html, const QString& path)
{
    // Written beside the target and renamed over it once whole: an older file of that name is
    // never left half-overwritten.
    const QString partial = path + QStringLiteral(".part");
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpPage(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(partial);
        printReport(html, &printer);
    }
    std::error_code ec;
    const bool written = QFileInfo(partial).size() > 0;
    if (written) {
        std::filesystem::rename(std::filesystem::path(partial.toStdU16String()),
                                std::filesystem::path(path.toStdU16String()), ec);
    }
    if (!written || ec) {
        QFile::remove(partial);
        dialogs.message(parent, reports::pdfNotSavedMessage(utf8(path)));
        return false;
    }
    dialogs.message(parent, reports::pdfSavedMessage(utf8(path)));
    return true;
}

void ReportDatabaseNotices::tell(QWidget* parent, Dialogs& dialogs, const reports::DbResult& result)
{
    if (result.rebuilt) {
        dialogs.message(parent, reports::rebuiltMessage());
    }
    if (result.ok()) {
        m_failureTold = false;
        return;
    }
    if (!m_failureTold) {
        m_failureTold = true;
        dialogs.message(parent, reports::writeFailureMessage(result));
    }
}

void printReport(const QString& html, QPrinter* printer)
{
    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setHtml(html);
    // print() lays the text out on the printer's page and numbers the pages.
    doc.print(printer);
}

} // namespace kalibet::ui
