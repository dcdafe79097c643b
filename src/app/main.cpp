#include "addresses.h"
#include "commandline.h"
#include "domain/clock.h"
#include "qttranslations.h"
#include "results/curlhttpclient.h"
#include "runfolders.h"
#include "session/messages.h"
#include "shell/instancelock.h"
#include "shell/presentacion.h"
#include "shell/principal.h"
#include "widgets/dialogs.h"
#include "widgets/services.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // A window program has no console: started from one (kalibet --help, --import-csv), it
    // writes to that one.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        (void)std::freopen("CONOUT$", "w", stdout);
        (void)std::freopen("CONOUT$", "w", stderr);
    }
#endif
    // A usage error, --help, --version, --import-csv and --summary-csv run without a window (each
    // with --data-dir, if given).
    if (const auto status = kalibet::app::runCommandLine(argc, argv)) {
        return *status;
    }
#ifdef _WIN32
    // Qt's FreeType engine rather than DirectWrite's: the shipped DejaVu fonts then have the
    // metrics they have on Linux, which the window's layout is made for. A -platform option on
    // the command line still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
#endif
    QApplication app(argc, argv);
#ifdef _WIN32
    // Fusion, as on Linux, rather than the Windows style: the windows are laid out for its
    // margins (the native style's buttons leave their captions no room). -style still wins.
    const bool styleAsked = qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE") ||
                            std::any_of(argv + 1, argv + argc, [](const char* arg) {
                                const std::string_view a(arg);
                                return a.starts_with("-style") || a.starts_with("--style");
                            });
    if (!styleAsked) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    // Windows has no DejaVu fonts: the program brings its own, in fonts/ beside it.
    const QDir fonts(QApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0) {
            std::fprintf(stderr, "Kalibet: no se puede cargar la fuente %s\n",
                         qPrintable(fonts.filePath(name)));
        }
    }
#endif
    QApplication::setApplicationName(QStringLiteral("Kalibet"));
    // The desktop matches the windows with the entry (and its icon) by this name.
    QApplication::setDesktopFileName(QStringLiteral(KALIBET_APP_ID));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    if (!kalibet::app::installQtSpanish(app)) {
        std::fprintf(stderr,
                     "Kalibet: no se encuentran las traducciones de Qt al español en %s (paquete "
                     "qt6-translations-l10n); los diálogos de Qt saldrán en inglés.\n",
                     qPrintable(kalibet::app::qtTranslationsFolder()));
    }
    // The main window's exit path ends the program; the splash closing must not.
    QApplication::setQuitOnLastWindowClosed(false);

    kalibet::ui::QtDialogs dialogs;
    const auto dataDir = kalibet::app::dataDirOption(argc, argv);
    const kalibet::session::DataFolderChoice folders = kalibet::app::foldersOfRun(dataDir, true);
    if (!folders.ok()) {
        // Said once, and the program ends: without a folder to write there is nothing to run.
        const kalibet::session::Message message =
            kalibet::session::dataFolderMessage(*folders.problem);
        std::fprintf(stderr, "%s\n", message.text.c_str());
        if (!dataDir) {
            dialogs.message(nullptr, message);
        }
        return 1;
    }
    const std::filesystem::path& dataPath = folders.folders.data;
    kalibet::domain::SystemClock clock;
    kalibet::results::CurlHttpClient http(kalibet::results::CurlOptions::forResults());
    kalibet::results::CurlHttpClient files(kalibet::results::CurlOptions::forFiles());

    kalibet::ui::InstanceLock lock(dataPath);
    if (!lock.tryLock()) {
        dialogs.message(nullptr, kalibet::session::alreadyRunningMessage());
        return 1;
    }

    kalibet::ui::Presentacion splash;
    std::unique_ptr<kalibet::ui::Principal> principal;
    QObject::connect(&splash, &kalibet::ui::Presentacion::entered, &app, [&] {
        principal = std::make_unique<kalibet::ui::Principal>(
            folders.folders,
            kalibet::ui::Services{clock, dialogs, http, files, kalibet::addresses::kOperatorHost});
        splash.close();
        if (!principal->startup()) {
            principal->exitPath();
            return;
        }
        principal->showAndActivate();
    });
    splash.show();
    return QApplication::exec();
}
