#pragma once

class QCoreApplication;
class QString;

namespace kalibet::app {

/// Installs Qt's own Spanish texts (standard buttons, file and printer dialogs, the print preview,
/// the context menus of text boxes) on the application, from the system's Qt translations folder
/// (Debian's qt6-translations-l10n), and makes Spain's number formats Qt's default. The
/// translator lives as long as the application. Returns false, with no translator installed, when
/// the translations are not there: Qt's texts then stay in English.
bool installQtSpanish(QCoreApplication& app);

/// The folder where installQtSpanish looks for them.
QString qtTranslationsFolder();

} // namespace kalibet::app
