#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace kalibet::app {

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtSpanish(QCoreApplication& app)
{
    // The program speaks Spanish whatever the machine's locale, so the language is fixed here
    // rather than taken from the user's settings. "qt_es" is the catalogue that brings in those of
    // every Qt module (qtbase_es and the rest).
    // Qt's widgets write numbers by the default locale (the page set-up's "210,00", the
    // preview's zoom): Spain's, like the program's own figures.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qt"),
                          QStringLiteral("_"), qtTranslationsFolder()) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace kalibet::app
