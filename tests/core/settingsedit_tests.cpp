#include "session/settingsedit.h"

#include <gtest/gtest.h>

namespace session = kalibet::session;
using kalibet::storage::SettingsRecord;

TEST(SettingsEdit, Price)
{
    struct Case
    {
        const char* text;
        std::optional<float> price;
    };
    for (const Case& c :
         {Case{"1,25", 1.25F}, Case{"1.25", 1.25F}, Case{" 0,5 ", 0.5F}, Case{"3", 3.0F},
          Case{"1000", 1000.0F}, Case{"abc", std::nullopt}, Case{"1,2,3", std::nullopt},
          Case{"-1", std::nullopt}, Case{"0", std::nullopt}, Case{"1e30", std::nullopt},
          Case{"1000,01", std::nullopt}, Case{"inf", std::nullopt}, Case{"", std::nullopt},
          Case{",", std::nullopt}}) {
        EXPECT_EQ(session::parsePrice(c.text), c.price) << c.text;
    }
}

TEST(SettingsEdit, Months)
{
    struct Case
    {
        const char* text;
        std::optional<int> months;
    };
    for (const Case& c :
         {Case{"36", 36}, Case{"0", 2}, Case{"1", 2}, Case{"2,5", 2}, Case{"3.5", 4},
          Case{"24,4", 24}, Case{"600", 600}, Case{"601", std::nullopt},
          Case{"100000", std::nullopt}, Case{"-3", std::nullopt}, Case{"doce", std::nullopt},
          Case{"12 meses", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(session::parseMonths(c.text), c.months) << c.text;
    }
}

TEST(SettingsEdit, ARefusedTextBringsTheStoredValueBack)
{
    SettingsRecord stored;
    stored.pricePerBet = 0.5F;
    stored.statsMonths = 24;
    stored.webAddress = "www.kalibet.example";

    session::SettingsEdit e = session::priceChanged(stored, "1,25");
    EXPECT_EQ(e.record.pricePerBet, 1.25F);
    EXPECT_FALSE(e.restoreText);
    EXPECT_EQ(e.record.webAddress, stored.webAddress);

    e = session::priceChanged(stored, "1e30");
    EXPECT_EQ(e.record, stored);
    EXPECT_EQ(e.restoreText, "0,5");
    e = session::priceChanged(stored, "");
    EXPECT_EQ(e.record, stored);
    EXPECT_FALSE(e.restoreText) << "an empty box stays empty";

    e = session::monthsChanged(stored, "1");
    EXPECT_EQ(e.record.statsMonths, 2);
    EXPECT_FALSE(e.restoreText) << "the box keeps what was typed";
    e = session::monthsChanged(stored, "100000");
    EXPECT_EQ(e.record.statsMonths, 24);
    EXPECT_FALSE(e.restoreText) << "digits are left as typed";
    e = session::monthsChanged(stored, "");
    EXPECT_EQ(e.record.statsMonths, 24);
    EXPECT_FALSE(e.restoreText);

    stored.statsMonths = 0; // written by hand
    EXPECT_EQ(session::monthsChanged(stored, "").record.statsMonths, 2);
    EXPECT_EQ(session::priceText(1.25F), "1,25");
    EXPECT_EQ(session::priceText(0.5F), "0,5");
}

// The boxes are checked at every keystroke: a text on its way to a number keeps the stored value
// and is left in the box as typed; only a text that can never be a number brings the stored value
// back.
TEST(SettingsEdit, ATextOnItsWayToANumberIsLeftAsTyped)
{
    SettingsRecord stored;
    stored.pricePerBet = 1.25F;
    stored.statsMonths = 24;
    struct Case
    {
        const char* text;
        float price;                        ///< stored after the change
        std::optional<const char*> restore; ///< put back into the price box
        int months;                         ///< stored after the same text in the months box
        std::optional<const char*> monthsRestore;
    };
    const Case cases[] = {
        {"0", 1.25F, std::nullopt, 2, std::nullopt},
        {"0,", 1.25F, std::nullopt, 2, std::nullopt},
        {"0.", 1.25F, std::nullopt, 2, std::nullopt},
        {",", 1.25F, std::nullopt, 24, std::nullopt},
        {"", 1.25F, std::nullopt, 24, std::nullopt},
        {"-", 1.25F, std::nullopt, 24, std::nullopt},
        {"-3", 1.25F, std::nullopt, 24, std::nullopt},
        {"0,7", 0.7F, std::nullopt, 2, std::nullopt},
        {"0,75", 0.75F, std::nullopt, 2, std::nullopt},
        {"36", 36.0F, std::nullopt, 36, std::nullopt},
        {"5000", 1.25F, std::nullopt, 24, std::nullopt},
        {"0,7x", 1.25F, "1,25", 24, "24"},
        {"1,2,", 1.25F, "1,25", 24, "24"},
        {"a", 1.25F, "1,25", 24, "24"},
        {"1e3", 1.25F, "1,25", 24, "24"},
    };
    for (const Case& c : cases) {
        const session::SettingsEdit price = session::priceChanged(stored, c.text);
        EXPECT_EQ(price.record.pricePerBet, c.price) << c.text;
        EXPECT_EQ(price.restoreText.has_value(), c.restore.has_value()) << c.text;
        if (price.restoreText && c.restore) {
            EXPECT_EQ(*price.restoreText, *c.restore) << c.text;
        }
        const session::SettingsEdit months = session::monthsChanged(stored, c.text);
        EXPECT_EQ(months.record.statsMonths, c.months) << c.text;
        EXPECT_EQ(months.restoreText.has_value(), c.monthsRestore.has_value()) << c.text;
        if (months.restoreText && c.monthsRestore) {
            EXPECT_EQ(*months.restoreText, *c.monthsRestore) << c.text;
        }
    }
}
