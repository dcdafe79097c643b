#include "commandline.h"

#include "domain/clock.h"
#include "instancelock.h"
#include "money/amountsfile.h"
#include "results/drawcsv.h"
#include "session/messages.h"
#include "storage/drawarchive.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace kalibet::app {

namespace {

constexpr std::string_view kUsage =
    "Uso: kalibet [opción]\n"
    "Sin opciones abre la ventana del programa.\n"
    "\n"
    "Opciones:\n"
    "  --import-csv ARCHIVO  añade los sorteos de un archivo CSV al archivo de sorteos de la\n"
    "                        carpeta del programa y muestra el resumen (una línea por sorteo:\n"
    "                        dd/mm/aaaa;n1;n2;n3;n4;n5;n6;C;R, cabecera opcional, separados\n"
    "                        por punto y coma o por coma; R vacío si no hay reintegro)\n"
    "  -h, --help            muestra esta ayuda\n"
    "\n"
    "Estado de salida: 0 si la importación se hizo, 1 si se rechazó.\n";

void print(std::FILE* to, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

int importCsv(const std::filesystem::path& file)
{
    const std::filesystem::path dataPath = QCoreApplication::applicationDirPath().toStdString();
    ui::InstanceLock lock(dataPath);
    if (!lock.tryLock()) {
        print(stderr, session::alreadyRunningMessage().text + "\n");
        return 1;
    }
    storage::DrawArchive archive(dataPath);
    if (const storage::IoResult r = archive.open(); !r) {
        print(stderr, session::storageFailureMessage(r, "abrir el archivo de sorteos").text + "\n");
        return 1;
    }
    money::PrizeAmountsFile amounts(dataPath);
    if (amounts.load().setAside) {
        print(stderr, money::amountsSetAsideMessage().text + "\n");
    }
    const domain::SystemClock clock;
    const results::CsvImportSummary summary =
        results::importDrawsCsvFile(archive, file, clock.today(), &amounts);
    archive.close();
    const std::string text = results::summaryText(summary);
    print(summary.ok ? stdout : stderr, text);
    return summary.ok ? 0 : 1;
}

} // namespace

std::optional<int> runCommandLine(int argc, char* argv[])
{
    if (argc < 2) {
        return std::nullopt;
    }
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h") {
        print(stdout, kUsage);
        return 0;
    }
    if (option != "--import-csv") {
        return std::nullopt;
    }
    if (argc != 3) {
        print(stderr, "--import-csv necesita un archivo y nada más.\n\n");
        print(stderr, kUsage);
        return 1;
    }
    // The data folder is the executable's folder: Qt finds it once an application object exists.
    QCoreApplication app(argc, argv);
    return importCsv(argv[2]);
}

} // namespace kalibet::app
