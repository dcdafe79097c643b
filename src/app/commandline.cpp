#include "commandline.h"

#include "domain/clock.h"
#include "members/memberbook.h"
#include "members/memberscsv.h"
#include "members/statement.h"
#include "money/amountsfile.h"
#include "money/moneybook.h"
#include "money/summarycsv.h"
#include "results/drawcsv.h"
#include "runfolders.h"
#include "session/messages.h"
#include "shell/instancelock.h"
#include "storage/drawarchive.h"
#include "storage/penafile.h"
#include "storage/recordfile.h"
#include "storage/settingsfile.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::app {

namespace {

constexpr std::string_view kUsage =
    "Uso: kalibet [--data-dir CARPETA] [orden]\n"
    "Sin orden abre la ventana del programa.\n"
    "\n"
    "Opciones:\n"
    "  --data-dir CARPETA    guarda los archivos del programa (sorteos, peñas, configuración...)\n"
    "                        en esa carpeta, que se crea si no existe. Sin ella: la carpeta del\n"
    "                        programa si se puede escribir; si no, la carpeta de datos del\n"
    "                        usuario (~/.local/share/kalibet)\n"
    "  --import-csv ARCHIVO  añade los sorteos de un archivo CSV al archivo de sorteos de la\n"
    "                        carpeta de datos y muestra el resumen (una línea por sorteo:\n"
    "                        dd/mm/aaaa;n1;n2;n3;n4;n5;n6;C;R, cabecera opcional, separados\n"
    "                        por punto y coma o por coma; R vacío si no hay reintegro)\n"
    "  --summary-csv ARCHIVO escribe el resumen de las peñas en un archivo CSV (una línea por\n"
    "                        peña: nombre, tipo, apuestas, días, creación, sorteos jugados,\n"
    "                        aciertos de 3, 4, 5, 5+C y 6, euros ganados, gastados, balance y\n"
    "                        sorteos sin importe; separados por punto y coma)\n"
    "  --members-csv ARCHIVO escribe las cuentas de los socios de las peñas en un archivo CSV\n"
    "                        (una línea por socio: peña, socio, participaciones, pagado, parte\n"
    "                        del gasto, parte de los premios y balance; separados por punto y\n"
    "                        coma)\n"
    "  --import-members ARCHIVO\n"
    "                        añade a las peñas los socios de un archivo CSV (una línea por\n"
    "                        socio: peña;nombre;participaciones[;desde], desde dd/mm/aaaa o el\n"
    "                        día de creación de la peña) y muestra el resumen\n"
    "  -h, --help            muestra esta ayuda\n"
    "  --version             muestra el nombre y la versión del programa\n"
    "\n"
    "Con la ventana valen también las opciones de Qt (-style ESTILO, -platform NOMBRE...).\n"
    "\n"
    "Estado de salida: 0 si la orden se hizo, 1 si se rechazó, 2 si la línea de órdenes no es\n"
    "válida (opción desconocida o sin su argumento).\n";

constexpr std::string_view kSeeHelp = " Use kalibet --help para ver las opciones.";

void print(std::FILE* to, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

/// Qt's own options for the window, as QGuiApplication and QApplication take them (with one dash
/// or two; those with a value also as -option=value).
struct QtOption
{
    std::string_view name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"style", true},           {"stylesheet", true},
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"qmljsdebugger", true},   {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

/// The Qt option an argument names ("-style", "--style", "-style=Fusion"), if any.
const QtOption* qtOption(std::string_view arg)
{
    if (arg.starts_with("--")) {
        arg.remove_prefix(2);
    } else if (arg.starts_with("-")) {
        arg.remove_prefix(1);
    } else {
        return nullptr;
    }
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const QtOption& o : kQtOptions) {
        if (o.name == name && (o.takesValue || name.size() == arg.size())) {
            return &o;
        }
    }
    return nullptr;
}

std::string quotedArg(std::string_view arg)
{
    return "«" + std::string(arg) + "»";
}

/// The folders of a run without a window; the reason on standard error when they cannot be used.
std::optional<session::DataFolders> folders(const CommandLineRequest& request, bool prepare)
{
    const session::DataFolderChoice choice = foldersOfRun(request.dataDir, prepare);
    if (!choice.ok()) {
        print(stderr, session::dataFolderMessage(*choice.problem).text + "\n");
        return std::nullopt;
    }
    return choice.folders;
}

int help(const CommandLineRequest& request)
{
    print(stdout, kUsage);
    const session::DataFolderChoice choice = foldersOfRun(request.dataDir, false);
    print(stdout, "\nCarpeta de datos de esta ejecución: " + choice.folders.data.string() + " (" +
                      session::describeSource(choice.source) + ").\n");
    if (!choice.ok()) {
        print(stderr, session::dataFolderMessage(*choice.problem).text + "\n");
        return 1;
    }
    return 0;
}

/// The one-copy lock of the data folder, as the window takes it; false (with the reason on
/// standard error) while another copy of the program uses the folder.
bool lockFolder(ui::InstanceLock& lock)
{
    if (!lock.tryLock()) {
        print(stderr, session::alreadyRunningMessage().text + "\n");
        return false;
    }
    return true;
}

/// The draw archive opened and the prize amounts read, for an order that reads the draws; false
/// (with the reason on standard error) when the archive cannot be opened. Damaged amounts are set
/// aside and told, and the order goes on without them.
bool openDraws(storage::DrawArchive& archive, money::PrizeAmountsFile& amounts)
{
    if (const storage::IoResult r = archive.open(); !r) {
        print(stderr, session::storageFailureMessage(r, "abrir el archivo de sorteos").text + "\n");
        return false;
    }
    if (const money::PrizeAmountsFile::LoadResult loaded = amounts.load(); loaded.setAside) {
        print(stderr, money::amountsLoadMessage(loaded).text + "\n");
    }
    return true;
}

/// What an order that reads the draws holds while it runs: the data folder's one-copy lock, the
/// draw archive and the prize amounts.
struct OpenDraws
{
    explicit OpenDraws(const std::filesystem::path& dataPath)
        : lock(dataPath)
        , archive(dataPath)
        , amounts(dataPath)
    {}

