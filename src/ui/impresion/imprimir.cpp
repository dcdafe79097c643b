#include "impresion/imprimir.h"

#include "impresion/printjobpainter.h"
#include "printing/printoffsets.h"
#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/filechooser.h"
#include "widgets/qtext.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace kalibet::ui {

namespace {

void named(QWidget* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
}

/// The same peña, as far as a print shows it: its name, days, bets and creation date (the
/// scrutiny may change its prize counters meanwhile).
bool samePrint(const storage::PenaRecord& a, const storage::PenaRecord& b)
{
    return a.Nombre == b.Nombre && a.Diasajugar == b.Diasajugar && a.NumApuestas == b.NumApuestas &&
           a.Dia1 == b.Dia1 && printing::printedBets(a) == printing::printedBets(b);
}

} // namespace

Imprimir::Imprimir(session::Session& session, int penaNumber, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_session(session)
    , m_dialogs(dialogs)
    , m_penaNumber(penaNumber)
    , m_pena(session.penas().read(penaNumber))
{
    named(this, "Imprimir");
    setWindowTitle(qs(kCaption));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);

    label10 = new QLabel(this);
    named(label10, "Label10");
    QFont big = label10->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    label10->setFont(big);
    layout->addWidget(label10);

    auto* facts = new QGridLayout;
    const char* captions[] = {"-Total apuestas:", "-Nº de boletos oficiales que necesita:",
                              "-Asegúrese que el papel sea para jugar los:"};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        label1[k] = new QLabel(qs(captions[i]), this);
        label1[k]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label2[k] = new QLabel(this);
        label2[k]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        QFont bold = label2[k]->font();
        bold.setBold(true);
        label2[k]->setFont(bold);
        facts->addWidget(label1[k], i, 0);
        facts->addWidget(label2[k], i, 1);
    }
    facts->setColumnStretch(2, 1);
    layout->addLayout(facts);

    auto* margins = new QGroupBox(QStringLiteral("Corrección margen impresora:"), this);
    auto* marginRow = new QHBoxLayout(margins);
    const char* axes[] = {"X (mm):", "Y (mm):"};
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        text1[k] = new QLineEdit(margins);
        text1[k]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        text1[k]->setMaximumWidth(80);
        auto* axis = new QLabel(qs(axes[i]), margins);
        axis->setBuddy(text1[k]);
        marginRow->addWidget(axis);
        marginRow->addWidget(text1[k]);
        connect(text1[k], &QLineEdit::textEdited, this, [this, i] { offsetEdited(i); });
        connect(text1[k], &QLineEdit::editingFinished, this, [this, i] { offsetLeft(i); });
    }
    marginRow->addStretch();
    layout->addWidget(margins);

    check1 = new QCheckBox(QStringLiteral("-Jugar al"), this);
    named(check1, "Check1");
    check1->setToolTip(QStringLiteral("Marca también la casilla «Jugar al» de cada boleto"));
    layout->addWidget(check1);

    auto* buttons = new QHBoxLayout;
    command1 = new QPushButton(QStringLiteral("Imprimir en papel oficial"), this);
    named(command1, "Command1");
    command2 = new QPushButton(QStringLiteral("Imprimir en papel normal"), this);
    named(command2, "Command2");
    buttons->addWidget(command1);
    buttons->addWidget(command2);
    layout->addLayout(buttons);
    connect(command1, &QPushButton::clicked, this, &Imprimir::printOfficial);
    connect(command2, &QPushButton::clicked, this, &Imprimir::printPlain);

    auto* look = new QGroupBox(QStringLiteral("Ver o guardar antes de imprimir:"), this);
    auto* lookRow = new QHBoxLayout(look);
    option1[0] = new QRadioButton(QStringLiteral("Papel oficial"), look);
    option1[0]->setObjectName(QStringLiteral("Option1_0"));
    option1[1] = new QRadioButton(QStringLiteral("Papel normal"), look);
    option1[1]->setObjectName(QStringLiteral("Option1_1"));
    option1[0]->setChecked(true);
    command3 = new QPushButton(QStringLiteral("Vista previa"), look);
    named(command3, "Command3");
    command4 = new QPushButton(QStringLiteral("Guardar en PDF..."), look);
    named(command4, "Command4");
    lookRow->addWidget(option1[0]);
    lookRow->addWidget(option1[1]);
    lookRow->addStretch();
    lookRow->addWidget(command3);
    lookRow->addWidget(command4);
    layout->addWidget(look);
    connect(command3, &QPushButton::clicked, this, &Imprimir::preview);
    connect(command4, &QPushButton::clicked, this, &Imprimir::saveAsPdf);

    label4 = new QLabel(
        QStringLiteral(
            "Inserte el papel oficial en la impresora de la forma indicada en la imagen. Tenga en "
            "cuenta que tendrá que modificar los valores X e Y, según modelo de impresora. "
            "X=Distancia horizontal al centro de la casilla Nº 1 - margen X por defecto de la "
            "impresora. Y= Distancia vertical al centro de la casilla Nº1 - margen Y por defecto "
            "de tu impresora."),
        this);
    named(label4, "Label4");
    label4->setWordWrap(true);
    layout->addWidget(label4);

    if (m_pena) {
        const printing::TicketSummary summary = printing::ticketSummary(*m_pena);
        label10->setText(qs(summary.name));
        label2[0]->setText(qs(summary.totalBets));
        label2[1]->setText(qs(summary.ticketCount));
        label2[2]->setText(qs(summary.days));
    }
    const bool printable = m_pena && printing::ticketCount(*m_pena) > 0;
    for (QPushButton* b : {command1, command2, command3, command4}) {
        b->setEnabled(printable);
    }
    showStoredOffsets();
    setMinimumWidth(520);
}

