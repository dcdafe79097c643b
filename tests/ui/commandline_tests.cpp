// The command line of the built program: kalibet --help, kalibet --import-csv FILE. The program
// is run from a copy in a temporary folder, since it imports into the folder it runs from.

#include "instancelock.h"
#include "results/drawcsv.h"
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
    }

    Outcome run(const std::string& arguments) const
    {
        const std::string command = "'" + m_program.string() + "' " + arguments + " >'" +
                                    (m_scratch / "out").string() + "' 2>'" +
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

    std::size_t archiveBytes() const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(m_data / "kalinume.dat", ec);
        return ec ? 0 : static_cast<std::size_t>(size);
    }

    kt::TempDir m_data;    ///< the program's folder
    kt::TempDir m_scratch; ///< the files it reads and its output
    std::filesystem::path m_program = m_data / "kalibet";
};

} // namespace

TEST_F(CommandLine, HelpListsTheOptions)
{
    const Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--import-csv ARCHIVO"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--help"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(archiveBytes(), 0u);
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
