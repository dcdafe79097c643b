#include "childprocess.h"
#include "domain/calendar.h"
#include "domain/rules.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using kt::TempDir;
using storage::LegacyPenaRecord;
using storage::PenaFile;
using storage::PenaRecord;

namespace {

PenaRecord simplePena(const std::string& name, std::int16_t bets, const std::string& days = "Lunes")
{
    PenaRecord p;
    p.Nombre = name;
    p.NumApuestas = bets;
    p.Diasajugar = days;
    p.Dia1 = domain::dayCountFromCivil(2026, 1, 5);
    for (int b = 0; b < bets; ++b) {
        for (int e = 0; e < 6; ++e) {
            p.Apuestas[static_cast<std::size_t>(b)][static_cast<std::size_t>(e)] =
                static_cast<std::int16_t>((b + e * 7) % 49 + 1);
        }
    }
    return p;
}

std::int16_t i16At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::int16_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 2);
    return v;
}

double f64At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    double v = 0;
    std::memcpy(&v, bytes.data() + offset, 8);
    return v;
}

std::string textAt(const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t n)
{
    return {reinterpret_cast<const char*>(bytes.data() + offset), n};
}

LegacyPenaRecord legacyPena(const std::string& name, std::int16_t numApuestas,
                            const std::string& days)
{
    LegacyPenaRecord p;
    p.Nombre = name;
    p.NumApuestas = numApuestas;
    p.Diasajugar = days;
    p.Dia1 = 40000;
    p.Dia2 = 40100;
    p.Premios = {0, 0, 0, 11, 12, 13, 14, 15};
    for (std::size_t b = 0; b < 24; ++b) {
        for (std::size_t e = 0; e < 11; ++e) {
            p.Apuestas[b][e] = static_cast<std::int16_t>((b * 11 + e) % 49 + 1);
        }
    }
    return p;
}

std::vector<std::uint8_t> legacyFile(const std::vector<LegacyPenaRecord>& penas)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& p : penas) {
        const auto rec = storage::encodeLegacyPena(p);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    return bytes;
}

std::vector<std::uint8_t> currentFile(const std::vector<PenaRecord>& penas)
{
    return storage::encodePenas(penas);
}

} // namespace

TEST(PenaRecordLayout, FieldsAtTheirOffsets)
{
    PenaRecord p = simplePena("Peña", 2, "Todos");
    p.RedNumeros = 14;
    p.RedGarantia = 4;
    p.RedElegidos[0] = 3;
    p.RedElegidos[19] = 47;
    p.Apuestas[204][19] = 49;
    p.Premios = {0, 0, 0, 3, 4, 5, 6, 7};
    p.Dia2 = 46000;
    const auto bytes = storage::encodePena(p);
    ASSERT_EQ(bytes.size(), 8307U);
    EXPECT_EQ(textAt(bytes, 0, 20), std::string("Pe\xF1"
                                                "a") +
                                        std::string(16, ' '));
    EXPECT_EQ(i16At(bytes, 20), 14);
    EXPECT_EQ(i16At(bytes, 22), 4);
    EXPECT_EQ(i16At(bytes, 24), 3);
    EXPECT_EQ(i16At(bytes, 62), 47);
    EXPECT_EQ(i16At(bytes, 64), p.Apuestas[0][0]);
    EXPECT_EQ(i16At(bytes, 64 + 40 + 2 * 5), p.Apuestas[1][5]);
    EXPECT_EQ(i16At(bytes, 64 + 40 * 204 + 2 * 19), 49);
    for (std::size_t i = 3; i <= 7; ++i) {
        EXPECT_EQ(i16At(bytes, 8264 + 2 * (i - 3)), static_cast<std::int16_t>(i)) << i;
    }
    EXPECT_EQ(textAt(bytes, 8274, 15), "Todos          ");
    EXPECT_EQ(i16At(bytes, 8289), 2);
    EXPECT_EQ(f64At(bytes, 8291), static_cast<double>(domain::dayCountFromCivil(2026, 1, 5)));
    EXPECT_EQ(f64At(bytes, 8299), 46000.0);

    PenaRecord back = storage::decodePena(bytes);
    EXPECT_EQ(back.Nombre, "Peña" + std::string(16, ' '));
    back.Nombre = p.Nombre;
    back.Diasajugar = p.Diasajugar;
    EXPECT_EQ(back, p);
}

TEST(PenaRecordLayout, NamesArePaddedOrCut)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Abcde", "Abcde" + std::string(15, ' ')},
        {"12345678901234567890", "12345678901234567890"},
        {"123456789012345678901234", "12345678901234567890"},
        {"Miércoles", "Mi\xE9rcoles" + std::string(11, ' ')},
    };
    for (const auto& [name, stored] : cases) {
        PenaRecord p;
        p.Nombre = name;
        EXPECT_EQ(textAt(storage::encodePena(p), 0, 20), stored) << name;
    }
}

