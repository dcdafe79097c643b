// Euros as Spain writes them, whatever the computer's locale.

#include "money/eurotext.h"

#include <gtest/gtest.h>
#include <limits>
#include <locale>

namespace {

TEST(EurosSpain, PointsBetweenThousandsAndADecimalComma)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0,00 €"},
        {5, "0,05 €"},
        {-5, "-0,05 €"},
        {-800, "-8,00 €"},
        {99999, "999,99 €"},
        {100000, "1.000,00 €"},
        {153000, "1.530,00 €"},
        {123456789, "1.234.567,89 €"},
        {-123456789, "-1.234.567,89 €"},
        {20000000000, "200.000.000,00 €"},
        {std::numeric_limits<std::int64_t>::max(), "92.233.720.368.547.758,07 €"},
    };
    for (const auto& [cents, text] : cases) {
        EXPECT_EQ(kalibet::money::eurosSpain(cents), text) << cents;
    }
}

TEST(EurosSpain, WholeEurosForAChartAxis)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 €"},   {100000, "1.000 €"}, {-50000, "-500 €"},         {149, "1 €"},
        {150, "2 €"}, {-150, "-2 €"},      {123456789, "1.234.568 €"},
    };
    for (const auto& [cents, text] : cases) {
        EXPECT_EQ(kalibet::money::wholeEurosSpain(cents), text) << cents;
    }
}

// The program's locale is not the text's: a global locale with other marks changes nothing.
TEST(EurosSpain, TheComputersLocaleDoesNotMatter)
{
    struct English final : std::numpunct<char>
    {
        char do_decimal_point() const override { return '.'; }
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new English));
    const std::string text = kalibet::money::eurosSpain(123456789);
    std::locale::global(before);
    EXPECT_EQ(text, "1.234.567,89 €");
}

} // namespace
