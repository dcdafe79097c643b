#include "domain/rules.h"
#include "printing/printoffsets.h"
#include "storage/settingsfile.h"
#include "tempdir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace printing = kalibet::printing;
namespace storage = kalibet::storage;
using printing::OffsetStatus;

namespace {

struct OffsetCase
{
    const char* typed;
    OffsetStatus status;
    float value;
};

class ParseOffset : public ::testing::TestWithParam<OffsetCase>
{};

} // namespace

TEST_P(ParseOffset, CommaOrPointAndNothingElse)
{
    const OffsetCase& c = GetParam();
    // The largest X that keeps number 49 of block 8 on A4: 210 - 146.1 - 3.
    const printing::OffsetInput got = printing::parseOffset(c.typed, 60.9);
    EXPECT_EQ(got.status, c.status) << '"' << c.typed << '"';
    if (c.status == OffsetStatus::Valid) {
        EXPECT_FLOAT_EQ(got.value, c.value) << '"' << c.typed << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ParseOffset,
    ::testing::Values(
        OffsetCase{"12", OffsetStatus::Valid, 12}, OffsetCase{"12,5", OffsetStatus::Valid, 12.5F},
        OffsetCase{"12.5", OffsetStatus::Valid, 12.5F}, OffsetCase{"  7 ", OffsetStatus::Valid, 7},
        OffsetCase{"0", OffsetStatus::Valid, 0}, OffsetCase{"12,", OffsetStatus::Valid, 12},
        OffsetCase{",5", OffsetStatus::Valid, 0.5F}, OffsetCase{"60,9", OffsetStatus::Valid, 60.9F},
        OffsetCase{"", OffsetStatus::Empty, 0}, OffsetCase{"   ", OffsetStatus::Empty, 0},
        OffsetCase{"abc", OffsetStatus::Invalid, 0}, OffsetCase{"1a", OffsetStatus::Invalid, 0},
        OffsetCase{"1e3", OffsetStatus::Invalid, 0}, OffsetCase{"1,2,3", OffsetStatus::Invalid, 0},
        OffsetCase{"1.2,3", OffsetStatus::Invalid, 0}, OffsetCase{",", OffsetStatus::Invalid, 0},
        OffsetCase{"-1", OffsetStatus::Invalid, 0}, OffsetCase{"+1", OffsetStatus::Invalid, 0},
        OffsetCase{"1 2", OffsetStatus::Invalid, 0}, OffsetCase{"61", OffsetStatus::Invalid, 0},
        OffsetCase{"99999999999999999999", OffsetStatus::Invalid, 0}));

// Y below 7 would print the peña's line above the paper; while it is typed it may still grow
// into a valid value, so it is told apart from a refused text.
TEST(PrintOffsets, BelowTheSmallest)
{
    const printing::Point min = printing::minOffsets();
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(min.y, 7);
    EXPECT_EQ(printing::parseOffset("6,9", 237, min.y).status, OffsetStatus::TooSmall);
    EXPECT_EQ(printing::parseOffset("1", 237, min.y).status, OffsetStatus::TooSmall);
    EXPECT_EQ(printing::parseOffset("7", 237, min.y).status, OffsetStatus::Valid);
    EXPECT_FLOAT_EQ(printing::parseOffset("7", 237, min.y).value, 7);
    EXPECT_EQ(printing::parseOffset("238", 237, min.y).status, OffsetStatus::Invalid);
    EXPECT_EQ(printing::parseOffset("a", 237, min.y).status, OffsetStatus::Invalid);
    EXPECT_EQ(printing::parseOffset("0", 60.9).status, OffsetStatus::Valid);
}

TEST(PrintOffsets, LimitsOnA4)
{
    const double markH = 11.5 * 1.15 * 25.4 / 72;
    const printing::Point max = printing::maxOffsets(printing::kA4);
    EXPECT_NEAR(max.x, 210 - 146.1 - 3.0, 1e-9);
    EXPECT_NEAR(max.y, 297 - 55 - markH, 1e-9);
}

TEST(PrintOffsets, ShownWithADecimalComma)
{
    EXPECT_EQ(printing::offsetText(0), "0");
    EXPECT_EQ(printing::offsetText(7), "7");
    EXPECT_EQ(printing::offsetText(12.5F), "12,5");
    EXPECT_EQ(printing::offsetText(13.8F), "13,8");
}

TEST(PrintOffsets, BlankMessage)
{
    const kalibet::session::Message m = printing::blankOffsetMessage();
    EXPECT_EQ(m.text, "Te has dejado una coordenada en blanco. Introduce un número válido.");
    EXPECT_EQ(m.title, "EHEHEHH");
    EXPECT_EQ(m.icon, kalibet::session::Icon::Error);
}

// The adjustments go to knums.ini at once, in the record the program runs with: the other
// fields stay as they were.
TEST(PrintOffsets, StoredInTheSettingsFile)
{
    kalibet::testing::TempDir dir;
    storage::SettingsFile file(dir.path());
    storage::SettingsRecord settings = file.load("www.kalibet.example", "old.example");
    settings.pricePerBet = 1.25F;
    ASSERT_TRUE(file.write(settings).ok());

    ASSERT_TRUE(printing::storeOffsets(file, settings, 12.5F, 3.0F).ok());
    EXPECT_FLOAT_EQ(settings.printOffset1, 12.5F);
    EXPECT_FLOAT_EQ(settings.printOffset2, 3.0F);

    const auto bytes = dir.read("knums.ini");
    ASSERT_EQ(bytes.size(), 86U);
    float x = 0;
    float y = 0;
    std::memcpy(&x, bytes.data() + 2, 4);
    std::memcpy(&y, bytes.data() + 6, 4);
    EXPECT_FLOAT_EQ(x, 12.5F);
    EXPECT_FLOAT_EQ(y, 3.0F);
    const storage::SettingsRecord back = storage::decodeSettings(bytes);
    EXPECT_FLOAT_EQ(back.pricePerBet, 1.25F);
    EXPECT_EQ(back.statsMonths, 24);
    EXPECT_EQ(std::string(kalibet::domain::trimSpaces(back.webAddress)), "www.kalibet.example");
}
