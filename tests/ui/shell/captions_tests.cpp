#include "general/generaltab.h"
#include "shell/principal.h"
#include "uifixture.h"
#include "uitestmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

using namespace kalibet;
using testing::UiFixture;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2026, 12, 13);

/// Where a text is read from.
enum class Kind
{
    Window,   ///< the window caption
    Tab,      ///< caption of the tab whose index is `name`
    Menu,     ///< title of the menu of that name
    Action,   ///< caption of the menu entry of that name
    Control,  ///< text of the label or button of that name
    ToolTip,  ///< tool tip of the control of that name
    Caption,  ///< a fixed caption without a name of its own: some label shows it
    GroupBox, ///< the title of some frame
};

struct Row
{
    Kind kind;
    const char* name;
    const char* literal;
};

// Every literal is copied from the program's description, not from the code.
const Row kRows[] = {
    {Kind::Window, "", "Kalibet v.2.1.60 - Comprueba tus números por internet."},
    {Kind::Tab, "0", "General"},
    {Kind::Tab, "1", "Último sorteo"},
    {Kind::Tab, "2", "Gestor de peñas"},
    {Kind::Tab, "3", "Estadísticas"},
    {Kind::Tab, "4", "Crear combinación"},
    {Kind::Menu, "General", "General"},
    {Kind::Action, "Baja", "Bajar Sorteos nuevos"},
    {Kind::Action, "Crearp", "Crear peña nueva"},
    {Kind::Action, "borrpe", "Borrar sorteos almacenados/Reset aciertos peñas"},
    {Kind::Menu, "sen", "Sencillas"},
    {Kind::Action, "sencillas", "Todos los resultados"},
    {Kind::Action, "verpremio", "Sólo si hay premio"},
    {Kind::Action, "verhisto",
     "Histórico (resultados sorteos anteriores a la fecha de creación de las peñas)"},
    {Kind::Action, "verprehi", "Sólo si hay premios + histórico"},
    {Kind::Menu, "Mult", "Múltiples"},
    {Kind::Action, "Multiples", "Todos los resultados"},
    {Kind::Action, "verpremiom", "Sólo si hay premio"},
    {Kind::Action, "verhistom",
     "Histórico (resultados sorteos anteriores a la fecha de creacón de las peñas)"},
    {Kind::Action, "verpreim", "Sólo si hay premios + histórico"},
    {Kind::Action, "importarCsv", "Importar sorteos (CSV)..."},
    {Kind::Action, "exportarCsv", "Exportar sorteos (CSV)..."},
    {Kind::Action, "salir", "Salir"},
    {Kind::Menu, "Ver", "Ver"},
    {Kind::Action, "gene", "Pestaña General"},
    {Kind::Action, "ultimo", "Pestaña Último sorteo"},
    {Kind::Action, "Gestor", "Pestaña Gestor de peñas"},
    {Kind::Action, "esta", "Pestaña Estadísticas"},
    {Kind::Action, "comb", "Pestaña Crear Combinación"},
    {Kind::Menu, "Opciones", "Opciones"},
    {Kind::Action, "confi", "Configuración"},
    {Kind::Menu, "Ayuda", "Ayuda"},
    {Kind::Action, "instrucciones", "Instrucciones"},
    {Kind::Action, "Leer", "Leer mensaje del Jefe"},
    {Kind::Action, "web", "Web del programa"},
    {Kind::Action, "acerca", "Acerca de..."},
    // Outside the tabs.
    {Kind::Control, "Label5", "Aprieta y envíame un email"},
    // General tab.
    {Kind::Control, "Label9_0", "- Peñas registradas a comprobar:"},
    {Kind::Control, "Label9_1", "- Última actualización de sorteos:"},
    {Kind::Control, "Label9_4", "- Próximo sorteo:"},
    {Kind::Caption, "", "-Nº. de sorteos a ver:"},
    {Kind::Caption, "", "-Peña a ver:"},
    {Kind::Control, "Check1", "Histórico"},
    {Kind::ToolTip, "Check1", "Resultados de una peña con sorteos anteriores a su creación"},
    {Kind::Control, "Check2", "Ver sólo si hay premio"},
    {Kind::Control, "Command1_0", "S E N C I L L A"},
    {Kind::Control, "Command1_1", "M Ú L T I P L E"},
    // Update panel.
    {Kind::Control, "Label58", "0 Bytes"},
    {Kind::Control, "Command6", "Ver mensaje"},
    // Último sorteo tab.
    {Kind::Control, "Label8", "Un momento. Actualizando información..."},
    {Kind::GroupBox, "", "Premios en Euros €:"},
    {Kind::Control, "Label11_1", "- 1ª Categoría (6 Aciertos): "},
    {Kind::Control, "Label11_2", "- 2ª Categoría (5 Aciertos+C): "},
    {Kind::Control, "Label11_3", "- 3ª Categoría (5 Aciertos): "},
    {Kind::Control, "Label11_4", "- 4ª Categoría (4 Aciertos): "},
    // Three hits are the fifth category, not a second fourth one.
    {Kind::Control, "Label11_5", "- 5ª Categoría (3 Aciertos): "},
    // Estadísticas tab.
    {Kind::Control, "Command8", "Añadir todos los sorteos"},
    {Kind::Control, "Command5", "Borrar todos los sorteos"},
    // Gestor de peñas tab.
    {Kind::Control, "Command3", "Eliminar peña"},
    {Kind::Control, "Command7", "Editar Peña"},
    {Kind::Control, "Command2", "Imprimir boletos"},
    {Kind::Control, "exportarPenasCsv", "Exportar peñas (CSV)..."},
    // Crear combinación tab.
    {Kind::Control, "Label54", "- Seleccione el modo de creación de la peña:"},
    {Kind::Control, "Label56", "Creación de una Peña nueva"},
};

