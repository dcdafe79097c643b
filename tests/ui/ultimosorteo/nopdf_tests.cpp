// The "Último sorteo" tab built without Qt PDF (the Windows build): the official document is not
// shown inside the window but opened, on the user's click, in the system's PDF viewer.
#include "domain/clock.h"
#include "fakedialogs.h"
#include "results/httpclient.h"
#include "session/session.h"
#include "tempdir.h"
#include "uitestmain.h"
#include "ultimosorteo/ultimosorteotab.h"
#include "widgets/backgroundwork.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QUrl>

static_assert(!KALIBET_PDF_VIEW, "this suite is the tab without Qt PDF");

namespace {

class Offline final : public kalibet::results::HttpClient
{
public:
    kalibet::results::HttpResponse get(const std::string&) override
    {
        kalibet::results::HttpResponse r;
        r.error = "sin conexión";
        return r;
    }
};

struct Tab
{
    kalibet::testing::TempDir dir;
    kalibet::domain::FixedClock clock{45700};
    kalibet::testing::FakeDialogs dialogs;
    Offline http;
    Offline files;
    kalibet::session::Session session{dir.path(), clock};
    kalibet::ui::BackgroundWork work;
    kalibet::ui::UltimoSorteoTab tab{
        kalibet::ui::Services{clock, dialogs, http, files, "http://127.0.0.1:9"}, session, work};
};

// A one-page PDF as a PDF writer makes it, under a name with an accent.
std::filesystem::path writePdf(const kalibet::testing::TempDir& dir)
{
    const auto file = dir / "acta_Á.pdf";
    QPdfWriter writer(QString::fromStdU16String(file.u16string()));
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("Acta del sorteo"));
    painter.end();
    return file;
}

} // namespace

class NoPdfTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A document that is there: the panel with its button takes the text's place, and the click
    // hands the file, accent and all, to the system's viewer through the desktop's services.
    void theDocumentOpensInTheSystemViewerOnTheClick()
    {
        Tab t;
        t.tab.resize(900, 500);
        t.tab.show();
        t.tab.showMessage(QStringLiteral("Sin documento"));
        const auto file = writePdf(t.dir);
        QVERIFY(t.tab.showDocument(file));
        QVERIFY(t.tab.webBrowser1->isVisible());
        QVERIFY(!t.tab.text1->isVisible());
        QVERIFY(t.dialogs.links.isEmpty()); // nothing opens by itself
        if (const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS"); !folder.isEmpty()) {
            QVERIFY(t.tab.grab().save(folder + QStringLiteral("/ultimo-sorteo-sin-pdf.png")));
        }
        QTest::mouseClick(t.tab.openDocument, Qt::LeftButton);
        QCOMPARE(t.dialogs.links.size(), 1);
        const QUrl url(t.dialogs.links.front());
        QVERIFY2(url.isLocalFile(), qPrintable(t.dialogs.links.front()));
        QCOMPARE(url.toLocalFile(),
                 QDir::fromNativeSeparators(QString::fromStdU16String(file.u16string())));
        QVERIFY(url.toLocalFile().endsWith(QStringLiteral("/acta_Á.pdf")));
    }

    // What is not a PDF (an error page saved in its place, or nothing at all) is not offered:
    // the text stays and the caller says the document could not be shown.
    void whatIsNoPdfIsNotOffered()
    {
        Tab t;
        t.tab.show();
        t.tab.showMessage(QStringLiteral("Sin documento"));
        t.dir.write("guiauso.pdf", std::string_view("<html>Not Found</html>"));
        QVERIFY(!t.tab.showDocument(t.dir / "guiauso.pdf"));
        QVERIFY(!t.tab.showDocument(t.dir / "missing.pdf"));
        QVERIFY(t.tab.text1->isVisible());
        QVERIFY(!t.tab.webBrowser1->isVisible());
    }
};

KALIBET_UI_TEST_MAIN(NoPdfTests)
#include "nopdf_tests.moc"
