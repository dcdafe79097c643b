#include "manager/penacommands.h"
#include "session/session.h"
#include "tempdir.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
namespace session = kalibet::session;
namespace kt = kalibet::testing;
namespace money = kalibet::money;
namespace manager = kalibet::manager;
using kt::TempDir;

namespace {

storage::PenaRecord pena(const std::string& name, std::array<std::int16_t, 6> bet,
                         domain::DayCount dia1)
{
    storage::PenaRecord p;
    p.Nombre = name;
    p.NumApuestas = 1;
    p.Diasajugar = "Todos";
    p.Dia1 = dia1;
    std::copy(bet.begin(), bet.end(), p.Apuestas[0].begin());
    return p;
}

} // namespace

TEST(Session, FirstRunInAFolderWithOnlyTheTables)
{
    TempDir dir;
    dir.write("tablas.bin", std::string_view(""));
    dir.write("kaliapu.tmp", std::string_view("left over"));
    dir.write("kalinume.tmp", std::string_view("left over"));
    domain::FixedClock clock(domain::dayCountFromCivil(2026, 12, 13));
    session::Session s(dir.path(), clock);
    s.deleteLeftoverTemp();
    s.openDataFiles();
    EXPECT_FALSE(s.checkTablesFile()) << "an empty tablas.bin passes";
    s.loadSettings();
    EXPECT_FALSE(s.penaFileIsLegacy());
    for (const char* name : {"kaliapu.dat", "kalinume.dat", "kaliwww.txt", "knums.ini"}) {
        EXPECT_TRUE(dir.exists(name)) << name;
    }
    EXPECT_FALSE(dir.exists("kaliapu.tmp"));
    EXPECT_FALSE(dir.exists("kalinume.tmp"));
    EXPECT_EQ(dir.read("knums.ini").size(), 86U);
    EXPECT_FLOAT_EQ(s.settings.pricePerBet, 0.5F);
    EXPECT_EQ(s.settings.statsMonths, 24);

    const auto welcome = s.activate();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->title, "Fichero de peñas vacío");
    EXPECT_FALSE(s.activate()) << "shown once, even while the file is still empty";
    s.closeAll();
    EXPECT_FALSE(s.archive().isOpen());
    EXPECT_FALSE(s.penas().isOpen());
}

TEST(Session, MissingTablesFileGivesErrorNumber53)
{
    TempDir dir;
    domain::FixedClock clock(1);
    session::Session s(dir.path(), clock);
    const auto message = s.checkTablesFile();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, "¡Vaya hombre!");
    EXPECT_EQ(message->text, "No se encuentra un archivo necesario para el funcionamiento del "
                             "programa. Reinstale el programa. Error 53\r\n\r\nSe buscó en " +
                                 (dir / "tablas.bin").string());
    EXPECT_EQ(message->icon, session::Icon::Warning);
}

TEST(Session, NoWelcomeWhenThereArePenas)
{
    TempDir dir;
    domain::FixedClock clock(1);
    session::Session s(dir.path(), clock);
    s.openDataFiles();
    storage::PenaRecord p;
    p.Nombre = "Mía";
    p.NumApuestas = 1;
    ASSERT_TRUE(s.penas().write(p, 1));
    EXPECT_FALSE(s.activate());
}

// A refused write gets "Error de permiso"; any other failure says what could not be done and why.
TEST(Messages, StorageFailure)
{
    EXPECT_EQ(session::storageFailureMessage(storage::IoResult::fromErrno(EACCES), "guardar algo"),
              session::permissionMessage());
    EXPECT_EQ(session::storageFailureMessage(storage::IoResult::fromErrno(EROFS), "guardar algo"),
              session::permissionMessage());
    EXPECT_EQ(
        session::storageFailureMessage(storage::IoResult::fromErrno(ENOSPC), "guardar los sorteos"),
        (session::Message{"No se ha podido guardar los sorteos. Error de disco: " +
                              std::string(std::strerror(ENOSPC)) + ".",
                          "Error de escritura", session::Icon::Warning}));
    EXPECT_EQ(session::storageFailureMessage(storage::IoResult::fromErrno(ENOENT), "leer"),
              (session::Message{"No se ha podido leer. No se encuentra el archivo.",
                                "Error de escritura", session::Icon::Warning}));
}

// The money's history follows what the windows write to the peña file, however they write it:
// a bet changed on a later day is a new version, a deletion moves the later peñas down with
// their history, a new price counts from its moment on.
TEST(Session, TheMoneyHistoryFollowsThePenaFileAndThePrice)
{
    TempDir dir;
    const domain::DayCount day = domain::dayCountFromCivil(2025, 1, 10);
    domain::FixedClock clock(day);
    session::Session s(dir.path(), clock);
    s.openDataFiles();
    s.loadSettings();
    ASSERT_TRUE(s.penas().write(pena("A", {1, 2, 3, 4, 5, 6}, day - 5), 1));
    ASSERT_TRUE(s.penas().write(pena("B", {7, 8, 9, 10, 11, 12}, day - 5), 2));
    // Older than the history: adopted with its bets of now.
    EXPECT_TRUE(s.moneyBook().timeline(2).adoptedAt.has_value());
    EXPECT_EQ(s.moneyBook().timeline(2).versions.size(), 1U);

    clock.set(day + 1);
    ASSERT_TRUE(s.penas().write(pena("B", {13, 14, 15, 16, 17, 18}, day - 5), 2));
    ASSERT_EQ(s.moneyBook().timeline(2).versions.size(), 2U);
    EXPECT_DOUBLE_EQ(s.moneyBook().timeline(2).versions[1].since, day + 1.5);

    s.selectedPena = 1;
    ASSERT_TRUE(manager::deletePena(s).ok());
    const money::PenaTimeline& b = s.moneyBook().timeline(1);
    ASSERT_EQ(b.versions.size(), 2U);
    EXPECT_EQ(b.versions[0].numbers, (std::vector<std::int16_t>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(b.versions[1].numbers, (std::vector<std::int16_t>{13, 14, 15, 16, 17, 18}));

    clock.set(day + 2);
    s.settings.pricePerBet = 1.0F;
    const money::PriceTimeline prices = s.moneyBook().prices(1.0);
    EXPECT_EQ(prices.at(money::drawMoment(day + 1)), 50);
    EXPECT_EQ(prices.at(money::drawMoment(day + 2)), 100);
    EXPECT_FALSE(s.takeHistoryNotice());

    // A new session on the same folder finds it all kept.
    session::Session again(dir.path(), clock);
    again.openDataFiles();
    again.loadSettings();
    EXPECT_EQ(again.moneyBook().timeline(1).versions.size(), 2U);
    EXPECT_EQ(again.moneyBook().prices(1.0).at(money::drawMoment(day + 1)), 50);
}

TEST(Session, ADamagedMoneyHistoryIsSetAsideAndToldOnce)
{
    TempDir dir;
    dir.write("kalihistoria.db", std::string_view("esto no es una base de datos, es texto suelto"));
    domain::FixedClock clock(domain::dayCountFromCivil(2025, 1, 10));
    session::Session s(dir.path(), clock);
    s.openDataFiles();
    s.loadSettings();
    (void)s.moneyBook();
    const auto notice = s.takeHistoryNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->text.find("kalihistoria.bad"), std::string::npos) << notice->text;
    EXPECT_EQ(notice->icon, session::Icon::Warning);
    EXPECT_TRUE(dir.exists("kalihistoria.bad"));
    (void)s.moneyBook();
    EXPECT_FALSE(s.takeHistoryNotice());
}