/// The text the window shows for a row; a note in brackets when there is nothing to read.
QString shown(const ui::Principal& w, const Row& row)
{
    const QString name = QString::fromUtf8(row.name);
    const QString literal = QString::fromUtf8(row.literal);
    switch (row.kind) {
    case Kind::Window:
        return w.windowTitle();
    case Kind::Tab:
        return w.tabs()->tabText(name.toInt());
    case Kind::Menu:
        if (const auto* menu = w.findChild<QMenu*>(name)) {
            return menu->title();
        }
        break;
    case Kind::Action:
        if (const auto* action = w.findChild<QAction*>(name)) {
            return action->text();
        }
        break;
    case Kind::Control:
        if (const auto* label = w.findChild<QLabel*>(name)) {
            return label->text();
        }
        if (const auto* button = w.findChild<QAbstractButton*>(name)) {
            return button->text();
        }
        break;
    case Kind::ToolTip:
        if (const auto* widget = w.findChild<QWidget*>(name)) {
            return widget->toolTip();
        }
        break;
    case Kind::Caption:
        for (const QLabel* label : w.findChildren<QLabel*>()) {
            if (label->text() == literal) {
                return literal;
            }
        }
        return QStringLiteral("[no label shows it]");
    case Kind::GroupBox:
        for (const QGroupBox* box : w.findChildren<QGroupBox*>()) {
            if (box->title() == literal) {
                return literal;
            }
        }
        return QStringLiteral("[no frame shows it]");
    }
    return QStringLiteral("[no control %1]").arg(name);
}

} // namespace

class CaptionsTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window as it opens, before start-up fills in the data.
    void theWindowShowsItsLiteralTexts_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
            const Row& r = kRows[i];
            QTest::addRow("%d %s %s", i, r.name, r.literal) << i;
        }
    }

    void theWindowShowsItsLiteralTexts()
    {
        QFETCH(int, row);
        UiFixture f(kToday);
        const ui::Principal& w = f.window();
        const Row& r = kRows[row];
        QCOMPARE(shown(w, r), QString::fromUtf8(r.literal));
    }

    // Texts that start-up puts in: the peña selector with and without peñas.
    void thePenaSelectorShowsItsLiteralTexts()
    {
        UiFixture f(kToday);
        ui::Principal& w = f.window();
        QVERIFY(w.startup());
        QCOMPARE(w.general()->combo2->itemText(0), QStringLiteral("No hay Peñas creadas"));

        UiFixture g(kToday);
        g.writePenas({testing::makeSimplePena("Una", {{1, 2, 3, 4, 5, 6}}, "Todos", kToday)});
        ui::Principal& v = g.window();
        QVERIFY(v.startup());
        QCOMPARE(v.general()->combo2->itemText(0), QStringLiteral("TODAS LAS PEÑAS"));
    }
};

KALIBET_UI_TEST_MAIN(CaptionsTests)
#include "captions_tests.moc"
