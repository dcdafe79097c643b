#include "domain/rules.h"
#include "storage/settingsfile.h"
#include "tempdir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;
using kt::TempDir;
using storage::SettingsFile;
using storage::SettingsRecord;

namespace {
const std::string kHost = "www.kalibet.example";
const std::string kFormer = "kalibet.example.net";

float f32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    float v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}
} // namespace

TEST(Settings, FirstRunWritesTheDefaults)
{
    TempDir dir;
    SettingsFile file(dir.path());
    const SettingsRecord s = file.load(kHost, kFormer);
    EXPECT_FLOAT_EQ(s.pricePerBet, 0.5F);
    EXPECT_EQ(s.statsMonths, 24);
    EXPECT_EQ(s.webAddress, kHost);
    const auto bytes = dir.read("knums.ini");
    ASSERT_EQ(bytes.size(), 86U);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_FLOAT_EQ(f32At(bytes, 12), 0.5F);
    EXPECT_EQ(bytes[16], 24);
    EXPECT_EQ(bytes[17], 0);
    const std::string web(reinterpret_cast<const char*>(bytes.data() + 18), 60);
    EXPECT_EQ(web, kHost + std::string(60 - kHost.size(), ' '));
}

TEST(Settings, HandWrittenValuesAreKept)
{
    TempDir dir;
    SettingsRecord mine;
    mine.reserved0 = 7;
    mine.printOffset1 = 1.5F;
    mine.printOffset2 = -2.25F;
    mine.pricePerBet = 1.25F;
    mine.statsMonths = 36;
    mine.webAddress = "mi.sitio.example/ruta";
    mine.reserved78 = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto bytes = storage::encodeSettings(mine);
    dir.write("knums.ini", bytes);
    SettingsFile file(dir.path());
    const SettingsRecord s = file.load(kHost, kFormer);
    EXPECT_FLOAT_EQ(s.pricePerBet, 1.25F);
    EXPECT_EQ(s.statsMonths, 36);
    EXPECT_EQ(domain::trimSpaces(s.webAddress), "mi.sitio.example/ruta");
    EXPECT_EQ(dir.read("knums.ini"), bytes) << "nothing rewritten";
    EXPECT_EQ(storage::encodeSettings(s), bytes) << "reserved fields written back as read";
}

TEST(Settings, NeverWrittenOrFormerAddressIsReplaced)
{
    struct Case
    {
        const char* what;
        std::string stored;
    };
    const Case cases[] = {
        {"never written (60 NULs)", std::string(60, '\0')},
        {"60 characters", std::string(60, 'a')},
        {"former address", kFormer},
        {"former address padded", "  " + kFormer},
    };
    for (const Case& c : cases) {
        TempDir dir;
        SettingsRecord rec;
        rec.pricePerBet = 2.0F;
        rec.statsMonths = 12;
        auto bytes = storage::encodeSettings(rec);
        std::memset(bytes.data() + 18, ' ', 60);
        std::memcpy(bytes.data() + 18, c.stored.data(), c.stored.size());
        dir.write("knums.ini", bytes);
        SettingsFile file(dir.path());
        const SettingsRecord s = file.load(kHost, kFormer);
        EXPECT_EQ(domain::trimSpaces(s.webAddress), kHost) << c.what;
        EXPECT_EQ(domain::trimSpaces(file.read().webAddress), kHost) << c.what << " written";
        EXPECT_FLOAT_EQ(s.pricePerBet, 2.0F) << c.what;
        EXPECT_EQ(s.statsMonths, 12) << c.what;
    }
}

TEST(Settings, ZeroPriceGetsTheDefaultPriceAndMonths)
{
    TempDir dir;
    SettingsRecord rec;
    rec.statsMonths = 60;
    rec.webAddress = "otra.example";
    dir.write("knums.ini", storage::encodeSettings(rec));
    SettingsFile file(dir.path());
    const SettingsRecord s = file.load(kHost, kFormer);
    EXPECT_FLOAT_EQ(s.pricePerBet, 0.5F);
    EXPECT_EQ(s.statsMonths, 24);
    EXPECT_EQ(domain::trimSpaces(s.webAddress), "otra.example");
    EXPECT_FLOAT_EQ(file.read().pricePerBet, 0.5F);
}