TEST(PenaFile, WriteReadCountAndOverwrite)
{
    TempDir dir;
    PenaFile file(dir.path());
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.count(), 0);
    EXPECT_FALSE(file.read(1));
    ASSERT_TRUE(file.write(simplePena("Uno", 3), 1));
    ASSERT_TRUE(file.write(simplePena("Dos", 5), 2));
    EXPECT_EQ(file.count(), 2);
    EXPECT_EQ(dir.read("kaliapu.dat").size(), 2U * 8307);
    PenaRecord edited = simplePena("Uno bis", 4);
    ASSERT_TRUE(file.write(edited, 1));
    EXPECT_EQ(file.count(), 2);
    EXPECT_EQ(domain::trimSpaces(file.read(1)->Nombre), "Uno bis");
    EXPECT_EQ(file.read(2)->NumApuestas, 5);
    EXPECT_FALSE(file.read(3));
}

// The program keeps kaliapu.dat open in its session while other parts (the scrutiny, the editor)
// rewrite it by rename; Windows refuses to rename over a file that any handle holds open.
TEST(PenaFile, ARewriteSucceedsWhileAnotherObjectHasTheFileOpen)
{
    TempDir dir;
    const auto a = simplePena("A", 1), b = simplePena("B", 2);
    dir.write("kaliapu.dat", currentFile({a, b}));
    PenaFile held(dir.path());
    ASSERT_TRUE(held.open());
    ASSERT_EQ(held.count(), 2);
    PenaFile other(dir.path());
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.deletePena(1));
    EXPECT_EQ(dir.read("kaliapu.dat"), currentFile({b}));
    EXPECT_FALSE(dir.exists("kaliapu.tmp"));
    held.close();
    ASSERT_TRUE(held.open());
    EXPECT_EQ(held.count(), 1);
    const auto first = held.read(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->NumApuestas, b.NumApuestas) << "the peña that stayed";
}

TEST(PenaFile, DeleteKeepsTheOthersInOrder)
{
    TempDir dir;
    const auto a = simplePena("A", 1), b = simplePena("B", 2), c = simplePena("C", 3);
    dir.write("kaliapu.dat", currentFile({a, b, c}));
    PenaFile file(dir.path());
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.deletePena(2));
    EXPECT_EQ(dir.read("kaliapu.dat"), currentFile({a, c}));
    EXPECT_FALSE(dir.exists("kaliapu.tmp"));
    ASSERT_TRUE(file.deletePena(1));
    ASSERT_TRUE(file.deletePena(1));
    EXPECT_TRUE(dir.read("kaliapu.dat").empty()) << "deleting the only peña";
    EXPECT_EQ(file.count(), 0);
    ASSERT_TRUE(file.write(a, 1)) << "the file is open again after the rewrite";
    EXPECT_EQ(file.count(), 1);
}

TEST(PenaFile, LegacyCheck)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool legacy;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"lunes", legacyFile({legacyPena("A", 3, "Lunes")}), true},
        {"todos", legacyFile({legacyPena("A", 3, "  Todos")}), true},
        {"sabado", legacyFile({legacyPena("A", 3, "Sábado")}), true},
        {"domingo", legacyFile({legacyPena("A", 3, "Domingo")}), false},
        {"current", currentFile({simplePena("A", 205, "Lunes")}), false},
        {"short", std::vector<std::uint8_t>(590, ' '), false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("kaliapu.dat", c.bytes);
        PenaFile file(dir.path());
        ASSERT_TRUE(file.open());
        EXPECT_EQ(file.isLegacy(), c.legacy) << c.name;
    }
}

// The heading of a peña says "PEÑA" once, whether or not its name starts with the word.
TEST(PenaHeading, TheWordShowsOnce)
{
    const std::pair<std::string, std::string> cases[] = {
        {"LUNES               ", "PEÑA LUNES               "},
        {"PEÑA LUNES          ", "PEÑA LUNES          "},
        {"Peña del bar        ", "Peña del bar        "},
        {"peña                ", "peña                "},
        {"  PEÑA LUNES        ", "  PEÑA LUNES        "},
        {"PEÑA", "PEÑA"},
        {"PEÑAS UNIDAS        ", "PEÑA PEÑAS UNIDAS        "},
        {"PENA LUNES          ", "PEÑA PENA LUNES          "},
        {"LA PEÑA             ", "PEÑA LA PEÑA             "},
        {"", "PEÑA "},
        {"PEÑ", "PEÑA PEÑ"},
    };
    for (const auto& [name, heading] : cases) {
        EXPECT_EQ(storage::penaHeading(name), heading) << name;
    }
}

