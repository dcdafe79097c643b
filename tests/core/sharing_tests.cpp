// Windows' sharing modes: another program (a spreadsheet with the CSV open, an antivirus scanner
// for a moment) holds the file the program rewrites without sharing it. The rewrite must fail
// with a message the user can act on, leave the old file whole and no temporary file behind, and
// succeed once the other program lets go. Built for Windows only; wine keeps these rules too.
#include "results/drawcsv.h"
#include "session/messages.h"
#include "storage/penacsv.h"
#include "storage/penafile.h"
#include "storage/recordfile.h"
#include "tempdir.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace fs = std::filesystem;
namespace kt = kalibet::testing;
using namespace kalibet;

namespace {

std::vector<storage::PenaRecord> somePenas()
{
    std::vector<storage::PenaRecord> penas;
    for (int i = 0; i < 4; ++i) {
        storage::PenaRecord p;
        p.Nombre = "Peña " + std::to_string(i + 1);
        p.Diasajugar = "Todos";
        p.NumApuestas = 1;
        p.Apuestas[0] = {1, 9, 17, 25, 33, static_cast<std::int16_t>(41 + i)};
        p.Dia1 = 45000;
        penas.push_back(p);
    }
    return penas;
}

/// The other program's handle on the file, with its sharing.
class OtherProgram
{
public:
    OtherProgram(const fs::path& path, DWORD access, DWORD share)
        : m_handle(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~OtherProgram() { letGo(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool holds() const { return m_handle != INVALID_HANDLE_VALUE; }
    void letGo()
    {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
            m_handle = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE m_handle;
};

std::set<std::string> names(const fs::path& folder)
{
    std::set<std::string> all;
    for (const auto& entry : fs::directory_iterator(folder)) {
        all.insert(entry.path().filename().string());
    }
    return all;
}

std::vector<std::uint8_t> bytesOf(const fs::path& path)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(storage::readWholeFile(path, bytes));
    return bytes;
}

struct Holder
{
    const char* name;
    DWORD access;
    DWORD share;
};

const Holder kHolders[] = {
    // A program that reads and lets others read and write, but not delete or rename.
    {"without FILE_SHARE_DELETE", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
    // A scanner that reads and lets others read and delete, but not write.
    {"without FILE_SHARE_WRITE", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE},
    // A spreadsheet that keeps the file to itself.
    {"sharing nothing", GENERIC_READ | GENERIC_WRITE, 0},
};

/// One rewrite: the file it replaces, how the folder starts, the rewrite, and the message the
/// user is shown when it fails.
struct Rewrite
{
    const char* name;
    const char* file;
    std::function<void(const fs::path& folder)> setUp;
    std::function<storage::IoResult(const fs::path& folder)> run;
    std::function<session::Message(const storage::IoResult&, const fs::path& folder)> message;
};

std::vector<Rewrite> rewrites()
{
    return {
        {"deletion of a peña", storage::PenaFile::kFileName,
         [](const fs::path& folder) {
             ASSERT_TRUE(storage::replaceFileAtomically(folder / storage::PenaFile::kFileName,
                                                        folder / "escribiendo",
                                                        storage::encodePenas(somePenas())));
         },
         [](const fs::path& folder) {
             storage::PenaFile penas(folder);
             if (const storage::IoResult r = penas.open(); !r) {
                 return r;
             }
             return penas.deletePena(2);
         },
         [](const storage::IoResult& r, const fs::path&) {
             // What the manager's "Eliminar" shows.
             return session::storageFailureMessage(r, "eliminar la peña");
         }},
        {"export of the peñas as CSV over an earlier export", "penas.csv",
         [](const fs::path& folder) {
             ASSERT_TRUE(results::writeCsvFile(folder / "penas.csv",
                                               storage::writePenasCsv(somePenas()).substr(0, 40)));
         },
         [](const fs::path& folder) {
             return results::writeCsvFile(folder / "penas.csv",
                                          storage::writePenasCsv(somePenas()));
         },
         [](const storage::IoResult& r, const fs::path& folder) {
             return results::exportFailedMessage("Exportar peñas", r, folder / "penas.csv");
         }},
    };
}

} // namespace

TEST(SharingViolation, RewriteFailsClearlyKeepsTheOldFileAndSucceedsOnceLetGo)
{
    for (const Rewrite& rewrite : rewrites()) {
        for (const Holder& holder : kHolders) {
            SCOPED_TRACE(std::string(rewrite.name) + ", held " + holder.name);
            kt::TempDir dir;
            rewrite.setUp(dir.path());
            const fs::path target = dir.path() / rewrite.file;
            const std::vector<std::uint8_t> before = bytesOf(target);
            const std::set<std::string> filesBefore = names(dir.path());

            OtherProgram other(target, holder.access, holder.share);
            ASSERT_TRUE(other.holds());
            const storage::IoResult refused = rewrite.run(dir.path());
            EXPECT_FALSE(refused.ok()) << "a refused rewrite reported as done";
            EXPECT_EQ(refused.error, storage::IoError::PermissionDenied)
                << "errno " << refused.systemError;
            const session::Message shown = rewrite.message(refused, dir.path());
            EXPECT_FALSE(shown.text.empty());
            EXPECT_EQ(shown.icon, session::Icon::Warning) << shown.text;
            if (std::string(rewrite.file) == storage::PenaFile::kFileName) {
                EXPECT_EQ(shown.title, "Error de permiso") << shown.text;
            } else {
                EXPECT_NE(shown.text.find("abierto en otro programa"), std::string::npos)
                    << shown.text;
            }
            other.letGo();
            EXPECT_EQ(bytesOf(target), before) << "the old file is not whole";
            EXPECT_EQ(names(dir.path()), filesBefore) << "a temporary file is left behind";

            ASSERT_TRUE(rewrite.run(dir.path())) << "the same rewrite fails once let go";
            EXPECT_NE(bytesOf(target), before);
            EXPECT_EQ(names(dir.path()), filesBefore);
        }
    }
}

TEST(SharingViolation, AViewerSharingEverythingLeavesTheNewFileOrTheOldOneWhole)
{
    // A viewer that shares everything (as the program itself opens its files): with the POSIX
    // rename of newer Windows the rewrite goes through; wine, like older Windows, refuses to
    // replace any open file, and then the failure is the same clean one.
    for (const Rewrite& rewrite : rewrites()) {
        SCOPED_TRACE(rewrite.name);
        kt::TempDir dir;
        rewrite.setUp(dir.path());
        const fs::path target = dir.path() / rewrite.file;
        const std::vector<std::uint8_t> before = bytesOf(target);
        const std::set<std::string> filesBefore = names(dir.path());
        OtherProgram viewer(target, GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        ASSERT_TRUE(viewer.holds());
        const storage::IoResult r = rewrite.run(dir.path());
        viewer.letGo();
        if (r) {
            EXPECT_NE(bytesOf(target), before);
        } else {
            EXPECT_EQ(r.error, storage::IoError::PermissionDenied);
            EXPECT_EQ(bytesOf(target), before);
        }
        EXPECT_EQ(names(dir.path()), filesBefore) << "a temporary file is left behind";
    }
}
