#include "domain/clock.h"
#include "fakedialogs.h"
#include "impresion/imprimir.h"
#include "printing/printoffsets.h"
#include "session/session.h"
#include "storage/penafile.h"
#include "storage/settingsfile.h"
#include "tempdir.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

using namespace kalibet;
using printing::PaperKind;
using testing::FakeDialogs;
using testing::makeMultiplePena;
using testing::makeSimplePena;
using testing::TempDir;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 13);

/// `count` bets; bet b (1-based) is the six numbers from ((b - 1) mod 44) + 1 on.
std::vector<std::array<std::int16_t, 6>> runs(int count)
{
    std::vector<std::array<std::int16_t, 6>> bets;
    for (int b = 1; b <= count; ++b) {
        const auto k = static_cast<std::int16_t>((b - 1) % 44 + 1);
        bets.push_back({k, static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(k + 2),
                        static_cast<std::int16_t>(k + 3), static_cast<std::int16_t>(k + 4),
                        static_cast<std::int16_t>(k + 5)});
    }
    return bets;
}

/// A data folder with peñas and knums.ini, the session over it, and the printing window.
struct PrintFixture
{
    explicit PrintFixture(const std::vector<storage::PenaRecord>& penas, float offsetX = 0,
                          float offsetY = 0)
        : clock(kToday)
    {
        dir.write("kaliapu.dat", storage::encodePenas(penas));
        storage::SettingsRecord settings;
        settings.printOffset1 = offsetX;
        settings.printOffset2 = offsetY;
        settings.pricePerBet = 1.25F;
        settings.statsMonths = 36;
        settings.webAddress = "www.kalibet.example";
        dir.write("knums.ini", storage::encodeSettings(settings));
        session = std::make_unique<session::Session>(dir.path(), clock);
        session->openDataFiles();
        session->loadSettings();
    }

    ui::Imprimir& open(int penaNumber)
    {
        window = std::make_unique<ui::Imprimir>(*session, penaNumber, dialogs);
        window->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        return *window;
    }

    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }

    storage::SettingsRecord storedSettings() const
    {
        return storage::decodeSettings(dir.read("knums.ini"));
    }

    TempDir dir;
    domain::FixedClock clock;
    FakeDialogs dialogs;
    std::unique_ptr<session::Session> session;
    std::unique_ptr<ui::Imprimir> window;
};

storage::PenaRecord reduced205()
{
    storage::PenaRecord p = makeSimplePena("Reducida", runs(205), "Todos", kToday);
    p.RedNumeros = 20;
    p.RedGarantia = 4;
    return p;
}

/// Every "X" of a PDF page with its bounding box, in millimetres from the page's top-left.
QList<QRectF> marksOf(QPdfDocument& pdf, int page)
{
    QList<QRectF> marks;
    const QString text = pdf.getAllText(page).text();
    constexpr qreal kMmPerPoint = 25.4 / 72;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('X')) {
            const QRectF r = pdf.getSelectionAtIndex(page, i, 1).boundingRectangle();
            marks << QRectF(r.x() * kMmPerPoint, r.y() * kMmPerPoint, r.width() * kMmPerPoint,
                            r.height() * kMmPerPoint);
        }
    }
    return marks;
}

/// True when a mark's box holds the point (x, y) in millimetres, or comes within 1.5 mm of it:
/// the job places the top-left of the mark's line box there, the glyph sits a little inside.
bool markNear(const QList<QRectF>& marks, qreal x, qreal y)
{
    for (const QRectF& m : marks) {
        if (std::abs(m.left() - x) < 1.5 && std::abs(m.top() - y) < 1.5) {
            return true;
        }
    }
    return false;
}

/// With KALIBET_SCREENSHOTS set to a folder, saves a picture there for a person to look at.
void keepScreenshot(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QVERIFY(image.save(QDir(folder).filePath(name)));
    }
}

float f32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    float v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

