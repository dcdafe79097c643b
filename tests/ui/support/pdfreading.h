#pragma once

// Reading back the PDFs the program writes needs Qt PDF, which is not built for mingw. Without it
// the window tests still check that a PDF was written, and end skipped, saying what they did not
// read.

#include <QFile>
#include <QString>
#include <QTest>

#if KALIBET_PDF_VIEW
#include <QPdfDocument>
#endif

namespace kalibet::testing {

/// Whether a PDF's text can be read here.
inline constexpr bool kPdfReadable = KALIBET_PDF_VIEW != 0;

/// The text of a PDF's pages, one after another (empty when it does not load, or without Qt PDF).
inline QString pdfText([[maybe_unused]] const QString& path)
{
    QString text;
#if KALIBET_PDF_VIEW
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None) {
        return {};
    }
    for (int i = 0; i < doc.pageCount(); ++i) {
        text += doc.getAllText(i).text() + QLatin1Char('\n');
    }
#endif
    return text;
}

/// A file that begins as a PDF does and ends with its end-of-file mark.
inline bool looksLikePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

} // namespace kalibet::testing

/// At the end of a test that wrote PDFs: skipped, with what it did not read, without Qt PDF.
#define KALIBET_SKIP_UNREAD_PDF(what)                                                              \
    do {                                                                                           \
        if (!kalibet::testing::kPdfReadable) {                                                     \
            QSKIP("Qt PDF is not built for mingw: " what " not read back");                        \
        }                                                                                          \
    } while (false)
