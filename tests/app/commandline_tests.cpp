// The command line of the built program: kalibet --help, --version, --import-csv FILE,
// --summary-csv FILE, --members-csv FILE, --import-members FILE, --data-dir and the usage errors.
// The program is run from a copy in a temporary folder, since it works on the folder it runs from
// when it can write there; the user's data folder is a temporary one too (XDG_DATA_HOME).

#include "domain/text1252.h"
#include "money/amountsfile.h"
#include "product.h"
#include "realdraws.h"
#include "results/drawcsv.h"
#include "session/datafolder.h"
#include "shell/instancelock.h"
#include "storage/penarecord.h"
#include "storage/settingsfile.h"
#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace kt = kalibet::testing;

namespace {

// Runs the built program as a child process and judges it by its exit status, its two output
// streams and the files it leaves behind. A test writes its input into temporary folders, partly
// with the program's own encoders, calls the fixture's run() with the arguments as shell text, and
// compares the Outcome with literal Spanish texts. To act as a second open copy, a test holds an
// InstanceLock in its own process while the child runs. The statuses checked are 0 for success, 1
// for work that was refused and 2 for a usage error.
struct Outcome
{
    // Exit statuses from WEXITSTATUS lie in 0..255, so -1 cannot be mistaken for one; it stands
    // for a run that did not exit normally.
    int status = -1;
    std::string out;
    std::string err;
};

using kalibet::testing::readText;

class CommandLine : public ::testing::Test
{
protected:
    CommandLine()
    {
        // A hard link runs as itself (its folder is the data folder); a copy where that fails.
        std::error_code ec;
        // The error_code overload keeps a failed link, for instance across two file systems, from
        // throwing, so that the fallback below gets its turn. The copy uses the throwing overload:
        // without a program there is nothing to test.
        std::filesystem::create_hard_link(KALIBET_EXE, m_program, ec);
        if (ec) {
            std::filesystem::copy_file(KALIBET_EXE, m_program);
        }
        // Qt warns on standard error when XDG_RUNTIME_DIR is missing or open to other users.
        // Several tests compare standard error exactly or want it empty, so the folder is made
        // here and limited to its owner.
        std::filesystem::create_directory(m_runtime);
        std::filesystem::permissions(m_runtime, std::filesystem::perms::owner_all);
    }

    /// Runs the program with `arguments`. The window's run must not find a display to open on:
    /// offscreen it opens none the test could see; on "xcb" without a display any window the
    /// program tries to open ends it at once with an abort (status -1 here).
    Outcome run(const std::string& arguments, const std::string& platform = "offscreen") const
    {
        // The shell splits `arguments` into words, so callers must quote the paths in it, as
        // quoted() does. The fixture's own paths stand in single quotes, which lets them hold
        // spaces but not a single quote. Both streams go to fixed files that the next run
        // overwrites, which is why the Outcome keeps their contents and not their paths.
        const std::string command =
            "env -u DISPLAY QT_QPA_PLATFORM=" + platform + " XDG_DATA_HOME='" +
            m_xdg.path().string() + "' XDG_RUNTIME_DIR='" + m_runtime.string() + "' '" +
            m_program.string() + "' " + arguments + " >'" + (m_scratch / "out").string() + "' 2>'" +
            (m_scratch / "err").string() + "'";
        // std::system returns a wait status, not the exit code: an exit with 2 has to be unpacked
        // with WEXITSTATUS. When the child was ended by a signal, or could not be started and the
        // call gives -1, WIFEXITED is false and the status stays -1.
        const int raw = std::system(command.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readText(m_scratch / "out");
        r.err = readText(m_scratch / "err");
        return r;
    }

    // Gives a scratch path ready for run(), quotes included. The file need not exist, so it serves
    // for outputs and for missing inputs too. Expected messages show the path without quotes and
    // build it from m_scratch instead.
    std::string quoted(std::string_view name) const
    {
        return "'" + (m_scratch / name).string() + "'";
    }

    // A missing archive and an empty one both give 0. The tests rely on 24 bytes a draw: one
    // imported draw makes 24, two make 48.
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
        // The marker stays for the rest of the test, so runs that need a writable program folder
        // of the user's own must come before this call.
        m_data.write(kalibet::session::kPackageMarkerName, std::string_view("\n"));
    }
    // Only composes the path; the tests use its absence to show that a run made no user folder.
    std::filesystem::path userFolder() const { return m_xdg / "kalibet"; }