printing::PaperKind Imprimir::previewPaper() const
{
    return option1[1]->isChecked() ? printing::PaperKind::Plain : printing::PaperKind::Official;
}

printing::TicketOptions Imprimir::options(printing::PaperKind paper) const
{
    return {paper, m_session.settings.printOffset1, m_session.settings.printOffset2,
            check1->isChecked()};
}

printing::PrintJob Imprimir::job(printing::PaperKind paper) const
{
    return m_pena ? printing::layTickets(*m_pena, options(paper)) : printing::PrintJob{};
}

void Imprimir::preparePrinter(QPrinter& printer) const
{
    // The painter puts the origin where each job measures from (the paper's edge, or the
    // printer's printable corner for official slips); the margins stay the printer's own.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF file has no unprintable edge.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }
    printer.setDocName(QStringLiteral("Boletos de la peña ") + label10->text());
}

bool Imprimir::penaUnchanged()
{
    const std::optional<storage::PenaRecord> now = m_session.penas().read(m_penaNumber);
    if (m_pena && now && samePrint(*m_pena, *now)) {
        return true;
    }
    m_dialogs.message(this, printing::penaChangedMessage());
    close();
    return false;
}

bool Imprimir::printOfficial()
{
    return print(printing::PaperKind::Official);
}

bool Imprimir::printPlain()
{
    return print(printing::PaperKind::Plain);
}

bool Imprimir::print(printing::PaperKind paper)
{
    if (!penaUnchanged()) {
        return false;
    }
    if (job(paper).empty()) {
        m_dialogs.message(this, printing::nothingToPrintMessage());
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!m_dialogs.printDialog(this, printer)) {
        m_dialogs.message(this, printing::printCancelledMessage());
        return false;
    }
    return output(paper, printer);
}

bool Imprimir::output(printing::PaperKind paper, QPrinter& printer)
{
    // Without any printer Qt falls back to a PDF file, which the printer dialog never names.
    const bool noDevice = printer.outputFormat() == QPrinter::NativeFormat
                              ? printer.printerName().isEmpty()
                              : printer.outputFileName().isEmpty();
    if (noDevice) {
        m_dialogs.message(this, printing::noPrinterMessage());
        return false;
    }
    const printing::TicketOptions how = options(paper);
    if (paper == printing::PaperKind::Official &&
        !(how.offsetY >= printing::kPenaLineAboveGridMm)) {
        m_dialogs.message(this, printing::penaLineOffThePaperMessage());
        return false;
    }
    const printing::PrintJob tickets = job(paper);
    const QSizeF room = roomMm(printer, tickets.origin());
    const printing::Point size{room.width(), room.height()};
    if (!printing::fitsPaper(*m_pena, how, size)) {
        m_dialogs.message(
            this, printing::paperTooSmallMessage(size, printing::paperNeeded(*m_pena, how)));
        return false;
    }
    if (!printJob(tickets, printer)) {
        m_dialogs.message(this, printer.outputFormat() == QPrinter::PdfFormat
                                    ? printing::pdfFailedMessage(utf8(printer.outputFileName()))
                                    : printing::printFailedMessage(utf8(printer.printerName())));
        return false;
    }
    return true;
}

