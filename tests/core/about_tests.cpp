/*
 * Checks how aboutTexts builds the title, the system line and the captions and links for site and
 * mail from two inputs: the system name and the site setting.
 */
#include "session/about.h"

#include <gtest/gtest.h>

using kalibet::session::aboutTexts;

TEST(About, TextsAndLinks)
{
    const auto t = aboutTexts("Debian GNU/Linux 12 (bookworm)", "www.kalibet.example         ");
    EXPECT_EQ(t.title, "Kalibet v.2.1.60");
    EXPECT_EQ(t.system, "S.O: Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(t.siteCaption, "www.kalibet.example");
    EXPECT_EQ(t.siteLink, "http://www.kalibet.example");
    EXPECT_EQ(t.mailCaption, "soporte@kalibet.example");
    EXPECT_EQ(t.mailLink, "mailto:soporte@kalibet.example");
}

TEST(About, SiteWithAPathAndBlankSite)
{
    // The caption stops at the first slash while the link keeps the path; the blanks around the
    // setting reach neither.
    const auto withPath = aboutTexts("Linux", "  mi.sitio.example/kalibet ");
    EXPECT_EQ(withPath.siteCaption, "mi.sitio.example");
    EXPECT_EQ(withPath.siteLink, "http://mi.sitio.example/kalibet");

    // A blank setting falls back to the maker's host.
    const auto blank = aboutTexts("Linux", "      ");
    EXPECT_EQ(blank.siteCaption, "www.kalibet.example");
    EXPECT_EQ(blank.siteLink, "http://www.kalibet.example");
}
