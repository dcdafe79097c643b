#include "answers.h"
#include "domain/calendar.h"
#include "domain/rules.h"
#include "realdraws.h"
#include "results/newsmessage.h"
#include "resultsfixtures.h"
#include "session/session.h"
#include "storage/settingsfile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace results = kalibet::results;
namespace session = kalibet::session;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2025, 1, 20);

// A data folder with draws up to yesterday, one peña and the default settings.
struct Folder
{
    kt::TempDir dir;
    domain::FixedClock clock{kToday};
    session::Session s{dir.path(), clock};

    explicit Folder(int penaCount = 1, domain::DayCount newest = kToday - 1)
    {
        dir.write(storage::DrawArchive::kFileName,
                  kt::encodeArchive({kt::sampleDraw(2024, 12, 1), [newest] {
                                         storage::DrawRecord d = kt::sampleDraw(2024, 12, 2);
                                         d.drawDate = newest;
                                         return d;
                                     }()}));
        s.openDataFiles();
        s.loadSettings();
        for (int i = 1; i <= penaCount; ++i) {
            storage::PenaRecord p;
            p.Nombre = "Peña";
            p.Diasajugar = "Todos";
            p.NumApuestas = 1;
            EXPECT_TRUE(s.penas().write(p, i));
        }
    }
};

// A page of exactly `size` bytes holding `text`.
std::string page(std::string text, std::size_t size)
{
    text.resize(size, '.');
    return text;
}

} // namespace

TEST(NewsMessage, AddressAndPlainAddresses)
{
    EXPECT_EQ(results::newsAddress("  WWW.Kalibet.Example/Noticias   "),
              "http://www.kalibet.example/noticias/kinforme.dat");
    for (const char* good :
         {"www.kalibet.example", "/www.nuevo.example", "a-b.example/x/y", "x123.example"}) {
        EXPECT_TRUE(results::isPlainWebAddress(good)) << good;
    }
    for (const char* bad : {"", "evil.example?x=1", "user@evil.example", "evil.example:8080", "a b",
                            "evil.example\\x", "dominio.españa"}) {
        EXPECT_FALSE(results::isPlainWebAddress(bad)) << bad;
    }
    EXPECT_TRUE(results::isPlainWebAddress(std::string(60, 'a')));
    EXPECT_FALSE(results::isPlainWebAddress(std::string(61, 'a')));
}

TEST(NewsMessage, OnlyALongAndChangedPageIsANewMessage)
{
    struct Case
    {
        std::size_t previous; // bytes of the old informe.dat
        std::size_t fetched;
        bool shown;
    };
    for (const Case c :
         {Case{0, 300, false}, Case{0, 301, true}, Case{400, 400, false}, Case{400, 401, true}}) {
        Folder f;
        f.dir.write("informe.dat", std::string(c.previous, 'o'));
        kt::FakeHttp http(kt::okReply(""));
        http.reply.body = page("<html><body>Noticias</body></html>", c.fetched);
        const results::NewsOutcome out = results::fetchNews(http, f.s);
        EXPECT_TRUE(out.fetched);
        EXPECT_EQ(out.showInformationWindow, c.shown) << c.previous << " " << c.fetched;
        EXPECT_FALSE(out.newWebAddress);
        EXPECT_EQ(f.dir.read("informe.dat").size(), c.fetched) << "replaced whole";
        ASSERT_EQ(http.asked.size(), 1U);
        EXPECT_EQ(http.asked[0], "http://www.kalibet.example/kinforme.dat");
    }
}

