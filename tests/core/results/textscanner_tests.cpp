#include "results/textscanner.h"

#include <gtest/gtest.h>

using kalibet::results::TextScanner;

TEST(Busca, StartMarkerMatchesWhateverTheCase)
{
    for (const char* key : {"fecha_sorteo", "FECHA_SORTEO", "Fecha_Sorteo", "fEcHa_SoRtEo"}) {
        TextScanner scan(std::string("[{\"") + key + "\":\"2025-01-20 21:30:00\"}]");
        EXPECT_EQ(scan.busca("fecha_sorteo", ":"), "\"") << key;
        EXPECT_EQ(scan.busca("\"", "-"), "2025") << key;
    }
}

TEST(Busca, EndMarkerMatchesExactlyOrInCapitals)
{
    TextScanner lower("<abcxdefXghi>");
    EXPECT_EQ(lower.busca("<", "x"), "abc") << "exact";
    EXPECT_EQ(lower.collect("x"), "def") << "an end marker in capitals also ends it";

    TextScanner upper("<abcxdefXghi>");
    EXPECT_EQ(upper.busca("<", "X"), "abcxdef") << "a capital end marker does not match lower case";
}

TEST(Busca, PositionAfterASearch)
{
    TextScanner scan("..key=12;34;.");
    EXPECT_EQ(scan.busca("KEY=", ";"), "12");
    // One character after the first character of the end marker.
    EXPECT_EQ(scan.position(), 10U);
    EXPECT_EQ(scan.text()[scan.position() - 1], '3');
    EXPECT_EQ(scan.collect(";"), "34");
}

TEST(Busca, MarkerEndingOnTheLastCharacterIsNotFound)
{
    TextScanner atEnd("abcdef");
    EXPECT_FALSE(atEnd.find("ef"));
    EXPECT_EQ(atEnd.busca("ef", "x"), "");

    TextScanner beforeEnd("abcdefg");
    EXPECT_TRUE(beforeEnd.find("ef"));
    EXPECT_EQ(beforeEnd.position(), 7U);
}

TEST(Busca, MissingMarkerGivesEmptyTextAndLaterSearchesGoOn)
{
    TextScanner scan("\"combinacion\":\"05 - 22\"");
    EXPECT_EQ(scan.busca("fecha_sorteo", "\""), "");
    scan.rewind();
    EXPECT_EQ(scan.busca("combinacion\"", ":"), "");
    EXPECT_EQ(scan.busca("\"", "-"), "05 ");
}

TEST(Busca, WithoutEndMarkerCollectionStopsBeforeTheEnd)
{
    // The collection ends when the position reaches the length of the text.
    TextScanner scan("<abcdef");
    EXPECT_EQ(scan.busca("<", "#"), "abcd");
    TextScanner markerBeforeLast("<xy");
    EXPECT_EQ(markerBeforeLast.busca("<", "#"), "");
    TextScanner markerLastButOne("<x");
    EXPECT_FALSE(markerLastButOne.find("<x"));
}

TEST(Busca, Busca3StoresSpacesAsSlashesWithAOneCharacterEndMarker)
{
    TextScanner one("web: www.example.org noticias>\n");
    EXPECT_EQ(one.busca("WEB:", ">", true), "/www.example.org/noticias");
    TextScanner two("web: www.example.org noticias>>\n");
    EXPECT_EQ(two.busca("web:", ">>", true), " www.example.org noticias")
        << "only with a one-character end marker";
}
