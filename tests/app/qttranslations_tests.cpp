// Qt's own texts in Spanish: the standard buttons of the program's message boxes, the right-click
// menu of a text box, the file dialog and the print preview's toolbar, once the program has
// installed Qt's translations as it does at start-up. Run with KALIBET_SCREENSHOTS=<folder> to keep
// pictures of the file dialog and the print preview.

#include "qttranslations.h"
#include "session/messages.h"
#include "widgets/dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

/// Runs `look` on the modal dialog `open` shows, once it is up, then closes that dialog with
/// `close` (by default Escape, as the user would). The dialog is closed even when a check of
/// `look` fails, so that a failure never leaves the test waiting on it.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& look,
                const std::function<void(QWidget*)>& close = {})
{
    bool looked = false;
    // The timer has to be set before open() runs, because open() blocks in the dialog's own event
    // loop and it is that loop which fires the timer. Set afterwards, it would wait for a dialog
    // that nobody closes.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // With no modal dialog there is nothing to look at or to close. `looked` stays false and
        // the check after open() reports it.
        if (dialog == nullptr) {
            return;
        }
        // A window that has not been exposed may not have its final layout yet, so `look` waits
        // for that. On a time-out `look` is skipped but the closing below still runs, since open()
        // returns only once the dialog is gone.
        if (QTest::qWaitForWindowExposed(dialog)) {
            look(dialog);
            // Reached even when a check inside `look` fails: QVERIFY and QCOMPARE record the
            // failure and return from the lambda they stand in, not from this one.
            looked = true;
        }
        if (close) {
            close(dialog);
        }
        // Escape is both the default and the fallback. A `close` that has already shut the dialog
        // leaves it hidden and no key is sent; one that found nothing to click still ends here. In
        // nested calls the active modal widget is the innermost dialog, so the inner call closes
        // its own before the outer one goes on.
        if (dialog->isVisible()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    open();
    QVERIFY2(looked, "no dialog came up");
}

/// The texts of a menu's or a toolbar's actions, without the shortcut a menu shows after a tab.
QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* a : actions) {
        if (!a->isSeparator() && !a->text().isEmpty()) {
            // "&Copiar", a tab and "Ctrl+C" give "&Copiar". The ampersand of the mnemonic is kept,
            // so the expected texts must carry it too.
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    return texts;
}

// Does nothing while KALIBET_SCREENSHOTS is unset, so an ordinary run writes no pictures. `name`
// needs its suffix, because QPixmap::save picks the image format from it. When a picture is asked
// for and cannot be written, the test fails.
void keepPicture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        QVERIFY(window->grab().save(folder + QLatin1Char('/') + name));
    }
}

/// For the pictures: the whole screen with the pointer resting on the toolbar button of `action`,
/// its tip showing (a picture of the screen needs a real display: xcb under Xvfb).
void keepScreenWithTip(QWidget* window, const QString& action, const QString& name)
{
    const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS");
    // On another platform the picture is left out without failing the test, as it is an extra and
    // no check depends on it.
    if (folder.isEmpty() || QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return;
    }
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions()) {
            // The button is found by its translated text, so `action` must be the Spanish one.
            // With no match nothing is saved.
            if (a->text() == action) {
                QWidget* button = bar->widgetForAction(a);
                const QPoint centre = button->rect().center();
                // The real pointer is moved so that it shows in the picture, and the move event is
                // then sent to the button itself so that it starts its tip.
                QCursor::setPos(button->mapToGlobal(centre));
                QTest::mouseMove(button, centre);
                // A tip comes up only after the pointer has rested for a while; the wait runs the
                // event loop for longer than that delay.
                QTest::qWait(1500);
                // The tip is a window of its own, so grabbing `window` as keepPicture does would
                // miss it. Window 0 stands for the whole screen.
                QVERIFY(window->screen()->grabWindow(0).save(folder + QLatin1Char('/') + name));
                return;
            }
        }
    }
}

} // namespace

