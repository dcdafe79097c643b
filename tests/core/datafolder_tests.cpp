// Where a run keeps its files: the program's folder when it can be written, the user's data
// folder when not, the --data-dir folder when given, and one clear problem when none can be used.
// The tests may run as root, which ignores permission bits: a folder that really cannot be
// written is one under /proc, and one that cannot be created has a file as its parent.

#include "domain/clock.h"
#include "session/datafolder.h"
#include "session/session.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <set>

namespace session = kalibet::session;
using kalibet::testing::TempDir;
using session::DataFolderError;
using session::DataFolderSource;

namespace {

/// A probe that says no for the folders listed, and really tries the others.
session::WritableProbe probeRefusing(std::set<std::filesystem::path> refused)
{
    // The set moves into the lambda, so the probe owns it and can outlive this call. A listed
    // folder is rejected before the real probe runs, so nothing is created there even for a
    // moment.
    return [refused = std::move(refused)](const std::filesystem::path& folder) {
        return refused.count(folder) == 0 && session::canCreateFileIn(folder);
    };
}

bool isEmptyFolder(const std::filesystem::path& folder)
{
    // Throws when the folder does not exist, so it suits only folders the test knows are there.
    return std::filesystem::is_empty(folder);
}

} // namespace

TEST(DataFolder, TheRealProbeCreatesAFileOnlyWhereItCan)
{
    TempDir dir;
    EXPECT_TRUE(session::canCreateFileIn(dir.path()));
    EXPECT_TRUE(isEmptyFolder(dir.path())) << "the probe's file is removed";
    // Not even root may create a file here.
    EXPECT_FALSE(session::canCreateFileIn("/proc/self"));
    dir.write("archivo", std::string_view("x"));
    // A path that names a file and a path that does not exist both give false. The probe does not
    // create the missing folder; that is left to chooseDataFolder.
    EXPECT_FALSE(session::canCreateFileIn(dir / "archivo"));
    EXPECT_FALSE(session::canCreateFileIn(dir / "no-existe"));
}

TEST(DataFolder, AWritableProgramFolderKeepsTheFiles)
{
    TempDir program;
    TempDir home;
    // The braces hold the program's folder, the user's folder and the --data-dir value, absent
    // here. The final true asks for the chosen folder to be prepared, which is why the check that
    // the user's folder was not made means something.
    const auto choice = session::chooseDataFolder({program.path(), home / "kalibet", std::nullopt},
                                                  session::canCreateFileIn, true);
    ASSERT_TRUE(choice.ok());
    EXPECT_EQ(choice.source, DataFolderSource::Program);
    EXPECT_EQ(choice.folders.data, program.path());
    EXPECT_EQ(choice.folders.program, program.path());
    EXPECT_FALSE(std::filesystem::exists(home / "kalibet")) << "the user's folder is not made";
}