    /// The real draws up to 21/01/2025; made-up amounts for 06/01 to 19/01, a 4 paying
    /// `fourOn6January` cents on 06/01 and 30,00 on the other days; and `price` a bet. The
    /// amounts as written.
    kalibet::money::AmountsByDate writeJanuary2025(std::int64_t fourOn6January, float price) const
    {
        namespace storage = kalibet::storage;
        using kalibet::domain::dayCountFromCivil;
        m_data.write("kalinume.dat",
                     kalibet::testing::encodeArchive(
                         kalibet::testing::loadRealDrawsUpTo(dayCountFromCivil(2025, 1, 21))));
        kalibet::money::AmountsByDate amounts;
        for (int day = 6; day <= 19; ++day) {
            amounts[dayCountFromCivil(2025, 1, day)] = kalibet::money::PrizeAmounts{
                {60000000, 6000000, 150000, day == 6 ? fourOn6January : 3000, 400}};
        }
        m_data.write("kalipremios.csv", kalibet::money::writeAmountsCsv(amounts));
        storage::SettingsRecord settings;
        settings.pricePerBet = price;
        settings.webAddress = "www.kalibet.example";
        m_data.write("knums.ini", storage::encodeSettings(settings));
        return amounts;
    }

    kt::TempDir m_data;                                  ///< the program's folder
    kt::TempDir m_scratch;                               ///< the files it reads and its output
    kt::TempDir m_xdg;                                   ///< XDG_DATA_HOME
    // Must stay below m_scratch, as m_program must stay below m_data: members are initialised in
    // declaration order and these initialisers use the folders above them. The folder itself is
    // made in the constructor's body.
    std::filesystem::path m_runtime = m_scratch / "run"; ///< XDG_RUNTIME_DIR, for a quiet Qt
    std::filesystem::path m_program = m_data / "kalibet";
};

} // namespace

TEST_F(CommandLine, HelpListsTheOptions)
{
    const Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--import-csv ARCHIVO"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--summary-csv ARCHIVO"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--help"), std::string::npos);
    EXPECT_NE(r.out.find("--data-dir CARPETA"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;
    // Asking for help must not start an archive in the program's folder.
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
    // Just a path: the folder is not made here, so the check at the end of the loop shows that
    // --help names a folder without creating it.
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
        // The order of the cases matters, since the marker is not removed again. The first case
        // needs the folder without it. The last one says false but runs with the marker still
        // there, which changes nothing because --data-dir decides.
        if (c.packaged) {
            markAsPackaged();
        }
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 0) << r.err;
        // The text sought stops after the reason, without the closing parenthesis, so the program
        // may add words there without breaking the test.
        EXPECT_NE(r.out.find("Carpeta de datos de esta ejecución: " + c.folder + " (" + c.why),
                  std::string::npos)
            << r.out;
        EXPECT_FALSE(std::filesystem::exists(userFolder())) << "--help makes no folder";
        EXPECT_FALSE(std::filesystem::exists(chosen));
    }
}