void Imprimir::preview()
{
    if (!penaUnchanged()) {
        return;
    }
    const printing::PaperKind paper = previewPaper();
    const printing::PrintJob tickets = job(paper);
    if (tickets.empty()) {
        m_dialogs.message(this, printing::nothingToPrintMessage());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    m_dialogs.printPreview(this, printer, [this, paper, &tickets](QPrinter* target) {
        if (isPreviewPass(*target)) {
            printJob(tickets, *target);
        } else {
            // The preview's own print button: the same checks and reports as the buttons here.
            (void)output(paper, *target);
        }
    });
}

bool Imprimir::saveAsPdf()
{
    if (!penaUnchanged()) {
        return false;
    }
    if (job(previewPaper()).empty()) {
        m_dialogs.message(this, printing::nothingToPrintMessage());
        return false;
    }
    QString path = chooseFileToSave(
        m_dialogs, m_session.lastFolders(), this, filecommand::kTicketsPdf,
        QStringLiteral("Guardar los boletos en PDF"), QStringLiteral("Documentos PDF (*.pdf)"),
        QStringLiteral("Boletos de la peña %1.pdf").arg(qs(m_pena->Nombre).trimmed()));
    if (path.isEmpty()) {
        return false; // the user changed their mind
    }
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    // Written beside the target and renamed over it once whole: an older file of that name is
    // never left half-overwritten.
    const QString partial = path + QStringLiteral(".part");
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(partial);
    // A PDF file has no unprintable edge.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!output(previewPaper(), printer)) {
        QFile::remove(partial);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(fsPath(partial), fsPath(path), ec);
    if (ec) {
        QFile::remove(partial);
        m_dialogs.message(this, printing::pdfFailedMessage(utf8(path)));
        return false;
    }
    return true;
}

void Imprimir::showStoredOffsets()
{
    text1[0]->setText(qs(printing::offsetText(m_session.settings.printOffset1)));
    text1[1]->setText(qs(printing::offsetText(m_session.settings.printOffset2)));
}

void Imprimir::offsetEdited(int box)
{
    const printing::Point max = printing::maxOffsets(printing::kA4);
    const printing::Point min = printing::minOffsets();
    const auto k = static_cast<std::size_t>(box);
    const printing::OffsetInput input = printing::parseOffset(
        utf8(text1[k]->text()), box == 0 ? max.x : max.y, box == 0 ? min.x : min.y);
    float x = m_session.settings.printOffset1;
    float y = m_session.settings.printOffset2;
    if (input.status == printing::OffsetStatus::Valid) {
        (box == 0 ? x : y) = input.value;
    } else if (input.status == printing::OffsetStatus::Invalid) {
        showStoredOffsets();
    }
    const storage::IoResult stored =
        printing::storeOffsets(m_session.settingsFile(), m_session.settings, x, y);
    // Said once: the box changes at every key.
    if (!stored.ok() && !m_storeFailureShown) {
        m_storeFailureShown = true;
        m_dialogs.message(this, session::storageFailureMessage(
                                    stored, "guardar la corrección de márgenes en knums.ini"));
    }
}

void Imprimir::offsetLeft(int box)
{
    const auto k = static_cast<std::size_t>(box);
    const printing::Point max = printing::maxOffsets(printing::kA4);
    const printing::Point min = printing::minOffsets();
    const printing::OffsetStatus status =
        printing::parseOffset(utf8(text1[k]->text()), box == 0 ? max.x : max.y,
                              box == 0 ? min.x : min.y)
            .status;
    if (status != printing::OffsetStatus::Empty && status != printing::OffsetStatus::TooSmall) {
        return;
    }
    // The stored value goes back first, so the message's own focus change finds the box filled.
    showStoredOffsets();
    m_dialogs.message(this, status == printing::OffsetStatus::Empty
                                ? printing::blankOffsetMessage()
                                : printing::offsetTooSmallMessage());
}

} // namespace kalibet::ui