    /// The lock taken, then the draws opened; false (with the reason on standard error) when
    /// either fails.
    bool open() { return lockFolder(lock) && openDraws(archive, amounts); }

    ui::InstanceLock lock;
    storage::DrawArchive archive;
    money::PrizeAmountsFile amounts;
};

/// Writes an export's text to `file`; false (with the reason, under `title`, on standard error)
/// when it cannot be written.
bool writeExport(const std::filesystem::path& file, std::string_view text, const char* title)
{
    const storage::IoResult written = results::writeCsvFile(file, text);
    if (!written) {
        print(stderr, results::exportFailedMessage(title, written, file).text + "\n");
        return false;
    }
    return true;
}

int importCsv(const std::filesystem::path& file, const std::filesystem::path& dataPath)
{
    OpenDraws draws(dataPath);
    if (!draws.open()) {
        return 1;
    }
    storage::DrawArchive& archive = draws.archive;
    money::PrizeAmountsFile& amounts = draws.amounts;
    const domain::SystemClock clock;
    const results::CsvImportSummary summary =
        results::importDrawsCsvFile(archive, file, clock.today(), &amounts);
    archive.close();
    const std::string text = results::summaryText(summary);
    print(summary.ok ? stdout : stderr, text);
    return summary.ok ? 0 : 1;
}

/// The price of a bet as knums.ini holds it, read without creating or changing the file.
double storedPrice(const std::filesystem::path& dataPath)
{
    std::vector<std::uint8_t> bytes;
    if (storage::readWholeFile(dataPath / storage::SettingsFile::kFileName, bytes) &&
        bytes.size() >= storage::SettingsRecord::kSize) {
        const storage::SettingsRecord s =
            storage::decodeSettings(std::span(bytes).first(storage::SettingsRecord::kSize));
        if (s.pricePerBet > 0) {
            return s.pricePerBet;
        }
    }
    return storage::SettingsFile::kDefaultPrice;
}

/// The peña file's records and the history in step with them, as the window keeps them.
struct OpenPenas
{
    std::vector<storage::PenaRecord> penas;
    std::unique_ptr<money::MoneyBook> book;
};

/// Opens the peñas and brings their history in step with them; the reasons on standard error.
/// Without the peña file, or without the history when `historyNeeded` (the members live in it),
/// there is nothing to give; otherwise a history that cannot be read is told and the money is
/// worked out with the bets the peñas hold now.
std::optional<OpenPenas> openPenas(const std::filesystem::path& dataPath, bool historyNeeded)
{
    storage::PenaFile penaFile(dataPath);
    if (const storage::IoResult r = penaFile.open(); !r) {
        print(stderr, session::storageFailureMessage(r, "abrir el archivo de peñas").text + "\n");
        return std::nullopt;
    }
    OpenPenas open;
    open.penas = penaFile.readAll();
    penaFile.close();
    open.book = std::make_unique<money::MoneyBook>(dataPath);
    for (const money::HistoryResult& r :
         {open.book->open(), open.book->penasChanged(open.penas, money::localMoment())}) {
        if (!r.ok || !r.setAsideAs.empty()) {
            print(stderr, money::historyMessage(r).text + "\n");
        }
        if (!r.ok) {
            if (historyNeeded) {
                return std::nullopt;
            }
            break;
        }
    }
    return open;
}

int summaryCsv(const std::filesystem::path& file, const std::filesystem::path& dataPath)
{
    OpenDraws draws(dataPath);
    if (!draws.open()) {
        return 1;
    }
    storage::DrawArchive& archive = draws.archive;
    money::PrizeAmountsFile& amounts = draws.amounts;
    // The money as the window shows it: each peña with the bets it played over time.
    const std::optional<OpenPenas> open = openPenas(dataPath, false);
    if (!open) {
        return 1;
    }
    const std::vector<money::PenaMoney> money = open->book->moneyOfAll(
        open->penas, archive.draws(), amounts.amounts(), storedPrice(dataPath));
    archive.close();
    if (!writeExport(file, money::writeSummaryCsv(open->penas, money), "Exportar resumen")) {
        return 1;
    }
    const std::size_t count = open->penas.size();
    print(stdout, "Resumen de " + std::to_string(count) + (count == 1 ? " peña" : " peñas") +
                      " guardado en " + file.string() + ".\n");
    return 0;
}

int membersCsv(const std::filesystem::path& file, const std::filesystem::path& dataPath)
{
    OpenDraws draws(dataPath);
    if (!draws.open()) {
        return 1;
    }
    storage::DrawArchive& archive = draws.archive;
    money::PrizeAmountsFile& amounts = draws.amounts;
    std::optional<OpenPenas> open = openPenas(dataPath, true);
    if (!open) {
        return 1;
    }
    members::MemberBook book(open->book->history());
    std::vector<members::PenaMembers> all;
    if (const members::Outcome loaded = book.loadAll(open->penas.size(), all);
        !loaded || !loaded.setAsideAs.empty()) {
        print(stderr, members::membersMessage(loaded).text + "\n");
        if (!loaded) {
            return 1;
        }
        // The set-aside file's peñas are adopted again by the new history.
        (void)open->book->penasChanged(open->penas, money::localMoment());
    }
    const money::PricedDraws priced(archive.draws(), amounts.amounts());
    const double price = storedPrice(dataPath);
    std::vector<members::PenaStatement> statements(open->penas.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < open->penas.size(); ++i) {
        if (all[i].empty()) {
            continue;
        }
        const money::PenaMoney money = open->book->moneyOf(
            priced, open->penas[i], static_cast<int>(i + 1), price, false, true);
        statements[i] = members::statementOf(money, all[i]);
        count += statements[i].members.size();
    }
    archive.close();
    if (!writeExport(file, members::writeMembersCsv(open->penas, statements), "Exportar socios")) {
        return 1;
    }
    print(stdout, "Cuentas de " + std::to_string(count) + (count == 1 ? " socio" : " socios") +
                      " guardadas en " + file.string() + ".\n");
    return 0;
}

int importMembers(const std::filesystem::path& file, const std::filesystem::path& dataPath)
{
    ui::InstanceLock lock(dataPath);
    if (!lockFolder(lock)) {
        return 1;
    }
    std::optional<OpenPenas> open = openPenas(dataPath, true);
    if (!open) {
        return 1;
    }
    members::MemberBook book(open->book->history());
    const members::MembersImport result = members::importMembersCsvFile(book, open->penas, file);
    print(result.ok ? stdout : stderr, members::importText(result));
    return result.ok ? 0 : 1;
}

} // namespace