// Qt Test runs the slots in the order they are declared, and this class relies on it: the first
// slot needs Qt still in English, the second installs the translations on the application, and the
// later ones read Spanish texts because of that. A new Spanish check belongs after the second
// slot. Running a later slot by its name alone skips the installation.
class QtTranslationsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without the translations Qt speaks English here: what the other tests see in Spanish comes
    // from the program's translator, not from the machine.
    void englishBeforeTheProgramInstallsTheTranslations()
    {
        // The box is never shown: its buttons have their texts as soon as it is built, so no modal
        // loop is needed here.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Kalibet"), QStringLiteral("x"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    }

    void theTranslationsComeFromQtsFolder()
    {
        // Compared before installing, so that a wrong folder is reported as such and not as a
        // missing catalogue.
        QCOMPARE(kalibet::app::qtTranslationsFolder(),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        // This call is both the check and the installation that the slots below depend on. The
        // failure text names the folder searched, to tell a missing package from a wrong path.
        QVERIFY2(kalibet::app::installQtSpanish(*qApp),
                 qPrintable(QStringLiteral("no qt_es.qm in %1: is qt6-translations-l10n installed?")
                                .arg(kalibet::app::qtTranslationsFolder())));
    }

    void theProgramsMessageBoxAnswersAceptar()
    {
        // The message goes through the program's own dialog class and not a QMessageBox built
        // here, so the text read is the one its users see.
        kalibet::ui::QtDialogs dialogs;
        QString button;
        whileModal(
            [&] {
                dialogs.message(nullptr,
                                kalibet::session::Message{"Sorteos añadidos: 2", "Kalibet",
                                                          kalibet::session::Icon::Information});
            },
            [&](QWidget* dialog) {
                const auto buttons = dialog->findChildren<QPushButton*>();
                // Exactly one button is expected. A different count leaves the lambda here, which
                // also keeps front() from being called on an empty list.
                QCOMPARE(buttons.size(), 1);
                // Copied out because the dialog is closed by the time the text is compared. The
                // other tests gather their texts in locals for the same reason.
                button = buttons.front()->text();
            },
            [](QWidget* dialog) {
                // Closed with its button, as the user would.
                if (auto* aceptar = dialog->findChild<QPushButton*>()) {
                    // If no button is found nothing is clicked, and whileModal falls back to
                    // Escape.
                    QTest::mouseClick(aceptar, Qt::LeftButton);
                }
            });
        QCOMPARE(button, QStringLiteral("Aceptar"));
    }

    void standardButtons_data()
    {
        // The button travels as an int, and standardButtons() turns it into QDialogButtonBox's
        // enumeration, which gives these buttons the same values as QMessageBox's.
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ok") << int(QMessageBox::Ok) << QStringLiteral("Aceptar");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("Cancelar");
        // The only row with a mnemonic. The comparison is exact, ampersand included.
        QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("&Sí");
        QTest::newRow("Save") << int(QMessageBox::Save) << QStringLiteral("Guardar");
        QTest::newRow("Close") << int(QMessageBox::Close) << QStringLiteral("Cerrar");
    }
    void standardButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        const auto which = static_cast<QDialogButtonBox::StandardButton>(button);
        // One box per row, holding just the button under test, again read without being shown.
        QDialogButtonBox box(which);
        QCOMPARE(box.button(which)->text(), text);
    }

    // A right click on a text box opens Qt's menu, in Spanish.
    void aTextBoxsRightClickMenu()
    {
        QLineEdit edit(QStringLiteral("PEÑA LUNES"));
        edit.resize(200, 30);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // Sent to the window and not to the widget: Qt makes the context menu event from the right
        // click while the window hands it on, and a click delivered straight to the widget would
        // skip that step. The point (20, 15) lies inside the 200 by 30 box.
        QTest::mouseClick(edit.windowHandle(), Qt::RightButton, {}, QPoint(20, 15));
        // The menu comes up through the event loop, so the check is repeated until a popup is
        // active or the time runs out.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Read before the menu is closed, since closing may delete it and its actions.
        const QStringList texts = actionTexts(menu->actions());
        menu->close();
        // The whole list in its order. Disabled entries count as well, so "&Deshacer" is there
        // though nothing has been typed; separators were dropped by actionTexts.
        QCOMPARE(texts, (QStringList{QStringLiteral("&Deshacer"), QStringLiteral("&Rehacer"),
                                     QStringLiteral("Cor&tar"), QStringLiteral("&Copiar"),
                                     QStringLiteral("&Pegar"), QStringLiteral("Borrar"),
                                     QStringLiteral("Seleccionar todo")}));
    }

    // The dialog of "Exportar sorteos (CSV)..." and the other CSV commands.
    void theFileDialog()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QStringList labels;
        QStringList buttons;
        whileModal(
            [&] {
                // The dialog must be Qt's own: a native one takes its texts from the desktop and
                // has no child widgets for findChildren to list. Escape cancels it, so no file
                // name is chosen.
                QFileDialog::getSaveFileName(nullptr, QStringLiteral("Exportar sorteos"),
                                             folder.path(), QStringLiteral("Archivos CSV (*.csv)"),
                                             nullptr, QFileDialog::DontUseNativeDialog);
            },
            [&](QWidget* dialog) {
                for (const QLabel* l : dialog->findChildren<QLabel*>()) {
                    labels << l->text();
                }
                for (const QAbstractButton* b : dialog->findChildren<QPushButton*>()) {
                    buttons << b->text();
                }
                keepPicture(dialog, QStringLiteral("dialogo-archivo.png"));
            });
        // Looks for single texts instead of comparing the whole list, as the dialog has other
        // labels too. On failure all those found are printed, separated by bars.
        QVERIFY2(labels.contains(QStringLiteral("Ver en:")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("&Nombre de fichero:")),
                 qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("Ficheros de tipo:")),
                 qPrintable(labels.join(u'|')));
        // The file dialog's own text, with a mnemonic, unlike the plain "Guardar" of the standard
        // button above.
        QVERIFY2(buttons.contains(QStringLiteral("&Guardar")), qPrintable(buttons.join(u'|')));
        QVERIFY2(buttons.contains(QStringLiteral("Cancelar")), qPrintable(buttons.join(u'|')));
    }

    // The printer dialog that the print preview's "Imprimir" and the listing's print button open,
    // its options shown.
    void thePrintDialog()
    {
        QPrinter printer(QPrinter::HighResolution);
        QStringList labels;
        QStringList buttons;
        QStringList groups;
        QString title;
        whileModal(
            [&] {
                QPrintDialog dialog(&printer);
                dialog.exec();
            },
            [&](QWidget* dialog) {
                title = dialog->windowTitle();
                // Its options, as the user opens them.
                for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                    // The options start folded. A click unfolds them and turns the text into
                    // "&Opciones <<", which the list of expected buttons below looks for as proof
                    // that the click worked.
                    if (b->text() == QStringLiteral("&Opciones >>")) {
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
                }
                // Gives the dialog time to lay itself out again before it is read and pictured.
                QTest::qWait(50);
                for (const QLabel* l : dialog->findChildren<QLabel*>()) {
                    labels << l->text();
                }
                // QAbstractButton and not QPushButton, so that radio buttons and check boxes are
                // gathered too: most of the choices checked below are of those kinds.
                for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
                    buttons << b->text();
                }
                for (const QGroupBox* g : dialog->findChildren<QGroupBox*>()) {
                    groups << g->title();
                }
                keepPicture(dialog, QStringLiteral("dialogo-imprimir.png"));
                // For the second picture only. The texts are already complete, because
                // findChildren also returns the widgets of tabs that are not in front.
                if (auto* tabs = dialog->findChild<QTabWidget*>()) {
                    QTabBar* bar = tabs->tabBar();
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
                    QTest::qWait(20);
                    keepPicture(dialog, QStringLiteral("dialogo-imprimir-opciones.png"));
                }
            });
        QCOMPARE(title, QStringLiteral("Imprimir"));
        for (const char* expected :
             {"&Nombre:", "Ubicación:", "Tipo:", "&Fichero de salida:", "Copias:"}) {
            // The expected texts are UTF-8 bytes, hence fromUtf8: "Ubicación:" would not match if
            // read as Latin-1.
            QVERIFY2(labels.contains(QString::fromUtf8(expected)), qPrintable(labels.join(u'|')));
        }
        // Every choice of its options, those Qt's own catalogue leaves in English too.
        for (const char* expected :
             {"P&ropiedades", "Imprimir todo", "Páginas desde", "Páginas", "Página Actual",
              "Selección", "Recopilar", "Inverso", "Color", "Escala de grises", "Desactivada",
              "Encuadernación por el lado largo", "Encuadernación por el lado corto", "Im&primir",
              "Cancelar", "&Opciones <<"}) {
            QVERIFY2(buttons.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + QStringLiteral(" not in ") +
                                buttons.join(u'|')));
        }
        for (const char* expected :
             {"Impresora", "Imprimir el intervalo", "Configuración de salida",
              "Impresión a doble cara", "Modo de color"}) {
            QVERIFY2(groups.contains(QString::fromUtf8(expected)), qPrintable(groups.join(u'|')));
        }
        // The English texts must be gone, not just joined by Spanish ones. The list compares whole
        // strings, so "Pages" is not found inside a longer text.
        for (const char* english : {"Pages", "Off", "Long side binding", "Short side binding"}) {
            QVERIFY2(!buttons.contains(QString::fromUtf8(english)), english);
        }
    }

    // The printer's properties, from the printer dialog's "Propiedades" button.
    void thePrinterProperties()
    {
        QPrinter printer(QPrinter::HighResolution);
        QString title;
        QStringList tabs;
        QStringList labels;
        whileModal(
            [&] {
                QPrintDialog dialog(&printer);
                dialog.exec();
            },
            [&](QWidget* dialog) {
                QPushButton* properties = nullptr;
                for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                    // Found by its Spanish text: without the translation `properties` stays null
                    // and the check below stops this lambda, after which whileModal still closes
                    // the printer dialog.
                    if (b->text() == QStringLiteral("P&ropiedades")) {
                        properties = b;
                    }
                }
                QVERIFY(properties != nullptr);
                // The click blocks while the properties dialog is open, so it plays the part of
                // open() in a nested whileModal. The inner dialog is closed first, then the click
                // returns and the outer one is closed.
                whileModal([&] { QTest::mouseClick(properties, Qt::LeftButton); },
                           [&](QWidget* shown) {
                               title = shown->windowTitle();
                               for (const QTabWidget* t : shown->findChildren<QTabWidget*>()) {
                                   for (int i = 0; i < t->count(); ++i) {
                                       tabs << t->tabText(i);
                                   }
                               }
                               for (const QLabel* l : shown->findChildren<QLabel*>()) {
                                   labels << l->text();
                               }
                               keepPicture(shown, QStringLiteral("propiedades-impresora.png"));
                           });
            });
        QCOMPARE(title, QStringLiteral("Propiedades de impresora"));
        // Compared whole, so the order of the tabs counts and an extra tab fails the test.
        QCOMPARE(tabs, (QStringList{QStringLiteral("Página"), QStringLiteral("Opciones de trabajo"),
                                    QStringLiteral("Avanzado")}));
        // Shown when a printer's options clash.
        QVERIFY2(
            labels.contains(QStringLiteral("Hay opciones en conflicto. Corríjalas, por favor.")),
            qPrintable(labels.join(u'|')));
        for (const char* expected :
             {"Tamaño de página:", "Orden de páginas:", "Páginas por hoja:"}) {
            QVERIFY2(labels.contains(QString::fromUtf8(expected)), qPrintable(labels.join(u'|')));
        }
    }

    // The report viewer's and the listing's preview: its toolbar, and the page set-up dialog its
    // button opens.
    void thePrintPreviewsToolbar()
    {
        QPrinter printer(QPrinter::HighResolution);
        QStringList texts;
        QWidget* setupButton = nullptr;
        QString setupTitle;
        QStringList setupLabels;
        QStringList setupNumbers;
        whileModal(
            [&] {
                QPrintPreviewDialog preview(&printer);
                preview.setWindowTitle(QStringLiteral("Vista previa del listado"));
                preview.resize(900, 600);
                // The preview asks for its pages through this signal, so the connection has to
                // stand before exec(). The painter ends with the lambda, which finishes the page.
                QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                                 [](QPrinter* p) {
                                     QPainter painter(p);
                                     painter.drawText(QRect(0, 0, 4000, 400), Qt::AlignCenter,
                                                      QStringLiteral("Peña LUNES"));
                                 });
                preview.exec();
            },
            [&](QWidget* dialog) {
                QAction* pageSetup = nullptr;
                for (const QToolBar* bar : dialog->findChildren<QToolBar*>()) {
                    // The texts of all the toolbars go into one list, so the checks do not depend
                    // on which bar holds an action.
                    texts << actionTexts(bar->actions());
                    for (QAction* a : bar->actions()) {
                        if (a->text() == QStringLiteral("Configuración de página")) {
                            pageSetup = a;
                            // The action itself has no place on the screen; the click below needs
                            // the widget that the bar made for it.
                            setupButton = bar->widgetForAction(a);
                        }
                    }
                }
                keepPicture(dialog, QStringLiteral("vista-previa.png"));
                keepScreenWithTip(dialog, QStringLiteral("Página siguiente"),
                                  QStringLiteral("vista-previa-pista.png"));
                // Both are null when no action has the Spanish text, and a click on a null widget
                // must not be tried.
                QVERIFY(pageSetup != nullptr && setupButton != nullptr);
                // Its page set-up button opens Qt's page set-up dialog, in Spanish too.
                whileModal([&] { QTest::mouseClick(setupButton, Qt::LeftButton); },
                           [&](QWidget* setup) {
                               setupTitle = setup->windowTitle();
                               for (const QLabel* l : setup->findChildren<QLabel*>()) {
                                   setupLabels << l->text();
                               }
                               for (const QDoubleSpinBox* b :
                                    setup->findChildren<QDoubleSpinBox*>()) {
                                   // text() includes the unit after the number, as in "210,00mm".
                                   setupNumbers << b->text();
                               }
                               keepPicture(setup, QStringLiteral("configuracion-pagina.png"));
                           });
            });
        for (const char* expected :
             {"Ajustar ancho", "Ajustar página", "Alejar", "Acercar", "Vertical", "Apaisado",
              "Primera página", "Página anterior", "Página siguiente", "Última página",
              "Configuración de página", "Imprimir"}) {
            QVERIFY2(texts.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + QStringLiteral(" not in ") +
                                texts.join(u'|')));
        }
        QCOMPARE(setupTitle, QStringLiteral("Configuración de página"));
        // Numbers as Spain writes them: "210,00mm". (The preview's zoom, "45.8%", is written by
        // Qt with a fixed point whatever the locale.)
        QVERIFY(!setupNumbers.isEmpty());
        for (const QString& number : setupNumbers) {
            QVERIFY2(!number.contains(QLatin1Char('.')), qPrintable(number));
        }
        // The loop above would also accept "210mm", so at least one number must really show a
        // decimal comma.
        QVERIFY2(setupNumbers.join(u'|').contains(QLatin1Char(',')),
                 qPrintable(setupNumbers.join(u'|')));
        for (const char* expected : {"Tamaño de página:", "Ancho:", "Alto:"}) {
            QVERIFY2(setupLabels.contains(QString::fromUtf8(expected)),
                     qPrintable(setupLabels.join(u'|')));
        }
    }
};

// Provides main() with the QApplication that qApp stands for in the tests. The .moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(QtTranslationsTest)
#include "qttranslations_tests.moc"