/// Dialogs whose print preview is Qt's own preview widget: it draws the pages in its preview
/// pass, then "prints" them into a PDF file as its print button does.
class PreviewWidgetDialogs final : public ui::Dialogs
{
public:
    void message(QWidget* parent, const session::Message& m) override { fake.message(parent, m); }
    bool question(QWidget* parent, const session::Message& m) override
    {
        return fake.question(parent, m);
    }
    QString openFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& start) override
    {
        return fake.openFileName(parent, title, filter, start);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& filter,
                         const QString& start) override
    {
        return fake.saveFileName(parent, title, filter, start);
    }
    bool printDialog(QWidget* parent, QPrinter& printer) override
    {
        return fake.printDialog(parent, printer);
    }
    void printPreview(QWidget*, QPrinter& printer,
                      const std::function<void(QPrinter*)>& paint) override
    {
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, paint);
        preview.updatePreview();
        previewPages = preview.pageCount();
        messagesAfterPreview = fake.shown.size();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        preview.print();
    }
    void openLink(QWidget* parent, const QUrl& url) override { fake.openLink(parent, url); }

    FakeDialogs fake;
    QString printTo;
    int previewPages = 0;
    std::size_t messagesAfterPreview = 0;
};

} // namespace

class ImprimirTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithThePenaAndTheStoredAdjustments()
    {
        PrintFixture f(
            {makeSimplePena("Los de casa", runs(17), "Sábado", kToday),
             makeMultiplePena("Once", 506, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Todos", kToday)},
            12.5F, 3);
        ui::Imprimir& w = f.open(1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Imprimir boletos"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label10"))->text(),
                 QStringLiteral("Los de casa"));
        const QStringList captions = {
            QStringLiteral("-Total apuestas:"),
            QStringLiteral("-Nº de boletos oficiales que necesita:"),
            QStringLiteral("-Asegúrese que el papel sea para jugar los:")};
        const QStringList values = {QStringLiteral("17"), QStringLiteral("3"),
                                    QStringLiteral("Sábado")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i))->text(), captions[i]);
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label2_%1").arg(i))->text(), values[i]);
        }
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->text(),
                 QStringLiteral("12,5"));
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->text(), QStringLiteral("3"));
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("Label4"))
                    ->text()
                    .startsWith(QStringLiteral("Inserte el papel oficial en la impresora")));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Command1"))->text(),
                 QStringLiteral("Imprimir en papel oficial"));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("Command2"))->text(),
                 QStringLiteral("Imprimir en papel normal"));
        QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked());

        // A multiple bet counts as one bet on one ticket.
        ui::Imprimir& m = f.open(2);
        QCOMPARE(m.label2[0]->text(), QStringLiteral("1"));
        QCOMPARE(m.label2[1]->text(), QStringLiteral("1"));
        QCOMPARE(m.label2[2]->text(), QStringLiteral("Todos"));

        // A record that is not in the file prints nothing.
        ui::Imprimir& none = f.open(3);
        QVERIFY(!none.pena().has_value());
        for (QPushButton* b : {none.command1, none.command2, none.command3, none.command4}) {
            QVERIFY(!b->isEnabled());
        }
    }

    // Typed adjustments go to knums.ini at every change, with a comma or a point; the other
    // settings stay.
    void adjustmentsAreStoredAsTyped()
    {
        PrintFixture f({makeSimplePena("Uno", runs(1), "Lunes", kToday)});
        ui::Imprimir& w = f.open(1);
        w.text1[0]->clear();
        QTest::keyClicks(w.text1[0], QStringLiteral("12,5"));
        QCOMPARE(w.text1[0]->text(), QStringLiteral("12,5"));
        w.text1[1]->clear();
        QTest::keyClicks(w.text1[1], QStringLiteral("7.25"));
        QCOMPARE(w.text1[1]->text(), QStringLiteral("7.25"));

        QCOMPARE(f.session->settings.printOffset1, 12.5F);
        QCOMPARE(f.session->settings.printOffset2, 7.25F);
        const auto bytes = f.dir.read("knums.ini");
        QCOMPARE(f32At(bytes, 2), 12.5F);
        QCOMPARE(f32At(bytes, 6), 7.25F);
        const storage::SettingsRecord stored = f.storedSettings();
        QCOMPARE(stored.pricePerBet, 1.25F);
        QCOMPARE(stored.statsMonths, std::int16_t{36});
        QVERIFY(f.dialogs.shown.empty());

        // The next window shows them.
        ui::Imprimir& again = f.open(1);
        QCOMPARE(again.text1[0]->text(), QStringLiteral("12,5"));
        QCOMPARE(again.text1[1]->text(), QStringLiteral("7,25"));
    }

    // Letters, a second separator or a value that would put a mark off the paper put both
    // stored values back; nothing changes in knums.ini.
    void refusedAdjustmentsShowTheStoredValuesAgain()
    {
        struct Case
        {
            int box;
            QString typed;
            QString shownX;
            QString shownY;
            float x;
            float y;
        };
        // Stored (10, 20). A4 holds X up to 60.9 and Y from 7 (the peña's line above the grid)
        // up to about 237.
        const QList<Case> cases = {
            {0, QStringLiteral("a"), QStringLiteral("10"), QStringLiteral("20"), 10, 20},
            {0, QStringLiteral("1a"), QStringLiteral("1"), QStringLiteral("20"), 1, 20},
            {0, QStringLiteral("99"), QStringLiteral("9"), QStringLiteral("20"), 9, 20},
            {0, QStringLiteral("60,95"), QStringLiteral("60,9"), QStringLiteral("20"), 60.9F, 20},
            {1, QStringLiteral("300"), QStringLiteral("10"), QStringLiteral("30"), 10, 30},
            {1, QStringLiteral("1,2,"), QStringLiteral("10"), QStringLiteral("20"), 10, 20},
            {1, QStringLiteral("7,5,"), QStringLiteral("10"), QStringLiteral("7,5"), 10, 7.5F},
            {1, QStringLiteral("-"), QStringLiteral("10"), QStringLiteral("20"), 10, 20},
        };
        for (const Case& c : cases) {
            PrintFixture f({makeSimplePena("Uno", runs(1), "Lunes", kToday)}, 10, 20);
            ui::Imprimir& w = f.open(1);
            const auto box = static_cast<std::size_t>(c.box);
            w.text1[box]->clear();
            QTest::keyClicks(w.text1[box], c.typed);
            QCOMPARE(w.text1[0]->text(), c.shownX);
            QCOMPARE(w.text1[1]->text(), c.shownY);
            QCOMPARE(f.storedSettings().printOffset1, c.x);
            QCOMPARE(f.storedSettings().printOffset2, c.y);
        }
    }

    // An emptied box keeps the last valid value; leaving it says so and shows that value again.
    void leavingAnEmptyBox()
    {
        PrintFixture f({makeSimplePena("Uno", runs(1), "Lunes", kToday)}, 10, 20);
        ui::Imprimir& w = f.open(1);
        w.text1[1]->setFocus();
        w.text1[1]->selectAll();
        QTest::keyClick(w.text1[1], Qt::Key_Delete);
        QCOMPARE(w.text1[1]->text(), QString());
        QCOMPARE(f.storedSettings().printOffset2, 20.0F);
        QVERIFY(f.dialogs.shown.empty());

        Q_EMIT w.text1[1]->editingFinished();
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("EHEHEHH")});
        QCOMPARE(f.dialogs.shown.front(), printing::blankOffsetMessage());
        QCOMPARE(w.text1[1]->text(), QStringLiteral("20"));
        QCOMPARE(f.storedSettings().printOffset2, 20.0F);

        // Leaving a filled box says nothing.
        Q_EMIT w.text1[0]->editingFinished();
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
    }

    // A reduced system of 205 bets through the printer dialog (a printer with margins of 15 mm
    // left and 12 mm top, printing into a PDF file) and the real printer adapter: 26 official
    // slips, or 13 plain sheets, with every mark where it belongs. Official slips measure from
    // the printable area's corner, plain paper from the paper's edge.
    void printsA205BetPenaToPdf()
    {
        PrintFixture f({reduced205()}, 10, 20);
        ui::Imprimir& w = f.open(1);
        QCOMPARE(w.label2[1]->text(), QStringLiteral("26"));

        f.dialogs.printToPdf = f.path("oficial.pdf");
        QTest::mouseClick(w.command1, Qt::LeftButton);
        QCOMPARE(f.dialogs.printDialogs, 1);
        QVERIFY(f.dialogs.shown.empty());
        QPdfDocument official;
        QCOMPARE(official.load(f.path("oficial.pdf")), QPdfDocument::Error::None);
        QCOMPARE(official.pageCount(), 26);
        QCOMPARE(official.pagePointSize(0).toSize(), QSize(595, 842));
        const double left = 15;
        const double top = 12;
        const QList<QRectF> first = marksOf(official, 0);
        QCOMPARE(first.size(), 48);
        QVERIFY(markNear(first, left + 10, top + 25));                    // 1 of bet 1
        QVERIFY(markNear(first, left + 10 + 130.9, top + 20 + 40));       // 8 of bet 8
        QVERIFY(markNear(first, left + 10 + 130.9 + 3.8, top + 20 + 15)); // 13 of bet 8
        QVERIFY(!markNear(first, 10, 25));
        const QList<QRectF> last = marksOf(official, 25);
        QCOMPARE(last.size(), 30);                               // bets 201..205
        QVERIFY(markNear(last, left + 10 + 7.6, top + 20 + 25)); // 25, first of bet 201
        QVERIFY(official.getAllText(25).text().contains(QStringLiteral("(26/26)")));
        // The peña's line, 7 mm above the grid, is on the paper.
        QVERIFY(official.getAllText(0).text().contains(QStringLiteral("PEÑA Reducida (1/26)")));

        f.dialogs.printToPdf = f.path("normal.pdf");
        QVERIFY(w.printPlain());
        QPdfDocument plain;
        QCOMPARE(plain.load(f.path("normal.pdf")), QPdfDocument::Error::None);
        QCOMPARE(plain.pageCount(), 13);
        const QList<QRectF> sheet = marksOf(plain, 0);
        QCOMPARE(sheet.size(), 96);
        QVERIFY(markNear(sheet, 25.8, 45 + 5));        // 1 of participation 1
        QVERIFY(markNear(sheet, 25.8, 104 + 45 + 45)); // 9, first of bet 9 (participation 2)
        QCOMPARE(marksOf(plain, 12).size(), 78);
        QVERIFY(plain.getAllText(0).text().contains(QStringLiteral("TODOS")));
    }

    // Check1 adds one mark to every ticket.
    void extraBoxAddsAMarkToEveryTicket()
    {
        PrintFixture f({makeSimplePena("Uno", runs(17), "Lunes", kToday)});
        ui::Imprimir& w = f.open(1);
        const auto marks = [&w] {
            int n = 0;
            const printing::PrintJob job = w.job(PaperKind::Official);
            for (const printing::PrintOp& o : job.operations()) {
                const auto* t = std::get_if<printing::op::Text>(&o);
                n += t != nullptr && t->text == "X" ? 1 : 0;
            }
            return n;
        };
        QCOMPARE(marks(), 17 * 6);
        QTest::mouseClick(w.check1, Qt::LeftButton);
        QVERIFY(w.check1->isChecked());
        QCOMPARE(marks(), 17 * 6 + 3);
    }

    void failedPrintsAreNeverReportedAsDone()
    {
        PrintFixture f({makeSimplePena("Uno", runs(3), "Lunes", kToday)}, 10, 20);
        ui::Imprimir& w = f.open(1);

        // Cancelled printer dialog.
        QVERIFY(!w.printOfficial());
        QCOMPARE(f.dialogs.shown.back(), printing::printCancelledMessage());

        // No printer chosen (a machine without printers).
        f.dialogs.acceptWithoutPrinter = true;
        QVERIFY(!w.printPlain());
        QCOMPARE(f.dialogs.shown.back(), printing::noPrinterMessage());

        // A PDF in a folder that does not exist.
        const QString nowhere = f.path("no-existe/boletos.pdf");
        f.dialogs.printToPdf = nowhere;
        QVERIFY(!w.printOfficial());
        QCOMPARE(f.dialogs.shown.back(), printing::pdfFailedMessage(nowhere.toStdString()));
        QVERIFY(!QFile::exists(nowhere));
        QCOMPARE(f.dialogs.shown.size(), std::size_t{3});
    }

    // Adjustments stored by hand that would put marks off the paper: the official print is
    // refused, the plain one (which ignores them) goes ahead.
    void adjustmentsOffThePaperAreRefusedAtPrintTime()
    {
        PrintFixture f({makeSimplePena("Uno", runs(3), "Lunes", kToday)}, -5, 20);
        ui::Imprimir& w = f.open(1);
        f.dialogs.printToPdf = f.path("fuera.pdf");
        QVERIFY(!w.printOfficial());
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QCOMPARE(f.dialogs.shown.back().text.rfind("Los boletos no caben en el papel elegido", 0),
                 std::size_t{0});
        QVERIFY(!QFile::exists(f.path("fuera.pdf")));
        QVERIFY(w.printPlain());
        QVERIFY(QFile::exists(f.path("fuera.pdf")));
    }

    void savesAsPdf()
    {
        PrintFixture f({reduced205()}, 10, 20);
        ui::Imprimir& w = f.open(1);
        // Cancelled file chooser: nothing written, nothing said.
        QVERIFY(!w.saveAsPdf());
        QVERIFY(f.dialogs.shown.empty());

        f.dialogs.saveFiles = {f.path("boletos")};
        w.option1[1]->setChecked(true);
        QTest::mouseClick(w.command4, Qt::LeftButton);
        QVERIFY(f.dialogs.shown.empty());
        QPdfDocument pdf;
        QCOMPARE(pdf.load(f.path("boletos.pdf")), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 13);
        QVERIFY(!QFile::exists(f.path("boletos.pdf.part")));

        // Into a folder that does not exist.
        const QString nowhere = f.path("no-existe/boletos.pdf");
        f.dialogs.saveFiles = {nowhere};
        QVERIFY(!w.saveAsPdf());
        QCOMPARE(f.dialogs.shown.back().title, std::string("Imprimir boletos"));
        QVERIFY(!QFile::exists(nowhere));

        // Over something that cannot be replaced by a file: the old one stays, no leftovers.
        QVERIFY(QDir(f.path("")).mkdir(QStringLiteral("carpeta.pdf")));
        f.dialogs.saveFiles = {f.path("carpeta.pdf")};
        QVERIFY(!w.saveAsPdf());
        QCOMPARE(f.dialogs.shown.back(),
                 printing::pdfFailedMessage(f.path("carpeta.pdf").toStdString()));
        QVERIFY(QFileInfo(f.path("carpeta.pdf")).isDir());
        QVERIFY(!QFile::exists(f.path("carpeta.pdf.part")));
    }

    // A PDF file has no margins: box 1 of an official slip lies at (X, Y) from the paper's
    // corner.
    void officialSlipsSavedAsPdfStartAtThePapersCorner()
    {
        PrintFixture f({makeSimplePena("Uno", runs(1), "Lunes", kToday)}, 10, 20);
        ui::Imprimir& w = f.open(1);
        f.dialogs.saveFiles = {f.path("oficial.pdf")};
        QVERIFY(w.saveAsPdf());
        QPdfDocument pdf;
        QCOMPARE(pdf.load(f.path("oficial.pdf")), QPdfDocument::Error::None);
        const QList<QRectF> marks = marksOf(pdf, 0);
        QCOMPARE(marks.size(), 6);
        QVERIFY(markNear(marks, 10, 25));      // 1
        QVERIFY(markNear(marks, 10, 20 + 30)); // 6
    }

    // A peña deleted or changed since the window opened is never printed; one whose prize
    // counters alone changed (the scrutiny) is.
    void printsOnlyThePenaItOpenedFor_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("prints");
        const char* buttons[] = {"oficial", "normal", "vista previa", "PDF"};
        for (int b = 0; b < 4; ++b) {
            QTest::addRow("peña 1 deleted, %s", buttons[b]) << 0 << b << false;
            QTest::addRow("bet changed, %s", buttons[b]) << 1 << b << false;
            QTest::addRow("renamed, %s", buttons[b]) << 2 << b << false;
            QTest::addRow("the last one deleted, %s", buttons[b]) << 3 << b << false;
            QTest::addRow("prizes counted, %s", buttons[b]) << 4 << b << true;
        }
    }

    void printsOnlyThePenaItOpenedFor()
    {
        QFETCH(int, change);
        QFETCH(int, button);
        QFETCH(bool, prints);
        const std::vector<storage::PenaRecord> penas = {
            makeSimplePena("Uno", runs(3), "Lunes", kToday),
            makeSimplePena("Dos", runs(9), "Martes", kToday)};
        PrintFixture f(penas, 10, 20);
        ui::Imprimir& w = f.open(2);
        QCOMPARE(w.label10->text(), QStringLiteral("Dos"));

        std::vector<storage::PenaRecord> now = penas;
        switch (change) {
        case 0:
            now.erase(now.begin()); // "Dos" becomes record 1; record 2 is gone
            now.push_back(makeSimplePena("Tres", runs(2), "Lunes", kToday)); // and "Tres" is 2
            break;
        case 1:
            now[1].Apuestas[4][0] = 49;
            break;
        case 2:
            now[1].Nombre = "Otro";
            break;
        case 3:
            now.pop_back();
            break;
        default:
            now[1].Premios[3] = 2;
            now[1].Dia2 = kToday;
            break;
        }
        QVERIFY(f.session->penas().rewriteAll(now).ok());

        const QString pdf = f.path("boletos.pdf");
        f.dialogs.printToPdf = pdf;
        f.dialogs.previewToPdf = pdf;
        f.dialogs.saveFiles = {pdf};
        QPushButton* buttons[] = {w.command1, w.command2, w.command3, w.command4};
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        QCOMPARE(QFile::exists(pdf), prints);
        if (prints) {
            QVERIFY(f.dialogs.shown.empty());
            QPdfDocument doc;
            QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
            QVERIFY(doc.getAllText(0).text().contains(QStringLiteral("PEÑA Dos")));
        } else {
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QCOMPARE(f.dialogs.shown[0].title, std::string("Imprimir boletos"));
            QVERIFY(QString::fromStdString(f.dialogs.shown[0].text)
                        .contains(QStringLiteral("modificado o eliminado")));
            QCOMPARE(f.dialogs.printDialogs + f.dialogs.previews, 0);
            QVERIFY(!w.isVisible());
        }
    }

    // The print button of the preview goes through the checks of the window's own buttons and
    // tells what went wrong.
    void printingFromThePreviewIsCheckedAndReported()
    {
        // Adjustments written by hand that put the slip off A4.
        {
            PrintFixture f({makeSimplePena("Uno", runs(3), "Lunes", kToday)}, 100, 20);
            ui::Imprimir& w = f.open(1);
            f.dialogs.previewToPdf = f.path("vista.pdf");
            QTest::mouseClick(w.command3, Qt::LeftButton);
            QCOMPARE(f.dialogs.previews, 1);
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QCOMPARE(f.dialogs.shown[0].text.rfind("Los boletos no caben en el papel elegido", 0),
                     std::size_t{0});
            QVERIFY(!QFile::exists(f.path("vista.pdf")));
        }
        // A device that refuses the job (a PDF in a folder that does not exist).
        {
            PrintFixture f({makeSimplePena("Uno", runs(3), "Lunes", kToday)}, 10, 20);
            ui::Imprimir& w = f.open(1);
            const QString nowhere = f.path("no-existe/vista.pdf");
            f.dialogs.previewToPdf = nowhere;
            QTest::mouseClick(w.command3, Qt::LeftButton);
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QCOMPARE(f.dialogs.shown[0], printing::pdfFailedMessage(nowhere.toStdString()));
        }
    }

    // Through Qt's own preview: its preview pass draws the slips without a word, even ones
    // that will not fit; its print button is checked and a failure reported.
    void theRealPreviewDrawsQuietlyAndChecksItsPrint()
    {
        struct Case
        {
            float x;
            bool prints;
        };
        for (const Case c : {Case{10, true}, Case{100, false}}) {
            PrintFixture f({makeSimplePena("Uno", runs(11), "Lunes", kToday)}, c.x, 20);
            PreviewWidgetDialogs dialogs;
            dialogs.printTo = f.path("vista.pdf");
            ui::Imprimir w(*f.session, 1, dialogs);
            w.setAttribute(Qt::WA_DeleteOnClose, false);
            QTest::mouseClick(w.command3, Qt::LeftButton);
            QCOMPARE(dialogs.previewPages, 2);
            QCOMPARE(dialogs.messagesAfterPreview, std::size_t{0});
            QCOMPARE(QFile::exists(dialogs.printTo), c.prints);
            QCOMPARE(dialogs.fake.shown.size(), std::size_t{c.prints ? 0U : 1U});
            if (!c.prints) {
                QCOMPARE(
                    dialogs.fake.shown[0].text.rfind("Los boletos no caben en el papel elegido", 0),
                    std::size_t{0});
            }
        }
    }

    // The peña's line of an official slip stands 7 mm above box 1: a smaller Y would print it
    // above the paper. It is refused as typed and at print time.
    void aYThatPutsThePenaLineAboveThePaperIsRefused()
    {
        {
            PrintFixture f({makeSimplePena("Uno", runs(3), "Lunes", kToday)}, 10, 5);
            ui::Imprimir& w = f.open(1);
            f.dialogs.printToPdf = f.path("fuera.pdf");
            QVERIFY(!w.printOfficial());
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QVERIFY(QString::fromStdString(f.dialogs.shown[0].text)
                        .contains(QStringLiteral("fuera del papel")));
            QVERIFY(!QFile::exists(f.path("fuera.pdf")));
            f.dialogs.shown.clear();
            // Plain paper does not use the adjustments.
            QVERIFY(w.printPlain());
            QVERIFY(f.dialogs.shown.empty());
        }
        {
            PrintFixture f({makeSimplePena("Uno", runs(3), "Lunes", kToday)}, 10, 20);
            ui::Imprimir& w = f.open(1);
            w.text1[1]->setFocus();
            w.text1[1]->selectAll();
            QTest::keyClicks(w.text1[1], QStringLiteral("6,9"));
            QCOMPARE(w.text1[1]->text(), QStringLiteral("6,9")); // may still grow into a valid Y
            QCOMPARE(f.storedSettings().printOffset2, 20.0F);
            Q_EMIT w.text1[1]->editingFinished();
            QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
            QCOMPARE(f.dialogs.shown[0].title, std::string("Imprimir boletos"));
            QCOMPARE(w.text1[1]->text(), QStringLiteral("20"));
            QCOMPARE(f.storedSettings().printOffset2, 20.0F);
            // 7 is the smallest Y taken.
            w.text1[1]->selectAll();
            QTest::keyClicks(w.text1[1], QStringLiteral("7"));
            QCOMPARE(f.storedSettings().printOffset2, 7.0F);
        }
    }

    // The preview shows the paper chosen with Option1; both kinds, looked at by a person through
    // KALIBET_SCREENSHOTS.
    void previewShowsBothKinds()
    {
        PrintFixture f({makeSimplePena("Los de casa", runs(11), "Miércoles", kToday)}, 10, 20);
        ui::Imprimir& w = f.open(1);
        w.check1->setChecked(true);
        const struct
        {
            int option;
            const char* file;
            int pages;
        } kinds[] = {{0, "vista-oficial.pdf", 2}, {1, "vista-normal.pdf", 1}};
        for (const auto& k : kinds) {
            w.option1[static_cast<std::size_t>(k.option)]->setChecked(true);
            f.dialogs.previewToPdf = f.path(k.file);
            QTest::mouseClick(w.command3, Qt::LeftButton);
            QPdfDocument pdf;
            QCOMPARE(pdf.load(f.path(k.file)), QPdfDocument::Error::None);
            QCOMPARE(pdf.pageCount(), k.pages);
            keepScreenshot(pdf.render(0, QSize(794, 1123)),
                           QString::fromLatin1(k.file).replace(QStringLiteral(".pdf"),
                                                               QStringLiteral(".png")));
        }
        QCOMPARE(f.dialogs.previews, 2);
        keepScreenshot(w.grab().toImage(), QStringLiteral("imprimir.png"));
    }
};

KALIBET_UI_TEST_MAIN(ImprimirTests)
#include "imprimir_tests.moc"
