#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <cstring>

namespace kalibet::app {

namespace {

/// The texts of Qt's printer dialog and its printer properties that Qt's Spanish catalogue
/// (Qt 6.4) lacks. Asked before that
/// catalogue, it answers these only and leaves every other text to it.
class MissingQtSpanish final : public QTranslator
{
    Q_DISABLE_COPY_MOVE(MissingQtSpanish)

public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        (void)disambiguation;
        (void)n;
        struct Text
        {
            const char* context;
            const char* source;
            const char* spanish;
        };
        static constexpr Text kTexts[] = {
            {"QPrintSettingsOutput", "Double Sided Printing", "Impresión a doble cara"},
            {"QPrintSettingsOutput", "Pages", "Páginas"},
            {"QPrintSettingsOutput", "Off", "Desactivada"},
            {"QPrintSettingsOutput", "Long side binding", "Encuadernación por el lado largo"},
            {"QPrintSettingsOutput", "Short side binding", "Encuadernación por el lado corto"},
            {"QPrintPropertiesWidget", "Advanced", "Avanzado"},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             "Hay opciones en conflicto. Corríjalas, por favor."},
        };
        if (context == nullptr || sourceText == nullptr) {
            return {};
        }
        for (const Text& t : kTexts) {
            if (std::strcmp(context, t.context) == 0 && std::strcmp(sourceText, t.source) == 0) {
                return QString::fromUtf8(t.spanish);
            }
        }
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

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
    // Installed last, asked first.
    QCoreApplication::installTranslator(new MissingQtSpanish(&app));
    return true;
}

} // namespace kalibet::app
