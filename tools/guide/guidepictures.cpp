// Takes the pictures of the user's guide (data/guia/img) from the program's real windows: the
// main window and its tabs, the creation windows, the printing and settings windows, a menu and
// the first run's welcome. scripts/guide-pictures.sh runs it under Xvfb over a data folder that
// holds the shipped draw history, then shrinks the pictures.
//
//   kalibet_guide_pictures PROGRAM_FOLDER DATA_FOLDER OUTPUT_FOLDER

#include "actualizacion/transferpanel.h"
#include "configuracion/configurar.h"
#include "creacion/asistente.h"
#include "creacion/crea.h"
#include "creacion/creamenu.h"
#include "creacion/creartab.h"
#include "domain/clock.h"
#include "general/generaltab.h"
#include "gestor/gestortab.h"
#include "impresion/imprimir.h"
#include "results/httpclient.h"
#include "session/messages.h"
#include "shell/principal.h"
#include "storage/drawarchive.h"
#include "storage/penarecord.h"
#include "widgets/dialogs.h"
#include "widgets/services.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace ui = kalibet::ui;
namespace storage = kalibet::storage;

namespace {

/// No network: the pictures show what the program holds.
class OfflineClient final : public kalibet::results::HttpClient
{
public:
    kalibet::results::HttpResponse get(const std::string&) override
    {
        kalibet::results::HttpResponse r;
        r.error = "sin conexión";
        return r;
    }
};

QString g_output;

/// Lets the windows paint for a while.
void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void save(QWidget* widget, const char* name)
{
    QApplication::processEvents();
    wait(300);
    const QString path =
        g_output + QLatin1Char('/') + QLatin1StringView(name) + QStringLiteral(".png");
    if (!widget->grab().save(path)) {
        std::fprintf(stderr, "no se pudo guardar %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

/// A message box of the program as it shows it.
void saveMessage(const kalibet::session::Message& m, const char* name)
{
    QMessageBox box(QMessageBox::Information, QString::fromStdString(m.title),
                    QString::fromStdString(m.text), QMessageBox::Ok);
    box.show();
    save(&box, name);
    box.close();
}

storage::PenaRecord simplePena(const std::string& name, const std::string& days,
                               kalibet::domain::DayCount created,
                               std::initializer_list<std::array<std::int16_t, 6>> bets)
{
    storage::PenaRecord p;
    p.Nombre = name;
    p.Diasajugar = days;
    p.Dia1 = created;
    p.NumApuestas = static_cast<std::int16_t>(bets.size());
    std::size_t b = 0;
    for (const auto& bet : bets) {
        std::copy(bet.begin(), bet.end(), p.Apuestas[b++].begin());
    }
    return p;
}

/// Two simple peñas and a multiple one of eight numbers, created some weeks before the newest
/// draw, so that the lists have results to show.
void writePenas(const std::filesystem::path& data, kalibet::domain::DayCount newest)
{
    std::vector<storage::PenaRecord> penas;
    penas.push_back(simplePena("Peña del bar", "Todos", newest - 60,
                               {{3, 11, 19, 27, 35, 43},
                                {5, 12, 23, 31, 38, 47},
                                {1, 9, 17, 25, 33, 41},
                                {7, 14, 21, 28, 36, 49}}));
    penas.push_back(simplePena("Familia", "Lunes", newest - 45, {{2, 8, 15, 22, 29, 40}}));
    storage::PenaRecord multiple;
    multiple.Nombre = "Oficina";
    multiple.Diasajugar = "Todos";
    multiple.Dia1 = newest - 30;
    multiple.NumApuestas = 502; // eight numbers
    const std::array<std::int16_t, 8> numbers{4, 10, 16, 24, 30, 37, 42, 46};
    std::copy(numbers.begin(), numbers.end(), multiple.Apuestas[0].begin());
    penas.push_back(multiple);
    const auto bytes = storage::encodePenas(penas);
    std::ofstream out(data / "kaliapu.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "uso: kalibet_guide_pictures CARPETA_PROGRAMA CARPETA_DATOS SALIDA\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QApplication::setQuitOnLastWindowClosed(false);
    // Absolute: the start-up makes the data folder the current one.
    const std::filesystem::path program = std::filesystem::absolute(argv[1]);
    const std::filesystem::path data = argv[2];
    g_output = QString::fromLocal8Bit(argv[3]);

    kalibet::domain::DayCount newest = 0;
    {
        storage::DrawArchive archive(data);
        (void)archive.open();
        newest = archive.newestDate();
        archive.close();
    }
    if (newest == 0) {
        std::fprintf(stderr, "la carpeta de datos no tiene sorteos\n");
        return 1;
    }
    saveMessage(kalibet::session::welcomeMessage(), "bienvenida");
    writePenas(data, newest);

    // The day after the newest draw, so that the status panel reads as on a normal day.
    kalibet::domain::FixedClock clock(newest + 1);
    ui::SilentDialogs dialogs;
    OfflineClient offline;
    ui::Principal w(kalibet::session::DataFolders{program, data},
                    ui::Services{clock, dialogs, offline, offline, "http://127.0.0.1:9"});
    if (!w.startup()) {
        return 1;
    }
    w.resize(1240, 800);
    w.showAndActivate();
    wait(1500);

    // General: the results of the last ten draws.
    w.tabs()->setCurrentIndex(0);
    w.general()->setSliderValue(10);
    save(&w, "general");
    save(w.transfer(), "actualizar");

    // The General menu, open.
    if (auto* menu = w.findChild<QMenu*>(QStringLiteral("General"))) {
        menu->popup(w.mapToGlobal(w.menuBar()->geometry().bottomLeft()));
        save(menu, "menu-general");
        menu->close();
    }

    // The manager with the first peña chosen.
    w.tabs()->setCurrentIndex(2);
    w.gestor()->listView1->setCurrentItem(w.gestor()->listView1->topLevelItem(0));
    save(w.tabs(), "gestor");

    w.tabs()->setCurrentIndex(3);
    save(w.tabs(), "estadisticas");

    w.tabs()->setCurrentIndex(4);
    save(w.tabs(), "crear");

    // The wizard: step 1, then a weekday box, the number count, a reduced system.
    w.crear()->command9->click();
    save(w.tabs(), "asistente-1");
    ui::Asistente* a = w.asistente();
    if (a->check3[3] != nullptr) {
        a->check3[3]->click();
    }
    a->slider2->setValue(10);
    save(w.tabs(), "asistente-2");
    if (a->combo1->count() > 1) {
        a->combo1->setCurrentIndex(1);
        a->showGuarantee(1);
    }
    save(w.tabs(), "asistente-3");
    w.tabs()->setCurrentIndex(0);

    // The system chooser with each kind of peña.
    w.openChooser();
    wait(500);
    if (ui::Creamenu* chooser = w.creamenu()) {
        save(chooser, "creamenu");
        // Múltiple and Reducida fill the list to choose from.
        const std::pair<int, const char*> lists[] = {{0, "creamenu-multiple"},
                                                     {2, "creamenu-reducida"}};
        for (const auto& [option, name] : lists) {
            chooser->option1[static_cast<std::size_t>(option)]->click();
            chooser->combo1->showPopup();
            wait(300);
            save(chooser->combo1->view()->window(), name);
            chooser->combo1->hidePopup();
        }
        // Sencilla opens the editor at once.
        chooser->option1[1]->click();
    }
    wait(500);
    if (ui::Crea* crea = w.crea()) {
        crea->command3->click(); // Aleatorio
        crea->text1->setText(QStringLiteral("MIS NÚMEROS"));
        save(crea, "crea");
        crea->forceClose();
    }
    if (ui::Creamenu* chooser = w.creamenu()) {
        chooser->close();
    }

    // Printing the first peña, and the settings.
    w.tabs()->setCurrentIndex(2);
    w.gestor()->listView1->setCurrentItem(w.gestor()->listView1->topLevelItem(0));
    w.showPrinting();
    wait(300);
    if (QWidget* printing = w.imprimir()) {
        save(printing, "imprimir");
        printing->close();
    }
    w.showSettings();
    wait(300);
    if (QWidget* settings = w.configurar()) {
        save(settings, "configurar");
        settings->close();
    }
    w.exitPath();
    return 0;
}
