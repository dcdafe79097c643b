#include "session/session.h"
#include "tempdir.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
namespace session = kalibet::session;
namespace kt = kalibet::testing;
using kt::TempDir;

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
