// The members of a peña in the window: "Socios" in the manager's detail, its dialogs and
// refusals, the "Estado de cuentas de socios" and the members' CSV out and in, each through the
// clicks and keys a user gives.
//
// Over the real draws of 06/01 to 21/01/2025, made-up prize amounts for 06/01 to 19/01, at the
// default price of 0,50 euros a bet: "Bar" (2 bets every day from 06/01) plays 16 draws, spends
// 16,00 and wins 1.530,00, all on draws up to 19/01; 20/01 and 21/01 have no amounts and no prize
// of it waits for one. "Lunes" (1 bet on Mondays) spends 1,50 and wins 60.000,00.

#include "configuracion/configurar.h"
#include "domain/text1252.h"
#include "gestor/gestortab.h"
#include "gestor/memberdialogs.h"
#include "gestor/memberspanel.h"
#include "january2025.h"
#include "money/amountsfile.h"
#include "pdfreading.h"
#include "realdraws.h"
#include "shell/principal.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

using namespace kalibet;
using testing::UiFixture;
using namespace testing::january2025;

namespace {

/// The user replaces the text of a field with `text`, key by key.
void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            // A letter of a Spanish keyboard: a key event that carries its text.
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

/// The window on the draws, the amounts and the peñas "Bar" and "Lunes", on the manager's tab
/// with "Bar" selected.
struct Window
{
    explicit Window(bool withJan21 = true)
        : f(kToday)
    {
        std::vector<storage::DrawRecord> draws = drawsToJan21();
        if (!withJan21) {
            draws.pop_back();
        }
        f.writeDraws(draws);
        f.dir.write(money::PrizeAmountsFile::kFileName, money::writeAmountsCsv(madeUpAmounts()));
        f.writePenas(
            {testing::makeSimplePena("Bar", {{8, 31, 32, 36, 1, 2}, {6, 28, 30, 31, 40, 10}},
                                     "Todos", jan(6)),
             testing::makeSimplePena("Lunes", {{1, 10, 14, 16, 27, 48}}, "Lunes", jan(6))});
        w = &f.window();
        w->resize(1260, 840);
        w->show();
        started = w->startup();
        gestor = w->gestor();
        socios = gestor->socios;
        clickTab(w->tabs(), 2);
        clickRow(gestor->listView1, 0);
        socios->window()->activateWindow();
    }

    /// "Añadir socio", the fields typed (an empty `desde` leaves the day offered), "Aceptar".
    void addMember(const QString& name, const QString& shares, const QString& desde = {})
    {
        QTest::mouseClick(socios->anadir, Qt::LeftButton);
        ui::MemberDialog* d = socios->memberDialog();
        QVERIFY(d != nullptr && d->isVisible());
        type(d->nombre, name);
        type(d->participaciones, shares);
        if (!desde.isEmpty()) {
            type(d->desde, desde);
        }
        QTest::mouseClick(d->aceptar, Qt::LeftButton);
    }

    /// The cells of the members' list, row by row.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < socios->lista->topLevelItemCount(); ++r) {
            const QTreeWidgetItem* item = socios->lista->topLevelItem(r);
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(item->text(0), item->text(1), item->text(2), item->text(3));
        }
        return out;
    }

    QString lastMessage() const
    {
        return f.dialogs.shown.empty() ? QString()
                                       : QString::fromStdString(f.dialogs.shown.back().text);
    }

    UiFixture f;
    ui::Principal* w = nullptr;
    ui::GestorTab* gestor = nullptr;
    ui::MembersPanel* socios = nullptr;
    bool started = false;
};

/// Waits for a dialog closed by its "Aceptar" to be gone.
bool closed(QPointer<QDialog> dialog)
{
    return QTest::qWaitFor([&] { return dialog.isNull() || !dialog->isVisible(); }, 2000);
}

void copyTemplate(const UiFixture& f)
{
    std::filesystem::create_directories(f.dir / "reports");
    std::filesystem::copy_file(
        std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "reports" / "socios.html",
        f.dir / "reports" / "socios.html", std::filesystem::copy_options::overwrite_existing);
}

} // namespace

class MembersUiTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPenaWithoutMembersSaysSoAndOffersToAddOne()
    {
        Window win;
        QVERIFY(win.started);
        QVERIFY(win.socios->isVisibleTo(win.gestor));
        // The section never makes the detail wider than the figures above it make it.
        QWidget* detail = win.gestor->detailScroll->widget();
        const int width = detail->minimumSizeHint().width();
        win.socios->hide();
        QCOMPARE(detail->minimumSizeHint().width(), width);
        win.socios->show();
        QVERIFY(win.socios->sinSocios->isVisibleTo(win.socios));
        QCOMPARE(win.socios->sinSocios->text(), QStringLiteral("Esta peña no tiene socios."));
        QVERIFY(!win.socios->lista->isVisibleTo(win.socios));
        QVERIFY(win.socios->anadir->isEnabled());
        for (QWidget* w :
             {static_cast<QWidget*>(win.socios->editar), static_cast<QWidget*>(win.socios->baja),
              static_cast<QWidget*>(win.socios->pago),
              static_cast<QWidget*>(win.socios->verEstado)}) {
            QVERIFY(!w->isEnabled());
        }
        // The money of the peña is as it was without members.
        QCOMPARE(win.gestor->findChild<QLabel*>(QStringLiteral("labelBalance"))->text(),
                 euros("1.514,00"));
        // Nothing to export yet.
        QTest::mouseClick(win.socios->exportar, Qt::LeftButton);
        QCOMPARE(win.lastMessage(), QStringLiteral("No hay socios que exportar."));
        QVERIFY(win.f.dialogs.chooserStarts.isEmpty());
    }

    // Ana (2 shares) is the first member: she joins with the peña, on 06/01. Luis (1 share) is
    // added later: he joins today, 21/01, and takes part in that draw only. Ana alone: 15 draws
    // of 1,00 and the 1.530,00 of prizes. 21/01 costs 1,00 (2 bets): Ana's exact part is 0,666…
    // and Luis's 0,333…: whole cents 0,66 and 0,33, and the cent left goes to the larger
    // fraction, Ana's: 0,67 and 0,33. Ana pays 20,00: 20,00 - 15,67 + 1.530,00 = 1.534,33; Luis
    // -0,33. Luis leaving today takes 21/01 back from him: Ana 20,00 - 16,00 + 1.530,00.
    void twoMembersAPaymentTheirBalancesAndTheStatement()
    {
        Window win;
        QVERIFY(win.started);
        win.addMember(QStringLiteral("Ana"), QStringLiteral("2"));
        QVERIFY(win.f.dialogs.shown.empty());
        QTest::mouseClick(win.socios->anadir, Qt::LeftButton);
        QPointer<QDialog> luis = win.socios->memberDialog();
        QVERIFY(luis);
        // A member added later joins today.
        QCOMPARE(win.socios->memberDialog()->desde->text(), QStringLiteral("21/01/2025"));
        win.socios->memberDialog()->reject();
        win.addMember(QStringLiteral("Luis"), QStringLiteral("1"));
        QVERIFY(closed(win.socios->memberDialog()));
        QVERIFY(win.socios->lista->isVisibleTo(win.socios));
        QVERIFY(!win.socios->sinSocios->isVisibleTo(win.socios));

        clickRow(win.socios->lista, 0);
        QTest::mouseClick(win.socios->pago, Qt::LeftButton);
        ui::PaymentDialog* pago = win.socios->paymentDialog();
        QVERIFY(pago != nullptr && pago->isVisible());
        QCOMPARE(pago->socio->currentText(), QStringLiteral("Ana"));
        QCOMPARE(pago->fecha->text(), QStringLiteral("21/01/2025"));
        type(pago->fecha, QStringLiteral("10/01/2025"));
        type(pago->importe, QStringLiteral("20,00"));
        type(pago->concepto, QStringLiteral("Enero"));
        QPointer<QDialog> open = pago;
        QTest::mouseClick(pago->aceptar, Qt::LeftButton);
        QVERIFY(closed(open));
        QVERIFY2(win.f.dialogs.shown.empty(), qPrintable(win.lastMessage()));

        QCOMPARE(win.rows(), (QStringList{QStringLiteral("Ana|2|20,00 €|1.534,33 €"),
                                          QStringLiteral("Luis|1|0,00 €|-0,33 €")}));
        QVERIFY(!win.socios->pendientes->isVisibleTo(win.socios));
        // The parts add up to the peña's spend.
        const members::PenaStatement& s = win.socios->statement();
        QCOMPARE(s.members.at(0).spentCents + s.members.at(1).spentCents, std::int64_t{1600});
        QCOMPARE(s.members.at(0).wonCents + s.members.at(1).wonCents, std::int64_t{153000});

        // The statement in the preview, then in a PDF through the file chooser.
        copyTemplate(win.f);
        const QString preview = QString::fromStdString((win.f.dir / "vista.pdf").string());
        win.f.dialogs.previewToPdf = preview;
        QTest::mouseClick(win.socios->verEstado, Qt::LeftButton);
        QCOMPARE(win.f.dialogs.previews, 1);
        QVERIFY(testing::looksLikePdf(preview));
        const QString text = testing::pdfText(preview);
        for (const QString& part :
             {QStringLiteral("Estado de cuentas de socios"), QStringLiteral("Peña Bar"),
              QStringLiteral("Ana"), QStringLiteral("Luis"), QStringLiteral("10/01/2025"),
              QStringLiteral("Enero"), euros("20,00"), euros("15,67"), euros("1.530,00"),
              euros("1.534,33"), euros("-0,33"), QStringLiteral("Su parte del gasto (16 sorteos)"),
              QStringLiteral("Su parte del gasto (1 sorteo)"), QStringLiteral("Sin pagos.")}) {
            QVERIFY2(!testing::kPdfReadable || text.contains(part),
                     qPrintable(part + QStringLiteral(" in:\n") + text));
        }
        if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
            std::filesystem::copy_file(preview.toStdString(),
                                       folder.toStdString() + "/estado-socios.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
            QVERIFY(win.w->grab().save(folder + QStringLiteral("/socios-manager.png")));
        }

        const std::filesystem::path pdf = win.f.dir / "estado.pdf";
        win.f.dialogs.saveFiles.push_back(QString::fromStdString(pdf.string()));
        QTest::mouseClick(win.socios->estadoPdf, Qt::LeftButton);
        QVERIFY(std::filesystem::is_regular_file(pdf));
        QVERIFY(std::filesystem::file_size(pdf) > 0);
        QCOMPARE(win.f.dialogs.shown.back().title, std::string("Informe guardado"));
        QVERIFY(win.f.dialogs.chooserStarts.back().endsWith(
            QStringLiteral("Estado de cuentas de socios de Bar 21-01-2025.pdf")));
        QVERIFY(testing::looksLikePdf(QString::fromStdString(pdf.string())));
        QVERIFY(!testing::kPdfReadable ||
                testing::pdfText(QString::fromStdString(pdf.string())).contains(euros("1.534,33")));

        // Luis leaves today: he keeps his past, the draw of today is Ana's.
        clickRow(win.socios->lista, 1);
        win.f.dialogs.answers.push_back(true);
        QTest::mouseClick(win.socios->baja, Qt::LeftButton);
        QCOMPARE(win.f.dialogs.shown.back().icon, session::Icon::Question);
        QCOMPARE(win.rows(), (QStringList{QStringLiteral("Ana|2|20,00 €|1.534,00 €"),
                                          QStringLiteral("Luis (baja desde 21/01/2025)|1|0,00 €|"
                                                         "0,00 €")}));

        // What was entered is kept: the next start-up shows it again.
        win.f.principal.reset();
        ui::Principal& again = win.f.window();
        QVERIFY(again.startup());
        clickTab(again.tabs(), 2);
        clickRow(again.gestor()->listView1, 0);
        QCOMPARE(again.gestor()->socios->lista->topLevelItem(0)->text(3), euros("1.534,00"));
        KALIBET_SKIP_UNREAD_PDF("the statement's text");
    }

    // An edit changes the figures at once: Ana's shares from 1 to 3, her day from 06/01 to
    // 20/01 (two draws: 2,00 spent, no prize).
    void anEditShowsAtOnce()
    {
        Window win;
        QVERIFY(win.started);
        win.addMember(QStringLiteral("Ana"), QStringLiteral("1"));
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|1|0,00 €|1.514,00 €")});
        clickRow(win.socios->lista, 0);
        QTest::mouseClick(win.socios->editar, Qt::LeftButton);
        ui::MemberDialog* d = win.socios->memberDialog();
        QVERIFY(d != nullptr && d->hasta != nullptr);
        QCOMPARE(d->nombre->text(), QStringLiteral("Ana"));
        type(d->nombre, QStringLiteral("Ana María"));
        type(d->participaciones, QStringLiteral("3"));
        type(d->desde, QStringLiteral("20/01/2025"));
        QTest::mouseClick(d->aceptar, Qt::LeftButton);
        QVERIFY2(win.f.dialogs.shown.empty(), qPrintable(win.lastMessage()));
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana María|3|0,00 €|-2,00 €")});
    }

    // The list is refreshed while the dialog is open (a download ends, peña 1 is shown again):
    // the member goes to the peña the dialog was opened for.
    void aRefreshUnderTheDialogLeavesItsPena()
    {
        Window win;
        QVERIFY(win.started);
        clickRow(win.gestor->listView1, 1);
        QCOMPARE(win.gestor->shownPena()->Nombre.substr(0, 5), std::string("Lunes"));
        QTest::mouseClick(win.socios->anadir, Qt::LeftButton);
        ui::MemberDialog* d = win.socios->memberDialog();
        QVERIFY(d != nullptr);
        win.w->drawStatusRefresh();
        QCOMPARE(win.gestor->shownPena()->Nombre.substr(0, 3), std::string("Bar"));
        type(d->nombre, QStringLiteral("Pepa"));
        QTest::mouseClick(d->aceptar, Qt::LeftButton);
        QVERIFY2(win.f.dialogs.shown.empty(), qPrintable(win.lastMessage()));
        QVERIFY(win.rows().isEmpty());
        clickRow(win.gestor->listView1, 1);
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Pepa|1|0,00 €|59.998,50 €")});
    }

    void theRefusalsAreToldAndTheDialogStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name")
            << QString() << "1" << QString() << "Falta el nombre del socio.";
        QTest::newRow("spaces only") << "   "
                                     << "1" << QString() << "Falta el nombre del socio.";
        QTest::newRow("0 shares") << "Eva"
                                  << "0" << QString()
                                  << "Las participaciones deben ser un número entero de 1 a 9999.";
        QTest::newRow("letters") << "Eva"
                                 << "dos" << QString()
                                 << "Las participaciones deben ser un número entero de 1 a 9999.";
        QTest::newRow("a name twice") << "ANA"
                                      << "1" << QString()
                                      << "No se ha añadido el socio: la peña ya tiene un socio "
                                         "llamado «Ana».";
        QTest::newRow("no such day") << "Eva"
                                     << "1"
                                     << "31/02/2025"
                                     << "La fecha de alta no es válida: escríbala como dd/mm/aaaa "
                                        "(06/01/2025).";
    }

    void theRefusalsAreToldAndTheDialogStays()
    {
        QFETCH(QString, name);
        QFETCH(QString, shares);
        QFETCH(QString, desde);
        QFETCH(QString, message);
        Window win;
        QVERIFY(win.started);
        win.addMember(QStringLiteral("Ana"), QStringLiteral("1"));
        QVERIFY(win.f.dialogs.shown.empty());
        win.addMember(name, shares, desde);
        QCOMPARE(win.lastMessage(), message);
        QCOMPARE(win.f.dialogs.shown.back().icon, session::Icon::Warning);
        // The dialog is still there with what was typed, and nothing was added.
        QVERIFY(win.socios->memberDialog() != nullptr && win.socios->memberDialog()->isVisible());
        QCOMPARE(win.socios->memberDialog()->nombre->text(), name);
        QCOMPARE(win.socios->lista->topLevelItemCount(), 1);
    }

    void aBadAmountIsRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        const QString bad = QStringLiteral(
            "Importe no válido: escriba euros con dos decimales como mucho (12,50).");
        QTest::newRow("three decimals") << "12,345" << bad;
        QTest::newRow("letters") << "doce" << bad;
        QTest::newRow("empty") << "" << bad;
        QTest::newRow("zero") << "0,00"
                              << "El importe no puede ser 0.";
    }

    void aBadAmountIsRefused()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Window win;
        QVERIFY(win.started);
        win.addMember(QStringLiteral("Ana"), QStringLiteral("1"));
        QTest::mouseClick(win.socios->pago, Qt::LeftButton);
        ui::PaymentDialog* d = win.socios->paymentDialog();
        QVERIFY(d != nullptr);
        type(d->importe, amount);
        QTest::mouseClick(d->aceptar, Qt::LeftButton);
        QCOMPARE(win.lastMessage(), message);
        QVERIFY(win.socios->paymentDialog() != nullptr && win.socios->paymentDialog()->isVisible());
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|1|0,00 €|1.514,00 €")});
        // Put right, it goes through: 12,5 is 12,50.
        type(d->importe, QStringLiteral("12,5"));
        QTest::mouseClick(d->aceptar, Qt::LeftButton);
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|1|12,50 €|1.526,50 €")});
    }

    // Ana alone holds "Bar" (spent 16,00, won 1.530,00: 1.514,00 before paying). She pays
    // 20,00 on 10/01, then 200,00 is noted by mistake on 21/01 (1.734,00). The payment dialog
    // lists both; the wrong one is taken back (after "No" once), and she is at 1.534,00 again.
    void aPaymentEnteredByMistakeIsTakenBack()
    {
        Window win;
        QVERIFY(win.started);
        win.addMember(QStringLiteral("Ana"), QStringLiteral("2"));
        const auto pay = [&](const QString& day, const QString& amount, const QString& what) {
            QTest::mouseClick(win.socios->pago, Qt::LeftButton);
            ui::PaymentDialog* d = win.socios->paymentDialog();
            QVERIFY(d != nullptr && d->isVisible());
            type(d->fecha, day);
            type(d->importe, amount);
            type(d->concepto, what);
            QPointer<QDialog> open = d;
            QTest::mouseClick(d->aceptar, Qt::LeftButton);
            QVERIFY(closed(open));
        };
        pay(QStringLiteral("10/01/2025"), QStringLiteral("20"), QStringLiteral("Enero"));
        pay(QStringLiteral("21/01/2025"), QStringLiteral("200"), {});
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|2|220,00 €|1.734,00 €")});

        clickRow(win.socios->lista, 0);
        QTest::mouseClick(win.socios->pago, Qt::LeftButton);
        ui::PaymentDialog* d = win.socios->paymentDialog();
        QVERIFY(d != nullptr && d->isVisible());
        const auto listed = [d] {
            QStringList out;
            for (int r = 0; r < d->pagos->topLevelItemCount(); ++r) {
                const QTreeWidgetItem* item = d->pagos->topLevelItem(r);
                out << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') +
                           item->text(2);
            }
            return out;
        };
        QCOMPARE(listed(), (QStringList{QStringLiteral("10/01/2025|20,00 €|Enero"),
                                        QStringLiteral("21/01/2025|200,00 €|")}));
        QVERIFY(!d->quitar->isEnabled());
        clickRow(d->pagos, 1);
        QVERIFY(d->quitar->isEnabled());

        win.f.dialogs.answers.push_back(false);
        QTest::mouseClick(d->quitar, Qt::LeftButton);
        QCOMPARE(win.lastMessage(),
                 QStringLiteral("¿Quitar el pago de Ana del 21/01/2025 de 200,00 €?"));
        QCOMPARE(listed().size(), 2);
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|2|220,00 €|1.734,00 €")});

        clickRow(d->pagos, 1);
        win.f.dialogs.answers.push_back(true);
        QTest::mouseClick(d->quitar, Qt::LeftButton);
        QCOMPARE(listed(), QStringList{QStringLiteral("10/01/2025|20,00 €|Enero")});
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|2|20,00 €|1.534,00 €")});
        QVERIFY(d->isVisible());
        if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
            QVERIFY(d->grab().save(folder + QStringLiteral("/socios-pagos.png")));
        }
        d->reject();

        // Kept so: the next start-up finds one payment.
        win.f.principal.reset();
        ui::Principal& again = win.f.window();
        QVERIFY(again.startup());
        clickTab(again.tabs(), 2);
        clickRow(again.gestor()->listView1, 0);
        QCOMPARE(again.gestor()->socios->lista->topLevelItem(0)->text(2), euros("20,00"));
    }

    // An organiser's list as a spreadsheet saves it (Windows-1252, CRLF, a header): Íñigo
    // (3 shares) in "Bar" from its creation, Pepa in "Lunes", and a line of 0 shares refused.
    // Then the accounts go out: Íñigo holds all of "Bar" (spent 16,00, won 1.530,00), Pepa all
    // of "Lunes" (1,50 and 60.000,00).
    void anImportedListShowsAndTheExportWritesItsAccounts()
    {
        Window win;
        QVERIFY(win.started);
        const std::filesystem::path list = win.f.dir / "lista socios.csv";
        win.f.dir.write("lista socios.csv", domain::toWindows1252("Peña;Nombre;Participaciones\r\n"
                                                                  "Bar;Íñigo;3\r\n"
                                                                  "Bar;Marta;0\r\n"
                                                                  "lunes;Pepa;1;06/01/2025\r\n"));
        win.f.dialogs.files.push_back(QString::fromStdString(list.string()));
        QTest::mouseClick(win.socios->importar, Qt::LeftButton);
        QCOMPARE(win.f.dialogs.shown.back().title, std::string("Importar socios"));
        QCOMPARE(win.f.dialogs.shown.back().icon, session::Icon::Information);
        const QString said = win.lastMessage();
        QVERIFY2(said.startsWith(QStringLiteral("Socios añadidos: 2\nLíneas rechazadas: 1\n  "
                                                "Línea 3: ")),
                 qPrintable(said));
        // The manager shows them at once.
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Íñigo|3|0,00 €|1.514,00 €")});
        clickRow(win.gestor->listView1, 1);
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Pepa|1|0,00 €|59.998,50 €")});

        const std::filesystem::path file = win.f.dir / "socios.csv";
        win.f.dialogs.saveFiles.push_back(QString::fromStdString(file.string()));
        QTest::mouseClick(win.socios->exportar, Qt::LeftButton);
        QCOMPARE(win.f.dialogs.shown.back().title, std::string("Exportar socios"));
        QVERIFY(win.f.dialogs.chooserStarts.back().endsWith(QStringLiteral("socios.csv")));
        const std::string bytes = readFile(file);
        QCOMPARE(bytes, std::string("Pe\xF1"
                                    "a;Socio;Participaciones;Pagado;Parte del gasto;Parte de los "
                                    "premios;Balance\n"
                                    "Bar;\xCD\xF1"
                                    "igo;3;0,00;16,00;1530,00;1514,00\n"
                                    "Lunes;Pepa;1;0,00;1,50;60000,00;59998,50\n"));
    }

    // The draw of 21/01 comes in ("Importar sorteos (CSV)..." with a line a user typed from the
    // official results) and is scrutinized: Ana, alone in "Bar", pays her part of it, 1,00.
    void aNewDrawShowsInTheMembersFigures()
    {
        Window win(false);
        QVERIFY(win.started);
        win.addMember(QStringLiteral("Ana"), QStringLiteral("1"));
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|1|0,00 €|1.515,00 €")});
        win.f.dir.write("sorteo.csv",
                        "Fecha;N1;N2;N3;N4;N5;N6;C;R\n21/01/2025;7;10;15;17;37;42;45;0\n");
        win.f.dialogs.files.push_back(QString::fromStdString((win.f.dir / "sorteo.csv").string()));
        win.w->findChild<QAction*>(QStringLiteral("importarCsv"))->trigger();
        // The manager was refreshed: the peña shown is "Bar" again, with the new draw.
        QCOMPARE(win.gestor->shownPena()->Nombre.substr(0, 3), std::string("Bar"));
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|1|0,00 €|1.514,00 €")});
    }

    // A new price counts from its day on: the members' figures follow at once, as the peña's.
    void aPriceChangeShowsInTheMembersFigures()
    {
        Window win;
        QVERIFY(win.started);
        win.addMember(QStringLiteral("Ana"), QStringLiteral("1"));
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|1|0,00 €|1.514,00 €")});
        win.w->findChild<QAction*>(QStringLiteral("confi"))->trigger();
        QVERIFY(win.w->configurar() != nullptr);
        win.w->configurar()->text1->selectAll();
        QTest::keyClicks(win.w->configurar()->text1, QStringLiteral("1"));
        // 21/01 at 1,00 a bet: 2,00 instead of 1,00.
        QCOMPARE(win.rows(), QStringList{QStringLiteral("Ana|1|0,00 €|1.513,00 €")});
    }
};

KALIBET_UI_TEST_MAIN(MembersUiTests)
#include "members_ui_tests.moc"