TEST(PenaFile, LegacyFileOfThreePenasIsConverted)
{
    TempDir dir;
    const auto first = legacyPena("Primera", 24, "Lunes");
    const auto second = legacyPena("Múltiple", 103, "Todos");
    const auto third = legacyPena("Tercera", 5, "Domingo");
    dir.write("kaliapu.dat", legacyFile({first, second, third}));
    PenaFile file(dir.path());
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.isLegacy());
    ASSERT_TRUE(file.convertLegacy());
    EXPECT_EQ(dir.read("kaliapu.dat").size(), 3U * 8307);
    EXPECT_FALSE(dir.exists("kaliapu.tmp"));
    ASSERT_EQ(file.count(), 3);

    const auto p1 = *file.read(1);
    EXPECT_EQ(domain::trimSpaces(p1.Nombre), "Primera");
    EXPECT_EQ(p1.NumApuestas, 24);
    EXPECT_EQ(p1.Dia1, 40000);
    EXPECT_EQ(p1.Dia2, 40100);
    EXPECT_EQ(p1.Premios, first.Premios);
    EXPECT_EQ(domain::trimSpaces(p1.Diasajugar), "Lunes");
    EXPECT_EQ(p1.RedNumeros, 0);
    for (std::size_t b = 0; b < 205; ++b) {
        for (std::size_t e = 0; e < 20; ++e) {
            const std::int16_t expected = b < 24 && e < 11 ? first.Apuestas[b][e] : 0;
            ASSERT_EQ(p1.Apuestas[b][e], expected) << b << "," << e;
        }
    }
    EXPECT_EQ(file.read(2)->NumApuestas, 503);
    EXPECT_EQ(domain::trimSpaces(file.read(2)->Nombre), "Múltiple");
    EXPECT_EQ(domain::trimSpaces(file.read(3)->Diasajugar), "Domingo");
    EXPECT_FALSE(file.isLegacy()) << "converted once";
    ASSERT_TRUE(file.write(simplePena("Nueva", 1), 4)) << "reopened with the new record length";
}

TEST(PenaFile, InterruptedRewritesLeaveTheOldFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    std::vector<PenaRecord> penas;
    for (int i = 0; i < 6; ++i) {
        penas.push_back(simplePena("P" + std::to_string(i), static_cast<std::int16_t>(i + 1)));
    }
    const auto current = currentFile(penas);
    const auto legacy = legacyFile(
        {legacyPena("A", 3, "Lunes"), legacyPena("B", 101, "Todos"), legacyPena("C", 2, "Martes")});
    struct Case
    {
        const char* what;
        const std::vector<std::uint8_t>& before;
        off_t limit;
        std::function<bool(PenaFile&)> run;
    };
    const Case cases[] = {
        {"deletion", current, 8307 * 2 + 100, [](PenaFile& f) { return f.deletePena(1).ok(); }},
        {"conversion", legacy, 8307 + 100, [](PenaFile& f) { return f.convertLegacy().ok(); }},
    };
    for (const Case& c : cases) {
        for (const bool ignoreSignal : {false, true}) {
            dir.write("kaliapu.dat", c.before);
            const auto result = kt::runInChild(
                [&] {
                    PenaFile file(dir.path());
                    if (!file.open()) {
                        return 2;
                    }
                    return c.run(file) ? 0 : 1;
                },
                {.fileSizeLimit = c.limit,
                 .ignoreFileSizeSignal = ignoreSignal,
                 .dropPrivileges = false});
            if (ignoreSignal) {
                EXPECT_TRUE(result.exited && result.exitCode == 1) << c.what << " reports failure";
            } else {
                EXPECT_TRUE(result.signalled) << c.what;
            }
            EXPECT_EQ(dir.read("kaliapu.dat"), c.before) << c.what;
        }
    }
#endif
}

TEST(PenaFile, ReadOnlyFolderReportsPermissionDenied)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    TempDir dir;
    const auto bytes = currentFile({simplePena("A", 1), simplePena("B", 2)});
    dir.write("kaliapu.dat", bytes);
    ::chmod(dir.path().c_str(), 0555);
    ::chmod((dir / "kaliapu.dat").c_str(), 0444);
    const auto result = kt::runInChild(
        [&] {
            PenaFile file(dir.path());
            (void)file.open();
            if (file.count() != 2) {
                return 3;
            }
            const bool denied =
                file.deletePena(1).error == storage::IoError::PermissionDenied &&
                file.write(simplePena("C", 1), 3).error == storage::IoError::PermissionDenied;
            return denied ? 0 : 1;
        },
        {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(dir.read("kaliapu.dat"), bytes);
#endif
}
