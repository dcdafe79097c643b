// The command line of the built program: kalibet --help, kalibet --import-csv FILE, and
// --data-dir. The program is run from a copy in a temporary folder, since it imports into the
// folder it runs from when it can write there; the user's data folder is a temporary one too
// (XDG_DATA_HOME).

#include "instancelock.h"
#include "results/drawcsv.h"
#include "session/datafolder.h"
#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace kt = kalibet::testing;

namespace {

struct Outcome
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CommandLine : public ::testing::Test
{
protected:
    CommandLine()
    {
        // A hard link runs as itself (its folder is the data folder); a copy where that fails.
        std::error_code ec;
        std::filesystem::create_hard_link(KALIBET_EXE, m_program, ec);
        if (ec) {
            std::filesystem::copy_file(KALIBET_EXE, m_program);
        }
        std::filesystem::create_directory(m_runtime);
        std::filesystem::permissions(m_runtime, std::filesystem::perms::owner_all);
    }

    Outcome run(const std::string& arguments) const
    {
        // The window's run must not find a display to open on.
        const std::string command = "env -u DISPLAY QT_QPA_PLATFORM=offscreen XDG_DATA_HOME='" +
                                    m_xdg.path().string() + "' XDG_RUNTIME_DIR='" +
                                    m_runtime.string() + "' '" + m_program.string() + "' " +
                                    arguments + " >'" + (m_scratch / "out").string() + "' 2>'" +
                                    (m_scratch / "err").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readText(m_scratch / "out");
        r.err = readText(m_scratch / "err");
        return r;
    }

    std::string quoted(std::string_view name) const
    {
        return "'" + (m_scratch / name).string() + "'";
    }

    std::size_t archiveBytes(const std::filesystem::path& folder) const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(folder / "kalinume.dat", ec);
        return ec ? 0 : static_cast<std::size_t>(size);
    }
    std::size_t archiveBytes() const { return archiveBytes(m_data.path()); }

    /// As a package installs it: the program's folder is not for the user's files.
    void markAsPackaged() const
    {
        m_data.write(kalibet::session::kPackageMarkerName, std::string_view("\n"));
    }
    std::filesystem::path userFolder() const { return m_xdg / "kalibet"; }

    kt::TempDir m_data;                                  ///< the program's folder
    kt::TempDir m_scratch;                               ///< the files it reads and its output
    kt::TempDir m_xdg;                                   ///< XDG_DATA_HOME
    std::filesystem::path m_runtime = m_scratch / "run"; ///< XDG_RUNTIME_DIR, for a quiet Qt
    std::filesystem::path m_program = m_data / "kalibet";
};

} // namespace

