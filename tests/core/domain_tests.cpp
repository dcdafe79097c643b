#include "domain/calendar.h"
#include "domain/csvtext.h"
#include "domain/rules.h"
#include "domain/text1252.h"

#include <gtest/gtest.h>

using namespace kalibet::domain;

TEST(Calendar, DayCountRoundTripsAcrossCenturies)
{
    struct Case
    {
        int y, m, d;
        DayCount expected;
    };
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},    {1900, 1, 1, 2},     {1900, 3, 1, 61},
        {1988, 2, 28, 32201}, {2000, 2, 29, 36585}, {2025, 1, 1, 45658}, {2026, 12, 11, 46367},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayCountFromCivil(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(civilFromDayCount(c.expected), (CivilDate{c.y, c.m, c.d}));
    }
    for (DayCount d = -800; d < 80000; d += 37) {
        EXPECT_EQ(dayCountFromCivil(civilFromDayCount(d)), d);
    }
}

TEST(Calendar, DiasemanaNamesEveryWeekday)
{
    EXPECT_EQ(diasemana(0), "Sábado");
    EXPECT_EQ(diasemana(dayCountFromCivil(2025, 1, 1)), "Miércoles");
    const char* week[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};
    // 7 December 2025 is a Sunday.
    const DayCount sunday = dayCountFromCivil(2025, 12, 7);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(diasemana(sunday + i), week[i % 7]);
        EXPECT_EQ(weekdayNumber(sunday + i), i % 7 + 1);
    }
    EXPECT_EQ(diasemana(-1), "Viernes");
}

TEST(Calendar, DateTexts)
{
    EXPECT_EQ(longDateText(dayCountFromCivil(2026, 12, 11)), "Viernes, 11 de diciembre del 2026");
    EXPECT_EQ(longDateText(dayCountFromCivil(2025, 1, 1)), "Miércoles, 1 de enero del 2025");
    EXPECT_EQ(shortDateText(dayCountFromCivil(2026, 12, 11)), "11/12/2026");
    EXPECT_EQ(shortDateText(dayCountFromCivil(1991, 6, 3)), "03/06/1991");
}

