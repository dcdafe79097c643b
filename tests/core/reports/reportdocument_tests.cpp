/*
 * Checks how the HTML reports are made, at two levels. fillTemplate, escapeHtml and
 * penaReportValues are called directly on data in memory, while buildReport is run as a whole:
 * templates are copied into a temporary folder, rows are written through ReportDatabase, and the
 * page is searched for the formatted results. The tests look for pieces of text and not for whole
 * pages, so the layout of a template can change without breaking them. The day is passed in as an
 * argument, which keeps the results independent of the clock.
 */
#include "domain/calendar.h"
#include "reports/reportdocument.h"
#include "tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace reports = kalibet::reports;
using kalibet::testing::TempDir;

namespace {

// A Sunday, which the report writes out in words as "Domingo, 13 de diciembre del 2026".
const domain::DayCount kDay = domain::dayCountFromCivil(2026, 12, 13);

/// A data folder with the shipped templates.
void copyTemplates(const TempDir& dir)
{
    // The target folder has to exist before copy_file, which also throws when the target file is
    // already there. So this is called once for each folder.
    std::filesystem::create_directories(dir / "reports");
    for (const char* name : {"pena.html", "estadisticas.html"}) {
        std::filesystem::copy_file(std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "reports" /
                                       name,
                                   dir / "reports" / name);
    }
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(ReportDocument, FillReplacesKnownKeysAndDropsUnknownOnes)
{
    // B carries markup that comes out unchanged: fillTemplate does not escape, so whoever builds
    // the values has to do it.
    const std::map<std::string, std::string> v = {{"A", "uno"}, {"B", "<b>dos</b>"}};
    // C is not in the map and becomes empty text, which leaves the two hyphens side by side.
    EXPECT_EQ(reports::fillTemplate("{{A}}-{{B}}-{{C}}-{{A}}", v), "uno-<b>dos</b>--uno");
    // A placeholder that is never closed is kept as plain text to the end, even though A is a
    // known key.
    EXPECT_EQ(reports::fillTemplate("sin cierre {{A", v), "sin cierre {{A");
    EXPECT_EQ(reports::fillTemplate("", v), "");
}

TEST(ReportDocument, ValuesAreEscaped)
{
    EXPECT_EQ(reports::escapeHtml("<a href=\"x\">Tom & 'Jerry'</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;");
    reports::PenaData data;
    // Holds both a tag and a placeholder. The tag must come out escaped, while the braces stay as
    // they are.
    data.pena.Nombre = "<script>{{GASTO}}</script>";
    data.numeros = {"<i>"};
    const auto v = reports::penaReportValues(data, kDay);
    EXPECT_EQ(v.at("NOMBRE"), "&lt;script&gt;{{GASTO}}&lt;/script&gt;");
    EXPECT_TRUE(contains(v.at("FILAS_APUESTAS"), "&lt;i&gt;"));
    // A value is never read as a placeholder itself.
    const std::string html = reports::fillTemplate("{{NOMBRE}}|{{GASTO}}", v);
    // GASTO is replaced where the template names it, but not inside the name just inserted, so the
    // text is filled in one pass. A peña with no cost set gives "0 euros".
    EXPECT_EQ(html, "&lt;script&gt;{{GASTO}}&lt;/script&gt;|0 euros");
}

TEST(ReportDocument, PenaReportHoldsTheFiguresOfTheDatabase)
{
    TempDir dir;
    copyTemplates(dir);
    const reports::ReportDatabase db(dir.path());
    reports::PenaRow row;
    row.Nombre = "Los del bar         ";
    row.Diasajugar = "Martes";
    row.Dinero = 4.0F;
    row.Dia1 = kDay - 30;
    row.Dia2 = kDay - 2;
    row.Aciertos = "37,5 %";
    row.Sorteos = 8;
    row.Premio3 = 2;
    row.Premio4 = 1;
    row.Premio5C = 0;
    ASSERT_TRUE(db.writePena(row).ok());
    std::vector<std::string> bets;
    // The first number runs from 1 to 9, so finding the first and the last line shows that no end
    // of the list was cut off. The leading blank is expected as a non-breaking space.
    for (int i = 0; i < 9; ++i) {
        bets.push_back(" " + std::to_string(i + 1) + "-12-23-34-41-49");
    }
    ASSERT_TRUE(db.writePenanums(bets).ok());

    // The row gives 13/11/2026 (kDay - 30) and 11/12/2026 (kDay - 2), so neither can be confused
    // with the date of the report itself.
    const reports::ReportOutcome out =
        reports::buildReport(dir.path(), reports::ReportKind::Pena, kDay);
    // The streamed text is evaluated only when the assertion fails, that is, when there is an
    // error to read.
    ASSERT_FALSE(out.error) << out.error->text;
    for (const std::string& part :
         {std::string("Los del bar"), std::string("Martes"), std::string("4 euros"),
          std::string("13/11/2026"), std::string("11/12/2026"), std::string("37,5 %"),
          std::string("Apuestas: 9 apuestas"), std::string("&nbsp;1-12-23-34-41-49"),
          std::string("&nbsp;9-12-23-34-41-49"),
          std::string("Domingo, 13 de diciembre del 2026")}) {
        EXPECT_TRUE(contains(out.html, part)) << part;
    }
    // The shipped template may use only keys that get replaced; no opening braces may reach the
    // page.
    EXPECT_FALSE(contains(out.html, "{{"));
}

// The weekly cost goes through the database as the single-precision 0.3 x 3 (0.90000004): the
// report's "Gasto semanal" shows it as the detail view does, 0,9.
TEST(ReportDocument, WeeklyCostShowsSevenSignificantDigits)
{
    TempDir dir;
    copyTemplates(dir);
    const reports::ReportDatabase db(dir.path());
    reports::PenaRow row;
    row.Nombre = "Tres a 0,3          ";
    row.Dinero = 0.3F * 3.0F;
    ASSERT_TRUE(db.writePena(row).ok());
    const reports::ReportOutcome out =
        reports::buildReport(dir.path(), reports::ReportKind::Pena, kDay);
    ASSERT_FALSE(out.error) << out.error->text;
    // The angle brackets pin the whole content of the cell, so extra digits before or after would
    // not match.
    EXPECT_TRUE(contains(out.html, ">0,9 euros<")) << out.html;
    EXPECT_FALSE(contains(out.html, "0,9000"));
}

// The money of the peña shown comes from "Dinero", and only when that row names the peña.
TEST(ReportDocument, PenaReportShowsTheMoneyOfThatPenaOnly)
{
    TempDir dir;
    copyTemplates(dir);
    const reports::ReportDatabase db(dir.path());
    reports::PenaRow row;
    row.Nombre = "Los del bar         ";
    row.Dia1 = kDay - 30;
    ASSERT_TRUE(db.writePena(row).ok());
    // The escapes are the UTF-8 bytes of the euro sign. The amounts are stored as finished text,
    // and the sample agrees with itself: 1530,00 less 16,00 is 1514,00.
    reports::DineroRow money{
        row.Nombre, row.Dia1, "1530,00 \xE2\x82\xAC", "16,00 \xE2\x82\xAC", "1514,00 \xE2\x82\xAC",
        2};
    ASSERT_TRUE(db.writeDinero(money).ok());
    reports::PenaData read;
    ASSERT_TRUE(db.readPena(read).ok());
    // readPena brings the money row along with the header and the bets.
    EXPECT_EQ(read.dinero, money);
    const reports::ReportOutcome out =
        reports::buildReport(dir.path(), reports::ReportKind::Pena, kDay);
    ASSERT_FALSE(out.error) << out.error->text;
    for (const char* part : {">1530,00 \xE2\x82\xAC<", ">16,00 \xE2\x82\xAC<",
                             "<b>1514,00 \xE2\x82\xAC</b>", ">2<", "Premios cobrados"}) {
        EXPECT_TRUE(contains(out.html, part)) << part;
    }
    // Another peña's money (same name, another creation date) is not shown.
    money.Dia1 = kDay - 31;
    // Overwrites the money row with a creation date one day earlier. The name still matches, so
    // only the date can make the report leave the money out.
    ASSERT_TRUE(db.writeDinero(money).ok());
    const reports::ReportOutcome other =
        reports::buildReport(dir.path(), reports::ReportKind::Pena, kDay);
    ASSERT_FALSE(other.error);
    EXPECT_FALSE(contains(other.html, "1530,00"));
    // Leaving out the money must also remove its placeholders, not print them.
    EXPECT_FALSE(contains(other.html, "{{"));
}

// The report tells the net prizes, the prizes waiting for their amounts and the note of a peña
// whose history started late, and names a multiple the way the manager does.
TEST(ReportDocument, PenaReportShowsNetPendingAndTheMultiplesName)
{
    TempDir dir;
    copyTemplates(dir);
    const reports::ReportDatabase db(dir.path());
    reports::PenaRow row;
    row.Nombre = "Ocho                ";
    row.Dia1 = kDay - 30;
    // Eight numbers in one line are a multiple: choosing 6 of 8 gives the 28 simple bets that the
    // report names.
    ASSERT_TRUE(db.writePenaReport(std::vector<std::string>{" 2- 6- 9-10-11-13-21-27"}, row).ok());
    const reports::DineroRow money{row.Nombre, row.Dia1,       "167.012,28 €",
                                   "14,00 €",  "166.998,28 €", 1};
    // The two notes are stored in lower case and without a full stop. The report puts the first
    // after "Balance" and begins the second with a capital, and it ends both with a full stop.
    const reports::DineroMasRow more{
        row.Nombre, row.Dia1, "141.609,82 €",
        "sin contar 2 premios pendientes de importe: 1 de 5, 1 de 3",
        "importes calculados con las apuestas actuales hasta el 20/01/2025"};
    // This form writes both rows in one call. The second repeats the name and date of the peña, as
    // the first does.
    ASSERT_TRUE(db.writeDinero(money, more).ok());
    reports::PenaData read;
    ASSERT_TRUE(db.readPena(read).ok());
    EXPECT_EQ(read.dinero, money);
    EXPECT_EQ(read.dineroMas, more);
    const reports::ReportOutcome out =
        reports::buildReport(dir.path(), reports::ReportKind::Pena, kDay);
    ASSERT_FALSE(out.error) << out.error->text;
    for (const char* part :
         {"Apuestas: 1 múltiple de 8 números (28 apuestas)", ">141.609,82 €<", "Premios netos",
          "Balance sin contar 2 premios pendientes de importe: 1 de 5, 1 de 3.",
          "<p class=\"foot\">Importes calculados con las apuestas actuales hasta el 20/01/2025."}) {
        EXPECT_TRUE(contains(out.html, part)) << part;
    }
    EXPECT_EQ(reports::betCountTextOfLines(std::vector<std::string>{" 1- 2- 3- 4- 5- 6"}),
              "1 apuesta");
    // Five numbers are completed by each of the other 44 of the 49, so one line counts as 44 bets.
    EXPECT_EQ(reports::betCountTextOfLines(std::vector<std::string>{" 1- 2- 3- 4- 5"}),
              "1 múltiple de 5 números (44 apuestas)");
    // Lines of six numbers are simple bets, which are only counted and never called a multiple.
    EXPECT_EQ(reports::betCountTextOfLines(std::vector<std::string>(3, " 1- 2- 3- 4- 5- 6")),
              "3 apuestas");
}

TEST(ReportDocument, PrizeTotalOfHugeCountersDoesNotOverflow)
{
    // Kalibet.db is a file on disk: a damaged or edited one may hold any counters.
    reports::PenaData data;
    data.pena.Premio3 = 2147483647;
    data.pena.Premio4 = 2147483647;
    data.pena.Premio5 = -5;
    data.pena.Premio6 = 1;
    // Two times 2147483647 is 4294967294; less 5 and plus 1 gives 4294967290. The sum needs more
    // than 32 bits with sign, and a negative counter is added as it stands.
    EXPECT_EQ(reports::penaReportValues(data, kDay).at("TOTAL_PREMIOS"), "4294967290");
}

TEST(ReportDocument, StatisticsReportHoldsTheSelectionAndTheNumbers)
{
    TempDir dir;
    copyTemplates(dir);
    const reports::ReportDatabase db(dir.path());
    // kDay - 61 is 13/10/2026. The total of 40 draws is the divisor for the percentages below.
    ASSERT_TRUE(db.writeSorteos({kDay - 61, kDay, 40, "Lunes y Jueves."}).ok());
    ASSERT_TRUE(db.writeInforme(" 5-11-19-26-36-49  C: 3  R: 0").ok());
    const std::vector<reports::NumerosRow> ranking = {{25, 10}, {3, 8}, {49, 5}};
    ASSERT_TRUE(db.writeNumeros(ranking).ok());

    const reports::ReportOutcome out =
        reports::buildReport(dir.path(), reports::ReportKind::Statistics, kDay);
    ASSERT_FALSE(out.error) << out.error->text;
    // A count of 10 in 40 draws is 25 %, and 5 in 40 is 12,5 %. The numbers keep the order of the
    // ranking (25, 3, 49), and each blank of the phrase becomes a non-breaking space so that its
    // columns survive in HTML.
    for (const char* part : {"13/10/2026", "13/12/2026", ">40<", "Lunes y Jueves.",
                             "&nbsp;5-11-19-26-36-49&nbsp;&nbsp;C:&nbsp;3&nbsp;&nbsp;R:&nbsp;0",
                             "25 - 3 - 49", "25 %", "12,5 %"}) {
        EXPECT_TRUE(contains(out.html, part)) << part;
    }
}

TEST(ReportDocument, MissingTemplateGivesTheReportError)
{
    // An empty folder has no templates. The result must be an error message ready to show, not an
    // exception.
    TempDir dir;
    const reports::ReportOutcome out =
        reports::buildReport(dir.path(), reports::ReportKind::Pena, kDay);
    // ASSERT, because the checks below read through the optional error.
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->text, "Error 53. No es posible mostrar el informe. Si el error persiste, "
                               "reinstalar el programa puede ser la solución.");
    EXPECT_EQ(out.error->title, "Error");
    EXPECT_EQ(out.error->icon, kalibet::session::Icon::Information);
}

TEST(ReportDocument, TheTemplateComesFromTheProgramsFolderTheDataFromTheUsers)
{
    // An installed program: templates shipped beside it, the database in the user's folder.
    TempDir program;
    TempDir data;
    copyTemplates(program);
    ASSERT_TRUE(reports::ReportDatabase(data.path())
                    .writeSorteos({kDay - 61, kDay, 40, "Lunes y Jueves."})
                    .ok());
    // In this form the data folder comes first and the program folder second; the shorter form
    // used elsewhere takes one folder for both.
    const reports::ReportOutcome out =
        reports::buildReport(data.path(), program.path(), reports::ReportKind::Statistics, kDay);
    ASSERT_FALSE(out.error) << out.error->text;
    EXPECT_TRUE(contains(out.html, "Lunes y Jueves."));
    // The program's folder may be read-only once installed, so building a report must not create a
    // database there. The last check swaps the two folders and expects an error.
    EXPECT_FALSE(program.exists("Kalibet.db"));
    // The templates are not looked for in the user's folder.
    EXPECT_TRUE(
        reports::buildReport(program.path(), data.path(), reports::ReportKind::Pena, kDay).error);
}

TEST(ReportDocument, DamagedDatabaseIsRebuiltForTheReport)
{
    TempDir dir;
    copyTemplates(dir);
    // Text that is no database at all, so the report can only be built after the file is replaced.
    dir.write("Kalibet.db", std::string(5000, 'z'));
    const reports::ReportOutcome out =
        reports::buildReport(dir.path(), reports::ReportKind::Statistics, kDay);
    EXPECT_FALSE(out.error);
    // The rebuild is passed on to the caller, since the page alone would not tell that the earlier
    // data was set aside.
    EXPECT_TRUE(out.rebuilt);
    EXPECT_TRUE(dir.exists("Kalibet.db.bad"));
}

TEST(ReportDocument, BetTableTakesThreeSimpleBetsOrOneMultiplePerRow)
{
    const auto rowsOf = [](const std::vector<std::string>& lines) {
        reports::PenaData data;
        data.numeros = lines;
        const std::string html = reports::penaReportValues(data, kDay).at("FILAS_APUESTAS");
        std::size_t rows = 0;
        // The search resumes one character after each match, so no row is counted twice.
        for (std::size_t at = html.find("<tr>"); at != std::string::npos;
             at = html.find("<tr>", at + 1)) {
            ++rows;
        }
        // The header row is there even without bets, which is why an empty list gives 0.
        return rows - 1; // the header row
    };
    EXPECT_EQ(rowsOf(std::vector<std::string>(9, " 1- 2- 3- 4- 5- 6")), 3U);
    // 205 bets fill 68 rows of three, 204 in all, and the last one needs a row of its own.
    EXPECT_EQ(rowsOf(std::vector<std::string>(205, " 1- 2- 3- 4- 5- 6")), 69U);
    // Eleven numbers in one line are a multiple, which takes a whole row.
    EXPECT_EQ(rowsOf({" 1- 5- 9-13-17-21-25-29-33-37-41"}), 1U);
    EXPECT_EQ(rowsOf({}), 0U);
}