CommandLineRequest parseCommandLine(const std::vector<std::string_view>& args)
{
    using Order = CommandLineRequest::Order;
    CommandLineRequest r;
    bool help = false;
    bool version = false;
    std::string_view orderName;
    const auto refuse = [&r](std::string why) {
        if (r.usageError.empty()) {
            r.usageError = std::move(why) + std::string(kSeeHelp);
        }
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const std::size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, eq);
        // The value of an option: after '=', or the next argument.
        const auto value = [&](std::string_view what) -> std::optional<std::string_view> {
            if (eq != std::string_view::npos) {
                if (eq + 1 == arg.size()) {
                    refuse(std::string(name) + " necesita " + std::string(what) + ".");
                    return std::nullopt;
                }
                return arg.substr(eq + 1);
            }
            if (i + 1 >= args.size()) {
                refuse(std::string(name) + " necesita " + std::string(what) + ".");
                return std::nullopt;
            }
            return args[++i];
        };
        if (name == "--help" || name == "-h") {
            if (eq != std::string_view::npos) {
                refuse("La opción --help no lleva argumento.");
            }
            help = true;
        } else if (name == "--version") {
            if (eq != std::string_view::npos) {
                refuse("La opción --version no lleva argumento.");
            }
            version = true;
        } else if (name == "--data-dir") {
            if (const auto folder = value("una carpeta")) {
                r.dataDir = std::filesystem::path(*folder);
            }
        } else if (name == "--import-csv" || name == "--summary-csv" || name == "--members-csv" ||
                   name == "--import-members") {
            const auto file = value("un archivo");
            if (!file) {
                continue;
            }
            if (!orderName.empty()) {
                refuse("Sólo se puede dar una orden: " + std::string(orderName) + " o " +
                       std::string(name) + ".");
                continue;
            }
            orderName = name;
            r.order = name == "--import-csv"    ? Order::ImportCsv
                      : name == "--summary-csv" ? Order::SummaryCsv
                      : name == "--members-csv" ? Order::MembersCsv
                                                : Order::ImportMembers;
            r.file = std::filesystem::path(*file);
        } else if (const QtOption* qt = qtOption(arg)) {
            if (qt->takesValue && arg.find('=') == std::string_view::npos) {
                if (i + 1 >= args.size()) {
                    refuse("La opción " + std::string(arg) + " necesita un valor.");
                } else {
                    ++i;
                }
            }
        } else if (arg.starts_with("-")) {
            refuse("Opción desconocida: " + quotedArg(arg) + ".");
        } else {
            refuse("Argumento de más: " + quotedArg(arg) + ".");
        }
    }
    if (r.usageError.empty()) {
        if (help) {
            r.order = Order::Help;
        } else if (version) {
            r.order = Order::Version;
        }
    }
    return r;
}