TEST(DataFolder, AReadOnlyProgramFolderSendsTheFilesToTheUsersFolder)
{
    TempDir home;
    // Two levels are missing at first, so preparing the folder has to create its parent too.
    const std::filesystem::path user = home / "share" / "kalibet";
    struct Case
    {
        const char* name;
        std::filesystem::path program;
        session::WritableProbe probe;
        // True when the program's folder gets the package marker file.
        bool marker;
    };
    TempDir refusedByProbe;
    TempDir packaged;
    // Three separate reasons lead to the same result. In the last one the real probe would
    // succeed, so only the marker can send the files to the user's folder.
    const Case cases[] = {
        // The real probe on a folder root cannot write.
        {"under /proc", "/proc/self", session::canCreateFileIn, false},
        {"the probe says no", refusedByProbe.path(), probeRefusing({refusedByProbe.path()}), false},
        // Writable (say by root), but a package owns it.
        {"a package's folder", packaged.path(), session::canCreateFileIn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case; otherwise the folder left by the previous one would satisfy
        // the check that it was made.
        std::filesystem::remove_all(user);
        if (c.marker) {
            packaged.write(session::kPackageMarkerName, std::string_view(""));
        }
        const auto choice =
            session::chooseDataFolder({c.program, user, std::nullopt}, c.probe, true);
        ASSERT_TRUE(choice.ok()) << choice.problem->reason;
        EXPECT_EQ(choice.source, DataFolderSource::User);
        EXPECT_EQ(choice.folders.data, user);
        EXPECT_EQ(choice.folders.program, c.program) << "shipped files still come from there";
        EXPECT_TRUE(std::filesystem::is_directory(user)) << "made on the first run";
    }
    // The folder is in fact writable, so finding it empty shows that the probe's answer was
    // respected and no file was tried there.
    EXPECT_TRUE(isEmptyFolder(refusedByProbe.path()));
}

TEST(DataFolder, TheOptionChoosesTheFolderAndMakesIt)
{
    TempDir program;
    TempDir home;
    // Neither level exists yet. The option wins although the program's folder is writable, and the
    // user's folder is not considered.
    const std::filesystem::path chosen = home / "mis" / "datos";
    const auto choice = session::chooseDataFolder({program.path(), home / "kalibet", chosen},
                                                  session::canCreateFileIn, true);
    ASSERT_TRUE(choice.ok());
    EXPECT_EQ(choice.source, DataFolderSource::Option);
    EXPECT_EQ(choice.folders.data, chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_TRUE(isEmptyFolder(program.path())) << "a writable program folder is not used";

    // Without preparing (what --help reports) nothing is made.
    const auto planned = session::chooseDataFolder(
        {program.path(), home / "kalibet", home / "otra"}, session::canCreateFileIn, false);
    // Planning succeeds for a folder that does not exist yet, since it is not probed or created; a
    // caller must not take ok() as proof that the folder is there.
    EXPECT_TRUE(planned.ok());
    EXPECT_EQ(planned.folders.data, home / "otra");
    EXPECT_FALSE(std::filesystem::exists(home / "otra"));
}

TEST(DataFolder, FoldersThatCannotBeUsedAreOneProblemNamingThem)
{
    TempDir program;
    TempDir home;
    home.write("archivo", std::string_view("no soy una carpeta"));
    struct Case
    {
        const char* name;
        std::optional<std::filesystem::path> option;
        std::filesystem::path user;
        // False makes the probe refuse the program's folder, which moves the choice on to the
        // user's folder.
        bool programWritable;
        DataFolderError error;
        std::filesystem::path folder;
        const char* opening;
    };
    // The error depends on what blocks the path: a file at the path itself is NotAFolder, a file
    // higher up is CannotCreate, and an existing folder that takes no files is CannotWrite. The
    // first three rows have a writable program folder, so they also show that a failing --data-dir
    // is reported and not replaced by another folder.
    const Case cases[] = {
        {"--data-dir to a file", home / "archivo", home / "kalibet", true,
         DataFolderError::NotAFolder, home / "archivo", "La carpeta de datos indicada, "},
        {"--data-dir under a file", home / "archivo" / "datos", home / "kalibet", true,
         DataFolderError::CannotCreate, home / "archivo" / "datos",
         "No se puede crear la carpeta de datos "},
        // A --data-dir is made absolute: on Windows that adds the drive (Z:\proc\self under wine).
        {"--data-dir that cannot be written", std::filesystem::path("/proc/self"), home / "kalibet",
         true, DataFolderError::CannotWrite, std::filesystem::absolute("/proc/self"),
         "No se puede escribir en la carpeta de datos "},
        {"user's folder under a file", std::nullopt, home / "archivo" / "kalibet", false,
         DataFolderError::CannotCreate, home / "archivo" / "kalibet",
         "No se puede crear la carpeta de datos "},
        {"user's folder that cannot be written", std::nullopt, "/proc/self", false,
         DataFolderError::CannotWrite, "/proc/self",
         "No se puede escribir en la carpeta de datos "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the program's folder is refused by rule; the user's folder still goes through the
        // real probe, which /proc/self has to fail by itself.
        const auto probe = c.programWritable ? session::WritableProbe(session::canCreateFileIn)
                                             : probeRefusing({program.path()});
        const auto choice =
            session::chooseDataFolder({program.path(), c.user, c.option}, probe, true);
        // Stops here if a folder was chosen after all, because the lines below read the problem.
        ASSERT_FALSE(choice.ok());
        EXPECT_EQ(choice.problem->error, c.error);
        EXPECT_EQ(choice.problem->folder, c.folder);
        const session::Message m = session::dataFolderMessage(*choice.problem);
        // The folder's path has to follow the opening directly, so the user sees which folder
        // failed.
        EXPECT_TRUE(m.text.starts_with(c.opening + c.folder.string())) << m.text;
        EXPECT_NE(m.text.find("--data-dir"), std::string::npos) << "says the way out";
        EXPECT_EQ(m.title, "Carpeta de datos");
    }
    // No failed case fell back to the program's folder or left a probe file in it.
    EXPECT_TRUE(isEmptyFolder(program.path()));
    // The text written above is 18 bytes long; the cases that use this file as a folder must not
    // truncate or replace it.
    EXPECT_EQ(home.read("archivo").size(), 18u) << "the file is left alone";
}

TEST(DataFolder, TheSessionReadsShippedFilesFromTheProgramAndWritesInTheDataFolder)
{
    TempDir program;
    TempDir data;
    program.write("tablas.bin", std::string_view(""));
    kalibet::domain::FixedClock clock(kalibet::domain::dayCountFromCivil(2026, 12, 13));
    {
        // The inner scope ends this session before the files are checked and before a second
        // session uses the same folders.
        session::Session s(session::DataFolders{program.path(), data.path()}, clock);
        s.deleteLeftoverTemp();
        s.openDataFiles();
        // An empty result means that the tables were found; they exist only in the program's
        // folder.
        EXPECT_FALSE(s.checkTablesFile());
        s.loadSettings();
        EXPECT_EQ(s.tablesPath(), program / "tablas.bin");
        EXPECT_EQ(s.shippedPath("historico.csv"), program / "historico.csv");
        s.closeAll();
    }
    // None of these existed beforehand, so opening the data files and loading the settings must
    // have created them, and in the data folder alone.
    for (const char* name : {"kaliapu.dat", "kalinume.dat", "kaliwww.txt", "knums.ini"}) {
        EXPECT_TRUE(data.exists(name)) << name;
        EXPECT_FALSE(program.exists(name)) << name;
    }

    // Without the tables the message says where it looked.
    std::filesystem::remove(program / "tablas.bin");
    // The check needs no open data files, so this session goes straight to it.
    session::Session s(session::DataFolders{program.path(), data.path()}, clock);
    const auto missing = s.checkTablesFile();
    ASSERT_TRUE(missing);
    // The full path is part of the text, after a blank line, so that a user with separate program
    // and data folders can tell which one lacks the file.
    EXPECT_EQ(missing->text, "No se encuentra un archivo necesario para el funcionamiento del "
                             "programa. Reinstale el programa. Error 53\r\n\r\nSe buscó en " +
                                 (program / "tablas.bin").string());
}