// Run on "xcb" without a display: a run that tried to open the window would abort instead of
// ending with status 2.
TEST_F(CommandLine, UsageErrorsEndWithStatusTwoAndOneLineWithoutAWindow)
{
    // A valid file, so that where a case names it the refusal can come from the arguments and not
    // from the contents.
    m_scratch.write("draws.csv", std::string_view("02/01/2025;1;2;3;4;5;6;7;1\n"));
    const std::string draws = quoted("draws.csv");
    const std::string chosen = (m_scratch / "elegida").string();
    const std::string help = " Use kalibet --help para ver las opciones.\n";
    struct Case
    {
        std::string arguments;
        std::string err;
    };
    // Besides the plain mistakes, the table fixes some finer rules. An unknown option wins over an
    // earlier --help, so the whole line is checked before anything is printed. An empty value
    // after "=" counts as missing, as in "--import-csv=". Two orders in one line are refused, and
    // the message names them in the order they were given.
    const Case cases[] = {
        {"--bogus x", "Opción desconocida: «--bogus»." + help},
        {"--sumary-csv " + quoted("resumen.csv"), "Opción desconocida: «--sumary-csv»." + help},
        {"-x", "Opción desconocida: «-x»." + help},
        {"--", "Opción desconocida: «--»." + help},
        {"--help --bogus", "Opción desconocida: «--bogus»." + help},
        {"--import-csv", "--import-csv necesita un archivo." + help},
        {"--summary-csv", "--summary-csv necesita un archivo." + help},
        {"--members-csv", "--members-csv necesita un archivo." + help},
        {"--import-members=", "--import-members necesita un archivo." + help},
        {"--import-members " + draws + " --members-csv " + quoted("socios.csv"),
         "Sólo se puede dar una orden: --import-members o --members-csv." + help},
        {"--import-csv=", "--import-csv necesita un archivo." + help},
        {"--data-dir", "--data-dir necesita una carpeta." + help},
        {"--import-csv " + draws + " --data-dir=", "--data-dir necesita una carpeta." + help},
        {"--data-dir '" + chosen + "' --import-csv", "--import-csv necesita un archivo." + help},
        {"--import-csv " + draws + " otro.csv", "Argumento de más: «otro.csv»." + help},
        {"datos", "Argumento de más: «datos»." + help},
        {"--import-csv " + draws + " --summary-csv " + quoted("resumen.csv"),
         "Sólo se puede dar una orden: --import-csv o --summary-csv." + help},
        {"--version=2", "La opción --version no lleva argumento." + help},
        {"-style", "La opción -style necesita un valor." + help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome r = run(c.arguments, "xcb");
        EXPECT_EQ(r.status, 2);
        // Compared whole, not by its beginning, so a Qt warning or a second line on standard error
        // also fails the case.
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Checked once after all the cases: arguments are judged before a folder, lock or archive is
    // made. The summary file is named by the misspelt option and by the case with two orders, and
    // neither may write it.
    EXPECT_EQ(archiveBytes(), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_data / "kalibet.lock"));
    EXPECT_FALSE(std::filesystem::exists(userFolder()));
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "resumen.csv"));
}

TEST_F(CommandLine, VersionPrintsTheNameAndVersion)
{
    const std::string chosen = (m_scratch / "elegida").string();
    // The first element is written as std::string because the loop deduces one element type from
    // the braces, and the second element is a std::string already.
    for (const std::string& arguments :
         {std::string("--version"), "--data-dir '" + chosen + "' --version"}) {
        SCOPED_TRACE(arguments);
        const Outcome r = run(arguments, "xcb");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Kalibet " KALIBET_VERSION "\n");
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_EQ(archiveBytes(), 0u);
    // The about window and the tickets name the same version.
    EXPECT_STREQ(kalibet::product::kNameAndVersion, "Kalibet v." KALIBET_VERSION);
}

// Qt's own options still reach the window: here it ends at once on a data folder that is a file,
// after Qt has taken them, instead of refusing them as unknown.
TEST_F(CommandLine, QtsOwnOptionsGoToTheWindow)
{
    m_scratch.write("archivo", std::string_view("no es una carpeta"));
    const std::string file = (m_scratch / "archivo").string();
    // The forms differ on purpose: value after a space, value after "=", one dash or two, and an
    // option without a value. An option refused as unknown would end with status 2, so status 1
    // with the folder's message shows that the arguments were accepted.
    for (const char* qt : {"-style Fusion", "--style=Fusion", "-reverse", "-platform offscreen"}) {
        SCOPED_TRACE(qt);
        const Outcome r = run(std::string(qt) + " --data-dir '" + file + "'");
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.starts_with("La carpeta de datos indicada, " + file +
                                      ", es un archivo, no una carpeta."))
            << r.err;
    }
}

namespace {

/// The options an option list names: "-h", "--help", "--data-dir"... in each of `lines`.
std::set<std::string> optionsIn(const std::vector<std::string>& lines)
{
    // An option counts at the start of the line or after a space or comma, which keeps the "-dir"
    // inside "--data-dir" from being taken as a second one. The name ends at the first character
    // that is neither a small letter nor a hyphen: "--data-dir CARPETA" gives "--data-dir", and
    // "-h, --help" gives both names.
    static const std::regex option(R"((^|[ ,])(--?[a-z][a-z-]*))");
    std::set<std::string> names;
    for (const std::string& line : lines) {
        for (auto it = std::sregex_iterator(line.begin(), line.end(), option);
             it != std::sregex_iterator(); ++it) {
            // Group 2 is the name without the separator before it. The set drops repeats and
            // order, so the two lists may be arranged differently and still compare equal.
            names.insert((*it)[2]);
        }
    }
    return names;
}

} // namespace