std::optional<std::filesystem::path> dataDirOption(int argc, char* argv[])
{
    return parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc)).dataDir;
}

std::string versionText()
{
    return "Kalibet " KALIBET_VERSION;
}

std::optional<int> runCommandLine(int argc, char* argv[])
{
    using Order = CommandLineRequest::Order;
    const CommandLineRequest request =
        parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    if (!request.usageError.empty()) {
        print(stderr, request.usageError + "\n");
        return 2;
    }
    switch (request.order) {
    case Order::Window:
        return std::nullopt;
    case Order::Version:
        print(stdout, versionText() + "\n");
        return 0;
    case Order::Help: {
        // The program's folder and the user's data folder come from Qt once an application
        // object exists.
        QCoreApplication app(argc, argv);
        return help(request);
    }
    case Order::ImportCsv:
    case Order::SummaryCsv:
    case Order::MembersCsv:
    case Order::ImportMembers:
        break;
    }
    QCoreApplication app(argc, argv);
    const auto chosen = folders(request, true);
    if (!chosen) {
        return 1;
    }
    switch (request.order) {
    case Order::ImportCsv:
        return importCsv(request.file, chosen->data);
    case Order::MembersCsv:
        return membersCsv(request.file, chosen->data);
    case Order::ImportMembers:
        return importMembers(request.file, chosen->data);
    default:
        return summaryCsv(request.file, chosen->data);
    }
}

} // namespace kalibet::app
