#include "impresion/printjobpainter.h"
#include "printing/printjob.h"
#include "printing/ticketlayout.h"
#include "storage/penarecord.h"
#include "uitestmain.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace kalibet;

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

/// A job with one word on each of two pages, at the same place.
printing::PrintJob twoPagesWithAWord(double x, double y)
{
    printing::PrintJob job;
    job.setFont("DejaVu Sans", 14, true);
    job.text(x, y, "MARCA");
    job.newPage();
    job.text(x, y, "MARCA");
    return job;
}

/// Where the text of a page lies, in millimetres from the page's top-left corner.
QRectF textBoxMm(const QString& pdf, int page)
{
    QPdfDocument doc;
    if (doc.load(pdf) != QPdfDocument::Error::None) {
        return {};
    }
    const QRectF points = doc.getAllText(page).boundingRectangle();
    return {points.x() / kPointsPerMm, points.y() / kPointsPerMm, points.width() / kPointsPerMm,
            points.height() / kPointsPerMm};
}

} // namespace

class PrintJobPainterTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Positions are measured from the paper's edge, whatever margins the printer keeps.
    void positionsAreMillimetresFromThePageEdge_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<double>("margin");
        QTest::newRow("printer, no margins") << true << 0.0;
        QTest::newRow("printer, 20 mm margins") << true << 20.0;
        QTest::newRow("PDF writer, 25 mm margins") << false << 25.0;
    }

    void positionsAreMillimetresFromThePageEdge()
    {
        QFETCH(bool, printer);
        QFETCH(double, margin);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("marca.pdf"));
        const printing::PrintJob job = twoPagesWithAWord(30, 50);
        const QMarginsF margins(margin, margin, margin, margin);
        if (printer) {
            QPrinter device(QPrinter::HighResolution);
            device.setOutputFormat(QPrinter::PdfFormat);
            device.setOutputFileName(pdf);
            device.setPageSize(QPageSize(QPageSize::A4));
            device.setPageMargins(margins, QPageLayout::Millimeter);
            QVERIFY(ui::printJob(job, device));
        } else {
            QPdfWriter device(pdf);
            device.setPageSize(QPageSize(QPageSize::A4));
            device.setPageMargins(margins, QPageLayout::Millimeter);
            QVERIFY(ui::printJob(job, device));
        }
        for (int page = 0; page < 2; ++page) {
            const QRectF box = textBoxMm(pdf, page);
            QVERIFY2(std::abs(box.left() - 30) < 1.5, qPrintable(QString::number(box.left())));
            // The glyphs start a little under the line box's top.
            QVERIFY2(box.top() >= 49.5 && box.top() < 53, qPrintable(QString::number(box.top())));
        }
    }

    // An official slip measures from the corner of the printable area (the printer's margins),
    // as the adjustments X and Y are calibrated: box 1 lands at (X, Y) from that corner, in
    // either page mode; without margins (a PDF file) from the paper's corner.
    void officialSlipsMeasureFromThePrintableCorner_data()
    {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("fullPage");
        QTest::newRow("margins 6 x 4, standard page") << 6.0 << 4.0 << false;
        QTest::newRow("margins 6 x 4, full page") << 6.0 << 4.0 << true;
        QTest::newRow("margins 15 x 12, full page") << 15.0 << 12.0 << true;
        QTest::newRow("no margins") << 0.0 << 0.0 << true;
    }

    void officialSlipsMeasureFromThePrintableCorner()
    {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(bool, fullPage);
        storage::PenaRecord pena;
        pena.Nombre = "Uno";
        pena.Diasajugar = "Lunes";
        pena.NumApuestas = 1;
        pena.Apuestas[0] = {1, 2, 3, 4, 5, 6};
        const double x = 10;
        const double y = 20;
        const printing::PrintJob job =
            printing::layTickets(pena, {printing::PaperKind::Official, x, y, false});

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("oficial.pdf"));
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(pdf);
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setFullPage(fullPage);
        device.setPageMargins(QMarginsF(left, top, 7, 9), QPageLayout::Millimeter);
        QVERIFY(ui::printJob(job, device));

        QPdfDocument doc;
        QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
        const QString text = doc.getAllText(0).text();
        const int one = static_cast<int>(text.indexOf(QLatin1Char('X')));
        QVERIFY(one >= 0);
        const QRectF mark = doc.getSelectionAtIndex(0, one, 1).boundingRectangle();
        // Number 1 lies one row (5 mm) below box 1's row; the glyph sits a little inside its
        // line box.
        const double markX = mark.x() / kPointsPerMm;
        const double markY = mark.y() / kPointsPerMm;
        QVERIFY2(std::abs(markX - (left + x)) < 1.5, qPrintable(QString::number(markX)));
        QVERIFY2(markY >= top + y + 5 - 0.5 && markY < top + y + 5 + 3,
                 qPrintable(QString::number(markY)));
    }

    void thePrintableBottomIsMeasuredFromTheEdgeToo()
    {
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageMargins(QMarginsF(10, 12, 10, 15), QPageLayout::Millimeter);
        QCOMPARE(qRound(ui::printableBottomMm(device)), 297 - 15);
    }

    void aDeviceThatCannotBePaintedFails()
    {
        QTemporaryDir dir;
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(dir.filePath(QStringLiteral("no-existe/marca.pdf")));
        QVERIFY(!ui::printJob(twoPagesWithAWord(10, 10), device));
        const session::Message m = ui::printFailedMessage(device);
        QCOMPARE(QString::fromStdString(m.title), QStringLiteral("Error de impresión"));
        QVERIFY(QString::fromStdString(m.text).contains(device.outputFileName()));
        QVERIFY(m.icon == session::Icon::Error);
    }
};

KALIBET_UI_TEST_MAIN(PrintJobPainterTests)
#include "printjobpainter_tests.moc"