TEST_F(CommandLine, HelpAndTheManualPageListTheSameOptions)
{
    const Outcome r = run("--help");
    ASSERT_EQ(r.status, 0);
    // --help: the lines of its option list that start with an option.
    std::vector<std::string> helpLines;
    {
        // If the heading is not in the help, find gives npos and substr throws, which ends the
        // test as failed.
        std::istringstream in(r.out.substr(r.out.find("Opciones:\n")));
        // Stops at the first blank line after an option has been collected; blank lines between
        // the heading and the first option are passed over.
        for (std::string line; std::getline(in, line) && !(line.empty() && !helpLines.empty());) {
            if (line.starts_with("  -")) {
                // Cuts at the first double space after the two-space indent, where the description
                // starts, so an option mentioned in a description is not counted. A line without a
                // description has no such gap and is kept whole.
                helpLines.push_back(line.substr(0, line.find("  ", 2)));
            }
        }
    }
    // The manual page: the tags of its OPCIONES section (the line after each .TP).
    const std::string page = readText(std::filesystem::path(KALIBET_SOURCE_DIR) / "data/kalibet.1");
    std::vector<std::string> pageLines;
    {
        const std::size_t section = page.find(".SH OPCIONES\n");
        ASSERT_NE(section, std::string::npos);
        // The heading line is read and dropped before the loop; otherwise the loop's test for the
        // next .SH has to tell this section's own heading from the one that ends it.
        std::istringstream in(page.substr(section + 1));
        std::string line;
        std::getline(in, line);
        bool tag = false;
        while (std::getline(in, line) && !line.starts_with(".SH")) {
            if (tag) {
                // A manual page writes a literal hyphen as a backslash and a hyphen; undoing that
                // makes the tags comparable with the help's plain "--help".
                pageLines.push_back(std::regex_replace(line, std::regex(R"(\\-)"), "-"));
            }
            // Set after the line has been used, so it speaks of the next line. The comparison is
            // exact: a .TP with an argument would not announce a tag.
            tag = line == ".TP";
        }
    }
    const std::set<std::string> inHelp = optionsIn(helpLines);
    // The fixed list catches an option lost from the help and the page at once, which comparing
    // the two alone would miss. A new option therefore has to be added to the help, to the page
    // and here.
    EXPECT_EQ(inHelp,
              (std::set<std::string>{"--data-dir", "--import-csv", "--summary-csv", "--members-csv",
                                     "--import-members", "-h", "--help", "--version"}));
    EXPECT_EQ(optionsIn(pageLines), inHelp);
    // The page's header names the program's version.
    EXPECT_NE(page.find(".TH KALIBET 1 "), std::string::npos);
    EXPECT_NE(page.find("\"Kalibet " KALIBET_VERSION "\""), std::string::npos);
}

TEST_F(CommandLine, ImportGoesToTheUsersFolderWhenTheProgramsIsAPackages)
{
    markAsPackaged();
    m_scratch.write("draws.csv", std::string_view("02/01/2025;1;2;3;4;5;6;7;1\n"));
    const Outcome r = run("--import-csv " + quoted("draws.csv"));
    EXPECT_EQ(r.status, 0) << r.err;
    // The user folder did not exist before this run, so the import has to create it as well as the
    // archive; 24 bytes are the file's one draw.
    EXPECT_EQ(archiveBytes(userFolder()), 24u) << "made on the first run";
    EXPECT_FALSE(std::filesystem::exists(m_data / "kalinume.dat"));
    EXPECT_FALSE(std::filesystem::exists(m_data / "kalibet.lock"));

    // The one-copy lock is the user folder's.
    {
        // Taken by the test's own process, which to the child looks like another open copy on that
        // folder. The lock goes with the block, and the run after it must succeed.
        kalibet::ui::InstanceLock running(userFolder());
        ASSERT_TRUE(running.tryLock());
        const Outcome refused = run("--import-csv " + quoted("draws.csv"));
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.starts_with("Kalibet ya está abierto")) << refused.err;
        // A lock on the program's folder does not hold the user's folder.
        kalibet::ui::InstanceLock programs(m_data.path());
        ASSERT_TRUE(programs.tryLock());
    }
    // The draw is already in the archive from the first run: a file that brings nothing new still
    // ends with 0.
    EXPECT_EQ(run("--import-csv " + quoted("draws.csv")).status, 0);
}

