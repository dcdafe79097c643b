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
#include "widgets/programlook.h"
#include "widgets/services.h"

#include <QApplication>

#include <cstdio>
#include <memory>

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
    // Before the QApplication, which takes -style out of argv.
    const kalibet::ui::LookChoices look = kalibet::ui::prepareProgramLook(argc, argv);
    QApplication app(argc, argv);
    for (const QString& font : kalibet::ui::applyProgramLook(look)) {
        std::fprintf(stderr, "Kalibet: no se puede cargar la fuente %s\n", qPrintable(font));
    }
    QApplication::setApplicationName(QStringLiteral("Kalibet"));
    // The desktop matches the windows with the entry (and its icon) by this name.
    QApplication::setDesktopFileName(QStringLiteral(KALIBET_APP_ID));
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