TEST(NewsMessage, AFailedDownloadKeepsTheOldPage)
{
    std::string binary(4000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    struct Case
    {
        const char* what;
        results::HttpResponse reply;
    };
    const Case cases[] = {
        {"a 404 with a page", {404, "Not Found", page("<p>error</p>", 600), {}}},
        {"junk holding NUL bytes", kt::okReply(binary)},
        {"a page one byte too big", kt::okReply(page("<p>x</p>", results::kLargestNews + 1))},
    };
    for (const Case& c : cases) {
        Folder f;
        const std::string old = page("<p>vieja</p>", 500);
        f.dir.write("informe.dat", old);
        kt::FakeHttp http(c.reply);
        const results::NewsOutcome out = results::fetchNews(http, f.s);
        EXPECT_FALSE(out.showInformationWindow) << c.what;
        const auto kept = f.dir.read("informe.dat");
        EXPECT_EQ(std::string(kept.begin(), kept.end()), old) << c.what;
        EXPECT_FALSE(f.dir.exists("informe.tmp")) << c.what;
    }
    // The largest page taken.
    Folder f;
    f.dir.write("informe.dat", page("<p>vieja</p>", 500));
    kt::FakeHttp http(kt::okReply(page("<p>nueva</p>", results::kLargestNews)));
    EXPECT_TRUE(results::fetchNews(http, f.s).showInformationWindow);
    EXPECT_EQ(f.dir.read("informe.dat").size(), results::kLargestNews);
}

TEST(NewsMessage, TheWebMarkerMovesTheMakersAddress)
{
    struct Case
    {
        const char* marker;
        const char* stored; // nullptr: the old address stays
    };
    for (const Case c :
         {Case{"web: www.nuevo.example>", "/www.nuevo.example"},
          Case{"web:www.nuevo.example/k>", "www.nuevo.example/k"},
          Case{"WEB:www.kalibet.example>", nullptr}, Case{"web:evil.example?q=1>", nullptr},
          Case{"web:user@evil.example>", nullptr}}) {
        Folder f;
        kt::FakeHttp http(kt::okReply(""));
        http.reply.body = page(std::string("<p>Hola</p><!-- ") + c.marker + " -->", 350);
        const results::NewsOutcome out = results::fetchNews(http, f.s);
        EXPECT_TRUE(out.showInformationWindow) << c.marker;
        EXPECT_TRUE(out.messages.empty());
        const std::string expected = c.stored != nullptr ? c.stored : "www.kalibet.example";
        EXPECT_EQ(out.newWebAddress.has_value(), c.stored != nullptr) << c.marker;
        EXPECT_EQ(domain::trimSpaces(f.s.settings.webAddress), expected) << c.marker;
        // Saved in knums.ini.
        EXPECT_EQ(domain::trimSpaces(f.s.settingsFile().read().webAddress), expected) << c.marker;
    }
}

TEST(NewsMessage, NotFetchedWithoutPenasOrWithTodaysDraw)
{
    struct Case
    {
        const char* name;
        int penas;
        domain::DayCount newest;
        bool pageCreated;
    };
    for (const Case c :
         {Case{"no peña", 0, kToday - 1, true}, Case{"newest draw today", 1, kToday, false}}) {
        Folder f(c.penas, c.newest);
        kt::FakeHttp http(kt::okReply(""));
        http.reply.body = page("<p>nueva</p>", 800);
        const results::NewsOutcome out = results::fetchNews(http, f.s);
        EXPECT_FALSE(out.fetched) << c.name;
        EXPECT_FALSE(out.showInformationWindow) << c.name;
        EXPECT_TRUE(http.asked.empty()) << c.name;
        EXPECT_EQ(f.dir.exists("informe.dat"), c.pageCreated) << c.name;
    }
}

TEST(NewsPage, TheDeclaredCharset)
{
    struct Case
    {
        const char* text;
        const char* charset;
    };
    for (const Case c : {
             Case{"text/html; charset=UTF-8", "utf-8"},
             Case{"text/html;charset=\"ISO-8859-1\"", "iso-8859-1"},
             Case{"text/html; Charset = windows-1252 ; q=1", "windows-1252"},
             Case{"<meta charset='utf-8'/>", "utf-8"},
             Case{"text/html", ""},
             Case{"", ""},
         }) {
        EXPECT_EQ(results::declaredCharset(c.text), c.charset) << c.text;
    }
    EXPECT_EQ(results::metaCharset("<html><head><title>charset=x</title><META "
                                   "HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                   "charset=utf-8\"></head>"),
              "utf-8");
    EXPECT_EQ(results::metaCharset("<meta name=\"x\"><meta charset=\"latin1\">"), "latin1");
    EXPECT_EQ(results::metaCharset("<p>charset=utf-8</p>"), "") << "only a <meta> declares it";
}

// The news page is decoded by the charset its server or its <meta> declares, Windows-1252 when
// none does: "España 5 €" in each encoding comes out the same.
TEST(NewsPage, DecodedByItsDeclaredCharset)
{
    const std::string utf8 = "Espa\xC3\xB1"
                             "a 5 \xE2\x82\xAC";
    const std::string cp1252 = "Espa\xF1"
                               "a 5 \x80";
    const std::string latin1 = "Espa\xF1"
                               "a 5 EUR";
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* header;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing declared", "<p>" + cp1252 + "</p>", "", "<p>España 5 €</p>"},
        {"header utf-8", "<p>" + utf8 + "</p>", "utf-8", "<p>España 5 €</p>"},
        {"meta charset", "<meta charset=\"UTF-8\"><p>" + utf8 + "</p>", "",
         "<meta charset=\"UTF-8\"><p>España 5 €</p>"},
        {"meta http-equiv",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + utf8, "",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">España 5 €"},
        {"meta latin1", "<meta charset=\"ISO-8859-1\">" + latin1, "",
         "<meta charset=\"ISO-8859-1\">España 5 EUR"},
        {"header latin1", latin1, "iso-8859-1", "España 5 EUR"},
        {"header windows-1252", cp1252, "windows-1252", "España 5 €"},
        {"the header wins over the meta", "<meta charset=\"utf-8\">" + cp1252, "windows-1252",
         "<meta charset=\"utf-8\">España 5 €"},
        {"an unknown header charset leaves the meta", "<meta charset=\"utf-8\">" + utf8, "x-bogus",
         "<meta charset=\"utf-8\">España 5 €"},
        {"a byte-order mark", "\xEF\xBB\xBF" + utf8, "", "España 5 €"},
        {"bad bytes in a utf-8 page",
         "a\xF1"
         "b\xC3",
         "utf-8",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(results::decodeNewsPage(c.bytes, c.header), c.expected) << c.name;
    }
}

// The charset of the server's Content-Type header is kept beside informe.dat, so the page reads
// right whenever the information window opens it; a failed download keeps both files.
TEST(NewsPage, TheHeadersCharsetIsKeptWithThePage)
{
    Folder f;
    const std::string text = page("<p>Espa\xC3\xB1"
                                  "a</p>",
                                  400);
    kt::FakeHttp http(kt::okReply(text));
    http.reply.contentType = "text/html; charset=UTF-8";
    EXPECT_TRUE(results::fetchNews(http, f.s).showInformationWindow);
    const auto cs = f.dir.read("informe.cs");
    EXPECT_EQ(std::string(cs.begin(), cs.end()), "utf-8");
    const std::filesystem::path pagePath = f.dir.path() / "informe.dat";
    const auto bytes = f.dir.read("informe.dat");
    const std::string stored(bytes.begin(), bytes.end());
    EXPECT_TRUE(results::newsPageText(stored, pagePath).starts_with("<p>España</p>"));

    // A failed download: the page and its charset stay.
    http.reply = {500, "Internal Server Error", "", {}};
    (void)results::fetchNews(http, f.s);
    EXPECT_EQ(f.dir.read("informe.dat"), bytes);
    EXPECT_TRUE(f.dir.exists("informe.cs"));

    // A new page whose header names no charset: Windows-1252, unless its <meta> says otherwise.
    http.reply = kt::okReply(page("<p>Espa\xF1"
                                  "a</p>",
                                  500));
    (void)results::fetchNews(http, f.s);
    EXPECT_FALSE(f.dir.exists("informe.cs"));
    const auto latest = f.dir.read("informe.dat");
    EXPECT_TRUE(results::newsPageText(std::string(latest.begin(), latest.end()), pagePath)
                    .starts_with("<p>España</p>"));
}