TEST_F(CommandLine, DataDirChoosesTheFolderOfTheImport)
{
    m_scratch.write("draws.csv", std::string_view("02/01/2025;1;2;3;4;5;6;7;1\n"));
    // Two levels that do not exist yet, so the program must make the parent folder too.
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
        // The options come in the opposite order from the first run, and the lock looked at must
        // still be the chosen folder's.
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
    // The expected texts that end in a colon and a space leave out the system's own reason, whose
    // wording can vary. A folder below a regular file cannot be created, and /proc/self is a
    // folder that exists but takes no new files, even from root, where permission bits would not
    // stop the write.
    const Case cases[] = {
        // The window's run ends before any window.
        {"--data-dir '" + file + "'",
         "La carpeta de datos indicada, " + file + ", es un archivo, no una carpeta."},
        {"--data-dir '" + file + "' --import-csv " + quoted("draws.csv"),
         "La carpeta de datos indicada, " + file + ", es un archivo, no una carpeta."},
        {"--data-dir '" + file + "/datos' --import-csv " + quoted("draws.csv"),
         "No se puede crear la carpeta de datos " + file + "/datos: "},
        {"--data-dir /proc/self", "No se puede escribir en la carpeta de datos /proc/self: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // A chosen folder that fails is not replaced by another: neither the program's folder nor the
    // user's receives the import.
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

    // The same file again finds its two draws by then in the archive, so nothing is added, the
    // size stays at 48 bytes and the status is still 0.
    const Outcome second = run("--import-csv " + quoted("draws.csv"));
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(second.out.starts_with("Sorteos añadidos: 0\nSorteos que ya estaban: 2\n"))
        << second.out;
    EXPECT_EQ(archiveBytes(), 2u * 24u);
}

TEST_F(CommandLine, RefusalsGoToStandardErrorWithStatusOne)
{
    m_scratch.write("bad.csv", std::string_view("02/01/2025;1;2;3;4;5;99;7;1\n"));
    // The length is given because a string made from the literal alone would end at the null byte:
    // 26 characters of draw, a line end, the null and another line end make 29. The draw line is
    // valid, so the null byte is the reason for refusing the whole file.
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
        // With no valid line at all the rejected lines go to standard error, unlike a partly valid
        // file, whose summary goes to standard output.
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(archiveBytes(), 0u);
    }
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
    // Leaving the block released the lock, so the same command now goes through and the archive
    // gets its first draw.
    EXPECT_EQ(run("--import-csv " + quoted("draws.csv")).status, 0);
    EXPECT_EQ(archiveBytes(), 24u);
}

// The summary of the peñas over the real draws up to 21/01/2025, made-up amounts for 06/01 to
// 19/01 (20/01 and 21/01 have none) and a price of 1,00 euro a bet. The draws and how each bet
// wins are worked out in tests/core/money/moneywalk_tests.cpp; here with the doubled price:
//   "Bar; Pepe": 2 simple bets, every day from 06/01: 16 draws, spent 2 x 1,00 x 16 = 32,00;
//     won 30,00 (06/01, 4 hits) + 1.500,00 (07/01, 5 hits) = 1.530,00; balance 1.498,00.
//   "Lunes": 1 bet on Mondays from 06/01: 06/01, 13/01, 20/01, spent 3,00; 13/01 5 + C
//     60.000,00; balance 59.997,00; 20/01 without amounts.
//   "Multiple": 503 every day from 10/01: 12 draws, spent 44 x 1,00 x 12 = 528,00; won
//     600.000,00 + 60.000,00 + 42 x 1.500,00 (10/01) + 4 x 4,00 (11/01) = 723.016,00; balance
//     722.488,00; 20/01 and 21/01 without amounts.
// The counters are the peñas' own (Premios), as the scrutiny left them.
TEST_F(CommandLine, SummaryCsvGivesEachPenasMoney)
{
    namespace storage = kalibet::storage;
    using kalibet::domain::dayCountFromCivil;
    const kalibet::money::AmountsByDate amounts = writeJanuary2025(3000, 1.0F);
    const auto pena = [](const char* name, const char* days, int day, int numApuestas,
                         std::vector<std::vector<std::int16_t>> bets) {
        storage::PenaRecord p;
        p.Nombre = name;
        p.Diasajugar = days;
        p.Dia1 = dayCountFromCivil(2025, 1, day);
        p.NumApuestas = static_cast<std::int16_t>(numApuestas);
        for (std::size_t b = 0; b < bets.size(); ++b) {
            std::copy(bets[b].begin(), bets[b].end(), p.Apuestas[b].begin());
        }
        return p;
    };
    std::vector<storage::PenaRecord> penas = {
        pena("Bar; Pepe", "Todos", 6, 2, {{8, 31, 32, 36, 1, 2}, {6, 28, 30, 31, 40, 10}}),
        pena("Lunes", "Lunes", 6, 1, {{1, 10, 14, 16, 27, 48}}),
        pena("Multiple", "Todos", 10, 503, {{2, 4, 9, 32, 42}}),
    };
    penas[0].Premios = {0, 0, 0, 0, 1, 1, 0, 0};
    penas[1].Premios = {0, 0, 0, 0, 0, 0, 0, 1};
    penas[2].Premios = {0, 0, 0, 4, 0, 42, 1, 1};
    m_data.write("kaliapu.dat", storage::encodePenas(penas));

    const Outcome r = run("--summary-csv " + quoted("resumen.csv"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Resumen de 3 peñas guardado en " + (m_scratch / "resumen.csv").string() + ".\n");
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(readText(m_scratch / "resumen.csv"),
              kalibet::domain::toWindows1252(
                  "Peña;Tipo;Apuestas;Días;Creación;Sorteos;Aciertos 3;Aciertos 4;Aciertos 5;"
                  "Aciertos 5+C;Aciertos 6;Ganado;Gastado;Balance;Sorteos sin importe;"
                  "Premios pendientes;Premios netos\n"
                  "\"Bar; Pepe\";Sencilla;2;Todos;06/01/2025;16;0;1;1;0;0;1530,00;32,00;1498,00;2;"
                  "0;1530,00\n"
                  "Lunes;Sencilla;1;Lunes;06/01/2025;3;0;0;0;1;0;60000,00;3,00;59997,00;1;0;"
                  "56000,00\n"
                  "Multiple;Múltiple;44;Todos;10/01/2025;12;4;0;42;1;1;723016,00;528,00;722488,00;"
                  "2;0;607016,00\n"));
    // Nothing of the folder is changed.
    EXPECT_EQ(readText(m_data / "kalipremios.csv"), kalibet::money::writeAmountsCsv(amounts));

    // The same lock and refusals as the import.
    {
        kalibet::ui::InstanceLock running(m_data.path());
        ASSERT_TRUE(running.tryLock());
        const Outcome locked = run("--summary-csv " + quoted("otro.csv"));
        EXPECT_EQ(locked.status, 1);
        EXPECT_TRUE(locked.err.starts_with("Kalibet ya está abierto")) << locked.err;
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "otro.csv"));
    }
    const Outcome noFolder = run("--summary-csv " + quoted("no/such/folder.csv"));
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_TRUE(noFolder.err.starts_with("No se ha podido guardar")) << noFolder.err;
}

// The members of the peñas through the command line, over the real draws up to 21/01/2025 at
// 0,50 a bet and the amounts of tests/core/members/statement_tests.cpp (24,80 for a 4 on 06/01;
// none for 20/01 and 21/01). OFICINA plays two bets every day from 06/01: 16 draws of 1,00;
// 24,80 won on 06/01 and a 3 pending on 20/01. Its members Ana, Blas and Carmen of 1, 2 and 3
// shares from 06/01 (worked out there): spend 2,67 / 5,33 / 8,00, prizes 4,13 / 8,27 / 12,40,
// nothing paid: balances 1,46 / 2,94 / 4,40. The two peñas named BAR cannot be told apart.
TEST_F(CommandLine, MembersAreImportedAndTheirAccountsWritten)
{
    namespace storage = kalibet::storage;
    using kalibet::domain::dayCountFromCivil;
    (void)writeJanuary2025(2480, 0.5F);
    std::vector<storage::PenaRecord> penas(3);
    penas[0].Nombre = "OFICINA";
    penas[0].NumApuestas = 2;
    penas[0].Apuestas[0] = {8, 31, 32, 36, 1, 2};
    penas[0].Apuestas[1] = {1, 2, 12, 5, 11, 13};
    penas[1].Nombre = "BAR";
    penas[1].NumApuestas = 1;
    penas[1].Apuestas[0] = {1, 2, 3, 4, 5, 6};
    penas[2] = penas[1];
    penas[2].Apuestas[0] = {7, 8, 9, 10, 11, 12};
    for (storage::PenaRecord& p : penas) {
        p.Diasajugar = "Todos";
        p.Dia1 = dayCountFromCivil(2025, 1, 6);
    }
    m_data.write("kaliapu.dat", storage::encodePenas(penas));
    // As a spreadsheet saves it: Windows-1252, CRLF, a header.
    m_scratch.write("socios.csv", kalibet::domain::toWindows1252("Peña;Nombre;Participaciones\r\n"
                                                                 "OFICINA;Ana;1\r\n"
                                                                 "OFICINA;Blas;2;06/01/2025\r\n"
                                                                 "Oficina;Carmen;3\r\n"
                                                                 "BAR;Pepe;1\r\n"
                                                                 "OFICINA;;1\r\n"
                                                                 "OFICINA;Dani;0\r\n"
                                                                 "OFICINA;Eva;dos\r\n"
                                                                 "OFICINA;ana;1\r\n"));
    const Outcome imported = run("--import-members " + quoted("socios.csv"));
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(imported.err.empty()) << imported.err;
    EXPECT_EQ(
        imported.out,
        "Socios añadidos: 3\n"
        "Líneas rechazadas: 5\n"
        "  Línea 5: hay 2 peñas llamadas «BAR»: no se sabe a cuál se refiere (cambie el "
        "nombre de una)\n"
        "  Línea 6: falta el nombre del socio\n"
        "  Línea 7: participaciones no válidas («0»): se espera un número entero de 1 a 9999\n"
        "  Línea 8: participaciones no válidas («dos»): se espera un número entero de 1 a "
        "9999\n"
        "  Línea 9: «ana» ya está en la línea 2 para la peña «OFICINA»\n");

    const Outcome written = run("--members-csv " + quoted("cuentas.csv"));
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(written.err.empty()) << written.err;
    EXPECT_EQ(written.out,
              "Cuentas de 3 socios guardadas en " + (m_scratch / "cuentas.csv").string() + ".\n");
    EXPECT_EQ(readText(m_scratch / "cuentas.csv"),
              kalibet::domain::toWindows1252(
                  "Peña;Socio;Participaciones;Pagado;Parte del gasto;Parte de los premios;"
                  "Balance\n"
                  "OFICINA;Ana;1;0,00;2,67;4,13;1,46\n"
                  "OFICINA;Blas;2;0,00;5,33;8,27;2,94\n"
                  "OFICINA;Carmen;3;0,00;8,00;12,40;4,40\n"));

    // The same list again brings nobody: every name is there.
    const Outcome again = run("--import-members " + quoted("socios.csv"));
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.out.empty()) << again.out;
    EXPECT_TRUE(again.err.starts_with("No se ha importado ningún socio.\nLíneas rechazadas: 8\n"))
        << again.err;

    // The lock of the folder, as the other orders.
    {
        kalibet::ui::InstanceLock running(m_data.path());
        ASSERT_TRUE(running.tryLock());
        for (const std::string& order :
             {"--members-csv " + quoted("otro.csv"), "--import-members " + quoted("socios.csv")}) {
            const Outcome locked = run(order);
            EXPECT_EQ(locked.status, 1) << order;
            EXPECT_TRUE(locked.err.starts_with("Kalibet ya está abierto")) << locked.err;
        }
        EXPECT_FALSE(std::filesystem::exists(m_scratch / "otro.csv"));
    }
    const Outcome missing = run("--import-members " + quoted("no.csv"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "No se encuentra el archivo " + (m_scratch / "no.csv").string() + ".\n");
}
