#pragma once

class QCoreApplication;
class QString;

namespace kalibet::app {

/// Installs Qt's own Spanish texts (standard buttons, file and printer dialogs, the print preview,
/// the context menus of text boxes) on the application, from the system's Qt translations folder
/// (Debian's qt6-translations-l10n), with the few texts of the printer dialog that catalogue
/// lacks, and makes Spain's number formats Qt's default. The translators live as long as the
/// application. Returns false, with no translator installed, when
/// the translations are not there: Qt's texts then stay in English.
bool installQtSpanish(QCoreApplication& app);

/// The folder where installQtSpanish looks for them.
QString qtTranslationsFolder();

} // namespace kalibet::app