TEST(Calendar, StoredDatesOutsideTheRangeMeanNoDate)
{
    EXPECT_EQ(dayCountFromStored(45658.0), 45658);
    EXPECT_EQ(dayCountFromStored(45658.75), 45658);
    EXPECT_EQ(dayCountFromStored(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(dayCountFromStored(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(dayCountFromStored(1e300), 0);
    EXPECT_EQ(dayCountFromStored(-1e300), 0);
}

TEST(Rules, PlaysOnWeekdayEveryDayAndCreationDate)
{
    const DayCount tuesday = dayCountFromCivil(2026, 12, 8);
    EXPECT_EQ(diasemana(tuesday), "Martes");
    EXPECT_TRUE(playsOn("Martes", tuesday, tuesday));
    EXPECT_TRUE(playsOn("Martes         ", tuesday, tuesday)) << "stored padded";
    EXPECT_FALSE(playsOn("Martes", tuesday, tuesday - 1)) << "the Monday before";
    EXPECT_FALSE(playsOn("Martes", tuesday, tuesday - 7)) << "a Tuesday before creation";
    EXPECT_TRUE(playsOn("Martes", tuesday, tuesday + 7));
    EXPECT_FALSE(playsOn("Lunes", tuesday, tuesday + 5)) << "a Sunday";
    EXPECT_TRUE(playsOn("Lunes", tuesday, tuesday + 6)) << "the Monday after";
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(playsOn("Todos", tuesday, tuesday + i));
    }
    EXPECT_FALSE(playsOn("Todos", tuesday, tuesday - 1));
    EXPECT_FALSE(playsOn("martes", tuesday, tuesday)) << "names are exact";
}

// A multiple names itself the same way everywhere: its numbers and its equivalent bets.
TEST(Rules, BetCountText)
{
    const std::pair<int, const char*> cases[] = {
        {1, "1 apuesta"},
        {12, "12 apuestas"},
        {205, "205 apuestas"},
        {501, "1 múltiple de 7 números (7 apuestas)"},
        {502, "1 múltiple de 8 números (28 apuestas)"},
        {503, "1 múltiple de 5 números (44 apuestas)"},
        {506, "1 múltiple de 11 números (462 apuestas)"},
        {520, "0 apuestas"},
    };
    for (const auto& [numApuestas, text] : cases) {
        EXPECT_EQ(kalibet::domain::betCountText(numApuestas), text) << numApuestas;
    }
}

TEST(Rules, CuantosTable)
{
    const std::pair<int, int> cases[] = {
        {501, 7}, {502, 8},  {503, 5},  {504, 9},  {505, 10},  {506, 11},
        {507, 7}, {508, 28}, {509, 44}, {510, 84}, {511, 210}, {512, 462},
        {520, 0}, {500, 0},  {18, 12},  {7, 1},    {211, 205}, {499, 493},
    };
    for (const auto& [v, expected] : cases) {
        EXPECT_EQ(cuantos(v), expected) << v;
    }
    EXPECT_EQ(equivalentBets(502), 28);
    EXPECT_EQ(equivalentBets(12), 12);
    EXPECT_EQ(multipleNumberCount(503), 5);
    EXPECT_EQ(multipleNumberCount(12), 0);
}

TEST(Rules, WeeklySpend)
{
    EXPECT_DOUBLE_EQ(weeklySpend(502, "Todos", 0.5), 98.0);
    EXPECT_DOUBLE_EQ(weeklySpend(3, "Lunes", 0.5), 1.5);
    EXPECT_DOUBLE_EQ(weeklySpend(3, "Todos          ", 0.5), 10.5);
    EXPECT_DOUBLE_EQ(weeklySpend(506, "Sábado", 1.0), 462.0);
}

TEST(Rules, PrizeClassesAndTheirCounters)
{
    EXPECT_EQ(prizeClass(2, true), PrizeClass::None);
    EXPECT_EQ(prizeClass(3, false), PrizeClass::Three);
    EXPECT_EQ(prizeClass(4, true), PrizeClass::Four);
    EXPECT_EQ(prizeClass(5, false), PrizeClass::Five);
    EXPECT_EQ(prizeClass(5, true), PrizeClass::FivePlusC);
    EXPECT_EQ(prizeClass(6, false), PrizeClass::Six);
    EXPECT_EQ(premiosIndex(PrizeClass::Three), 3);
    EXPECT_EQ(premiosIndex(PrizeClass::Four), 4);
    EXPECT_EQ(premiosIndex(PrizeClass::Five), 5);
    EXPECT_EQ(premiosIndex(PrizeClass::FivePlusC), 7);
    EXPECT_EQ(premiosIndex(PrizeClass::Six), 6);
    EXPECT_EQ(premiosIndex(PrizeClass::None), 0);
}

TEST(Rules, LeadingNumber)
{
    const std::pair<const char*, int> cases[] = {
        {"7", 7},      {" 7", 7},      {"7 aciertos", 7}, {"", 0},
        {"abc", 0},    {"\t 1 4", 14}, {"01", 1},         {"1 ", 1},
        {" 1", 1},     {"14x3", 14},   {"-3", 0},         {"99999999999", 2147483647},
        {"  \t  ", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(leadingNumber(text), expected) << '"' << text << '"';
    }
}

TEST(Text1252, RoundTripsEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
    EXPECT_EQ(fromWindows1252("Pe\xF1"
                              "a"),
              "Peña");
    EXPECT_EQ(fromWindows1252("\x80"), "€");
    EXPECT_EQ(toWindows1252("Peña €"), "Pe\xF1"
                                       "a \x80");
    EXPECT_EQ(toWindows1252("日本"), "??");
    EXPECT_EQ(toWindows1252("\xC3"), "?") << "cut sequence";
    EXPECT_EQ(toFixedWindows1252("Peña", 20), std::string("Pe\xF1"
                                                          "a") +
                                                  std::string(16, ' '));
    EXPECT_EQ(toFixedWindows1252("abcdefghijklmnopqrstuvwxyz", 20), "abcdefghijklmnopqrst");
}

TEST(CsvText, FieldsAreQuotedOnlyWhereASpreadsheetWouldSplitOrTrimThem)
{
    struct Case
    {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"Bar Paco", "Bar Paco"},
        {"", ""},
        {"Uno;Dos", "\"Uno;Dos\""},
        {"1,5", "\"1,5\""},
        {"El \"Gordo\"", "\"El \"\"Gordo\"\"\""},
        {" Lunes", "\" Lunes\""},
        {"Lunes ", "\"Lunes \""},
        {"dos\nlíneas", "\"dos\nlíneas\""},
        {"PEÑA", "PEÑA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.text), c.written) << c.text;
    }
}

TEST(CsvText, ControlCharactersBecomeSpacesAndNothingElseChanges)
{
    const std::string damaged("A\0B\r\nC\tD\x7F\xD1", 10);
    EXPECT_EQ(withoutControls(damaged), std::string("A B  C D \xD1"));
    EXPECT_EQ(csvField(withoutControls("x\ny")), "x y");
}
