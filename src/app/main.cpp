#include "addresses.h"
#include "commandline.h"
#include "dialogs.h"
#include "domain/clock.h"
#include "instancelock.h"
#include "presentacion.h"
#include "principal.h"
#include "results/curlhttpclient.h"
#include "services.h"
#include "session/messages.h"

#include <QApplication>
#include <QFont>

#include <memory>

int main(int argc, char* argv[])
{
    // --help and --import-csv run without a window.
    if (const auto status = kalibet::app::runCommandLine(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalibet"));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // The main window's exit path ends the program; the splash closing must not.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::filesystem::path dataPath = QCoreApplication::applicationDirPath().toStdString();
    kalibet::ui::QtDialogs dialogs;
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
            dataPath,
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
