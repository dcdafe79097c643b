#pragma once

#include <QStringList>

namespace kalibet::ui {

/// What the program asked of Qt before its QApplication existed.
struct LookChoices
{
    /// The command line named a style (-style, --style, -style=...): it wins over Fusion.
    bool styleAsked = false;
};

/// Before the QApplication: on Windows, Qt's FreeType font engine for the windows platform
/// (unless QT_QPA_PLATFORM says otherwise), and whether the command line asks for a style, which
/// QApplication takes out of argv.
LookChoices prepareProgramLook(int argc, char* argv[]);

/// After the QApplication: the look the windows are laid out for, the same on every system. On
/// Windows, Fusion (unless a style was asked) and the DejaVu fonts of `fontsFolder` (fonts/
/// beside the executable when empty); everywhere, DejaVu Sans 9 as the application's font.
/// Returns the font files that could not be loaded, and the folder itself when it holds none
/// (with the system's separators, for a message).
QStringList applyProgramLook(const LookChoices& choices, const QString& fontsFolder = {});

} // namespace kalibet::ui
