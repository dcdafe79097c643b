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
    Folder f;
    const std::string old = page("<p>vieja</p>", 500);
    f.dir.write("informe.dat", old);
    kt::FakeHttp http(kt::okReply(""));
    http.reply = {404, "Not Found", page("<p>error</p>", 600), {}};
    const results::NewsOutcome out = results::fetchNews(http, f.s);
    EXPECT_FALSE(out.showInformationWindow);
    const auto kept = f.dir.read("informe.dat");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), old);
    EXPECT_FALSE(f.dir.exists("informe.tmp"));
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
