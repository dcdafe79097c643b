#include "programlook.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <algorithm>
#include <string_view>

namespace kalibet::ui {

LookChoices prepareProgramLook(int argc, char* argv[])
{
#ifdef _WIN32
    // Qt's FreeType engine rather than DirectWrite's: the shipped DejaVu fonts then have the
    // metrics they have on Linux, which the window's layout is made for. A -platform option on
    // the command line still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    }
#endif
    LookChoices choices;
    choices.styleAsked = qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE") ||
                         std::any_of(argv + std::min(argc, 1), argv + argc, [](const char* arg) {
                             const std::string_view a(arg ? arg : "");
                             return a == "-style" || a == "--style" || a.starts_with("-style=") ||
                                    a.starts_with("--style=");
                         });
    return choices;
}

QStringList applyProgramLook([[maybe_unused]] const LookChoices& choices,
                             [[maybe_unused]] const QString& fontsFolder)
{
    QStringList failed;
#ifdef _WIN32
    // Fusion, as on Linux, rather than the Windows style: the windows are laid out for its
    // margins (the native style's buttons leave their captions no room).
    if (!choices.styleAsked) {
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
    // Windows has no DejaVu fonts: the program brings its own, in fonts/ beside it.
    const QDir fonts(fontsFolder.isEmpty()
                         ? QApplication::applicationDirPath() + QStringLiteral("/fonts")
                         : fontsFolder);
    const QStringList names = fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files);
    if (names.isEmpty()) {
        failed.append(QDir::toNativeSeparators(fonts.path()));
    }
    for (const QString& name : names) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0) {
            failed.append(QDir::toNativeSeparators(fonts.filePath(name)));
        }
    }
#endif
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    return failed;
}

} // namespace kalibet::ui
