/*
 * Checks the members' accounts report in two stages: membersReportValues turns a statement into a
 * map of placeholder names to ready HTML or text, and buildMembersReport puts that map into a
 * template read from a folder. The tests share one hand-made statement and fixed dates, so every
 * expected figure can be worked out from the fixture. The first three tests look at map entries
 * directly; the last passes the map on to the template, with and without one in the folder.
 */
#include "domain/calendar.h"
#include "reports/membersreport.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace members = kalibet::members;
namespace reports = kalibet::reports;

namespace {

const domain::DayCount kCreated = domain::dayCountFromCivil(2025, 1, 6);
const domain::DayCount kToday = domain::dayCountFromCivil(2025, 1, 21);

/// Two accounts as statementOf leaves them: one with a payment, one who left, with a prize of 3
/// waiting for its amounts; and 2 draws the peña played with nobody in it.
members::PenaStatement twoAccounts()
{
    members::PenaStatement s;
    members::MemberStatement ana;
    ana.member = {1, "Ana & <Co>", 2, kCreated, std::nullopt, "tesorera"};
    ana.payments = {{1, 1, kCreated + 4, 2000, "Enero"}};
    // Amounts are in cents. Ana's balance is paid plus won minus spent: 2000 + 153000 - 1567 =
    // 153433, which the rows must show as 1.534,33 €.
    ana.paidCents = 2000;
    ana.spentCents = 1567;
    ana.wonCents = 153000;
    ana.draws = 16;
    members::MemberStatement luis;
    luis.member = {2, "Luis", 1, kCreated, kCreated + 10, ""};
    luis.spentCents = 33;
    luis.draws = 1;
    // The index is the prize and the value is how many bets wait for its amount, so this gives "1
    // de 3" in Luis's block.
    luis.pendingBets[3] = 1;
    s.members = {ana, luis};
    s.unsharedDraws = 2;
    s.unsharedSpentCents = 200;
    return s;
}

TEST(MembersReport, ThePenaIsNamedWithTheWordPenaOnce)
{
    struct Case
    {
        const char* name;
        const char* heading;
    };
    // The prefix is left out only when the name already starts with the whole word, in either
    // case: "Peñas" is another word and still gets it. Padding is trimmed and the name is escaped
    // for HTML.
    for (const Case c : {Case{"Bar", "Peña Bar"}, Case{"Peña del bar  ", "Peña del bar"},
                         Case{"PEÑA LUNES", "PEÑA LUNES"},
                         Case{"Peñas unidas", "Peña Peñas unidas"}, Case{"B&B", "Peña B&amp;B"}}) {
        EXPECT_EQ(reports::membersReportValues(c.name, kCreated, twoAccounts(), kToday).at("PENA"),
                  c.heading)
            << c.name;
    }
}

TEST(MembersReport, OneRowAndOneBlockPerMemberWithHisFigures)
{
    const auto v = reports::membersReportValues("Bar      ", kCreated, twoAccounts(), kToday);
    EXPECT_EQ(v.at("NOMBRE"), "Bar");
    EXPECT_EQ(v.at("CREACION"), "06/01/2025");
    EXPECT_EQ(v.at("NUM_SOCIOS"), "2 socios");
    const std::string& rows = v.at("FILAS_SOCIOS");
    // A name is text, never markup.
    EXPECT_NE(rows.find("<td>Ana &amp; &lt;Co&gt;</td>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("1.534,33 €"), std::string::npos) << rows;
    // Luis left on 16/01: his "hasta" is told.
    EXPECT_NE(rows.find("<td class=\"d\" nowrap>16/01/2025</td>"), std::string::npos) << rows;
    const std::string& blocks = v.at("BLOQUES");
    EXPECT_NE(blocks.find("<h3>Ana &amp; &lt;Co&gt;</h3>"), std::string::npos);
    // The match runs across three cells, so it fixes their order too: date (creation plus 4 days),
    // amount, note.
    EXPECT_NE(blocks.find("10/01/2025</td><td class=\"m\" align=\"right\">20,00 €</td><td>Enero"),
              std::string::npos)
        << blocks;
    EXPECT_NE(blocks.find("Su parte del gasto (16 sorteos)"), std::string::npos);
    EXPECT_NE(blocks.find("-15,67 €"), std::string::npos);
    EXPECT_NE(blocks.find("tesorera"), std::string::npos);
    EXPECT_NE(blocks.find("Baja desde</td><td>16/01/2025"), std::string::npos) << blocks;
    EXPECT_NE(blocks.find("Sin pagos."), std::string::npos);
    EXPECT_NE(blocks.find("Balance sin contar 1 premio pendiente de importe: 1 de 3"),
              std::string::npos)
        << blocks;
    // Only Luis's block tells of a pending prize.
    EXPECT_EQ(blocks.find("pendiente"), blocks.rfind("pendiente"));
    EXPECT_NE(v.at("SIN_SOCIOS").find("2 sorteos jugados sin socios (gasto 2,00 €"),
              std::string::npos)
        << v.at("SIN_SOCIOS");
}

TEST(MembersReport, APenaWithoutMembersSaysSo)
{
    const auto v = reports::membersReportValues("Bar", kCreated, {}, kToday);
    EXPECT_EQ(v.at("NUM_SOCIOS"), "0 socios");
    EXPECT_NE(v.at("FILAS_SOCIOS").find("La peña no tiene socios."), std::string::npos);
    EXPECT_EQ(v.at("BLOQUES"), "");
    // With no unshared draws the key itself is absent, not empty, so this asks count: at would
    // throw.
    EXPECT_EQ(v.count("SIN_SOCIOS"), 0U);
}

TEST(MembersReport, TheShippedTemplateIsFilledAndAMissingOneIsTold)
{
    const auto v = reports::membersReportValues("Bar", kCreated, twoAccounts(), kToday);
    const reports::ReportOutcome shipped =
        reports::buildMembersReport(std::filesystem::path(KALIBET_SOURCE_DIR) / "data", v);
    ASSERT_FALSE(shipped.error);
    EXPECT_NE(shipped.html.find("<h1>Estado de cuentas de socios</h1>"), std::string::npos);
    // The blocks must arrive unchanged, since escaping them again would show their tags as text.
    EXPECT_NE(shipped.html.find(v.at("BLOQUES")), std::string::npos);
    EXPECT_EQ(shipped.html.find("{{"), std::string::npos);

    kalibet::testing::TempDir empty;
    const reports::ReportOutcome missing = reports::buildMembersReport(empty.path(), v);
    // Stops the test here if there is no error, because the next line dereferences it.
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->text.rfind("Error 53.", 0), 0U) << missing.error->text;
    EXPECT_TRUE(missing.html.empty());
}

} // namespace