TEST_F(CommandLine, HelpListsTheOptions)
{
    const Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--import-csv ARCHIVO"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--help"), std::string::npos);
    EXPECT_NE(r.out.find("--data-dir CARPETA"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(archiveBytes(), 0u);
}

TEST_F(CommandLine, HelpSaysWhichDataFolderTheRunUses)
{
    struct Case
    {
        const char* name;
        bool packaged;
        std::string arguments;
        std::string folder;
        std::string why;
    };
    const std::string chosen = (m_scratch / "elegida").string();
    const Case cases[] = {
        {"writable program folder", false, "--help", m_data.path().string(),
         "la carpeta del programa"},
        {"package's folder", true, "--help", userFolder().string(),
         "la carpeta de datos del usuario"},
        {"--data-dir", true, "--data-dir '" + chosen + "' --help", chosen,
         "elegida con --data-dir"},
        {"--data-dir=", false, "--help --data-dir='" + chosen + "'", chosen,
         "elegida con --data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.packaged) {
            markAsPackaged();
        }
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Carpeta de datos de esta ejecución: " + c.folder + " (" + c.why),
                  std::string::npos)
            << r.out;
        EXPECT_FALSE(std::filesystem::exists(userFolder())) << "--help makes no folder";
        EXPECT_FALSE(std::filesystem::exists(chosen));
    }
}

TEST_F(CommandLine, ImportGoesToTheUsersFolderWhenTheProgramsIsAPackages)
{
    markAsPackaged();
    m_scratch.write("draws.csv", std::string_view("02/01/2025;1;2;3;4;5;6;7;1\n"));
    const Outcome r = run("--import-csv " + quoted("draws.csv"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(archiveBytes(userFolder()), 24u) << "made on the first run";
    EXPECT_FALSE(std::filesystem::exists(m_data / "kalinume.dat"));
    EXPECT_FALSE(std::filesystem::exists(m_data / "kalibet.lock"));

    // The one-copy lock is the user folder's.
    {
        kalibet::ui::InstanceLock running(userFolder());
        ASSERT_TRUE(running.tryLock());
        const Outcome refused = run("--import-csv " + quoted("draws.csv"));
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.starts_with("Kalibet ya está abierto")) << refused.err;
        // A lock on the program's folder does not hold the user's folder.
        kalibet::ui::InstanceLock programs(m_data.path());
        ASSERT_TRUE(programs.tryLock());
    }
    EXPECT_EQ(run("--import-csv " + quoted("draws.csv")).status, 0);
}

TEST_F(CommandLine, DataDirChoosesTheFolderOfTheImport)
{
    m_scratch.write("draws.csv", std::string_view("02/01/2025;1;2;3;4;5;6;7;1\n"));
    const std::filesystem::path chosen = m_scratch / "nueva" / "carpeta";
    const Outcome r =
        run("--data-dir '" + chosen.string() + "' --import-csv " + quoted("draws.csv"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(archiveBytes(chosen), 24u);
    EXPECT_EQ(archiveBytes(), 0u);
    EXPECT_FALSE(std::filesystem::exists(userFolder()));
    {
        kalibet::ui::InstanceLock running(chosen);
        ASSERT_TRUE(running.tryLock());
        EXPECT_EQ(
            run("--import-csv " + quoted("draws.csv") + " --data-dir '" + chosen.string() + "'")
                .status,
            1);
    }
}

TEST_F(CommandLine, AFolderThatCannotBeUsedEndsWithTheReasonAndStatusOne)
{
    m_scratch.write("archivo", std::string_view("no es una carpeta"));
    m_scratch.write("draws.csv", std::string_view("02/01/2025;1;2;3;4;5;6;7;1\n"));
    const std::string file = (m_scratch / "archivo").string();
    struct Case
    {
        std::string arguments;
        std::string err;
    };
    const Case cases[] = {
        // The window's run ends before any window.
        {"--data-dir '" + file + "'",
         "La carpeta de datos indicada, " + file + ", es un archivo, no una carpeta."},
        {"--data-dir '" + file + "' --import-csv " + quoted("draws.csv"),
         "La carpeta de datos indicada, " + file + ", es un archivo, no una carpeta."},
        {"--data-dir '" + file + "/datos' --import-csv " + quoted("draws.csv"),
         "No se puede crear la carpeta de datos " + file + "/datos: "},
        {"--data-dir /proc/self", "No se puede escribir en la carpeta de datos /proc/self: "},
        {"--data-dir", "--data-dir necesita una carpeta."},
        {"--import-csv " + quoted("draws.csv") + " --data-dir=",
         "--data-dir necesita una carpeta."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(archiveBytes(), 0u);
    EXPECT_FALSE(std::filesystem::exists(userFolder()));
}

TEST_F(CommandLine, ImportPrintsTheSummaryAndEndsWithZero)
{
    m_scratch.write("draws.csv", std::string_view("Fecha;N1;N2;N3;N4;N5;N6;C;R\n"
                                                  "02/01/2025;1;2;3;4;5;6;7;1\n"
                                                  "03/01/2025;1;2;3;4;5;6;6;1\n"
                                                  "04/01/2025;11;12;13;14;15;16;17;\n"));
    const Outcome first = run("--import-csv " + quoted("draws.csv"));
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "Sorteos añadidos: 2\n"
                         "Sorteos que ya estaban: 0\n"
                         "Líneas rechazadas: 1\n"
                         "  Línea 3: el complementario 6 está entre los seis números\n");
    EXPECT_TRUE(first.err.empty()) << first.err;
    EXPECT_EQ(archiveBytes(), 2u * 24u);

    const Outcome second = run("--import-csv " + quoted("draws.csv"));
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(second.out.starts_with("Sorteos añadidos: 0\nSorteos que ya estaban: 2\n"))
        << second.out;
    EXPECT_EQ(archiveBytes(), 2u * 24u);
}

TEST_F(CommandLine, RefusalsGoToStandardErrorWithStatusOne)
{
    m_scratch.write("bad.csv", std::string_view("02/01/2025;1;2;3;4;5;99;7;1\n"));
    m_scratch.write("nul.csv", std::string("02/01/2025;1;2;3;4;5;6;7;1\n\0\n", 29));
    struct Case
    {
        std::string arguments;
        std::string err;
    };
    const Case cases[] = {
        {"--import-csv " + quoted("bad.csv"),
         "El archivo no tiene ninguna línea de sorteo válida.\nLíneas rechazadas: 1\n"
         "  Línea 1: el número 99 está fuera de 1..49\n"},
        {"--import-csv " + quoted("nul.csv"),
         "El archivo contiene bytes nulos: no es un archivo de texto CSV.\n"},
        {"--import-csv " + quoted("missing.csv"),
         "No se encuentra el archivo " + (m_scratch / "missing.csv").string() + ".\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(archiveBytes(), 0u);
    }
    const Outcome noFile = run("--import-csv");
    EXPECT_EQ(noFile.status, 1);
    EXPECT_TRUE(noFile.err.starts_with("--import-csv necesita un archivo")) << noFile.err;
}

TEST_F(CommandLine, ASecondCopyOnTheSameFolderIsRefused)
{
    m_scratch.write("draws.csv", std::string_view("02/01/2025;1;2;3;4;5;6;7;1\n"));
    {
        kalibet::ui::InstanceLock running(m_data.path());
        ASSERT_TRUE(running.tryLock());
        const Outcome r = run("--import-csv " + quoted("draws.csv"));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Kalibet ya está abierto con esta carpeta de datos. Cierre la otra "
                         "ventana de Kalibet antes de abrir el programa otra vez.\n");
        EXPECT_EQ(archiveBytes(), 0u);
    }
    EXPECT_EQ(run("--import-csv " + quoted("draws.csv")).status, 0);
    EXPECT_EQ(archiveBytes(), 24u);
}
