// The members' accounts as CSV and an organiser's list of members read in.

#include "domain/calendar.h"
#include "domain/text1252.h"
#include "members/memberscsv.h"
#include "money/history.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace kalibet::members {
void PrintTo(const LineRefusal& r, std::ostream* os)
{
    *os << r.line << ": " << r.reason;
}
} // namespace kalibet::members

namespace {

using kalibet::domain::dayCountFromCivil;
using kalibet::members::LineRefusal;
using kalibet::members::Member;
using kalibet::members::MemberBook;
using kalibet::members::MembersCsv;
using kalibet::members::MemberStatement;
using kalibet::members::PenaMembers;
using kalibet::members::PenaStatement;
using kalibet::money::MoneyHistory;
using kalibet::storage::PenaRecord;
using kalibet::testing::TempDir;

PenaRecord pena(const char* name, int day)
{
    PenaRecord p;
    p.Nombre = name;
    p.Diasajugar = "Todos";
    p.Dia1 = dayCountFromCivil(2025, 1, day);
    p.NumApuestas = 1;
    p.Apuestas[0] = {static_cast<std::int16_t>(day), 10, 20, 30, 40, 49};
    return p;
}

MemberStatement account(const char* name, std::int64_t shares, std::int64_t paid,
                        std::int64_t spent, std::int64_t won)
{
    MemberStatement s;
    s.member.name = name;
    s.member.shares = shares;
    s.paidCents = paid;
    s.spentCents = spent;
    s.wonCents = won;
    return s;
}

TEST(MembersCsv, OneLinePerMemberPerPenaLikeTheSummary)
{
    // The three members of 1, 2, 3 shares worked out in statement_tests, in a peña named as
    // the peña file holds it (padded), and a peña without members (no line), then one whose
    // name and member need quotes; Windows-1252 and a decimal comma without thousands marks.
    const std::vector<PenaRecord> penas = {pena("OFICINA DE CORREOS  ", 6), pena("SIN SOCIOS", 6),
                                           pena("PEÑA; LA", 6)};
    std::vector<PenaStatement> statements(3);
    statements[0].members = {account("Ana", 1, 500, 267, 413), account("Blas", 2, 1250, 533, 827),
                             account("Carmen", 3, 0, 800, 1240)};
    statements[2].members = {account("Íñigo \"el Chico\"", 12, 153000, 0, 123456789)};
    EXPECT_EQ(kalibet::members::writeMembersCsv(penas, statements),
              kalibet::domain::toWindows1252(
                  "Peña;Socio;Participaciones;Pagado;Parte del gasto;Parte de los premios;"
                  "Balance\n"
                  "OFICINA DE CORREOS;Ana;1;5,00;2,67;4,13;6,46\n"
                  "OFICINA DE CORREOS;Blas;2;12,50;5,33;8,27;15,44\n"
                  "OFICINA DE CORREOS;Carmen;3;0,00;8,00;12,40;4,40\n"
                  "\"PEÑA; LA\";\"Íñigo \"\"el Chico\"\"\";12;1530,00;0,00;1234567,89;"
                  "1236097,89\n"));
}

TEST(MembersCsv, EachLineIsReadOrRefusedWithItsNumber)
{
    const std::vector<PenaRecord> penas = {pena("OFICINA", 6), pena("BAR", 7), pena("BAR", 8),
                                           pena("PEÑA DEL CAFÉ", 9)};
    std::vector<PenaMembers> current(1);
    current[0].members.push_back([] {
        Member m;
        m.name = "Dolores";
        return m;
    }());
    const std::string list = "Peña;Nombre;Participaciones;Desde\r\n"
                             "OFICINA;Ana;1\r\n"
                             "oficina; Blas ;2;13/01/2025\r\n"
                             "\r\n"
                             "OFICINA;;1\r\n"
                             "OFICINA;Eva;0\r\n"
                             "OFICINA;Fede;dos\r\n"
                             "OFICINA;ANA;3\r\n"
                             "OFICINA;dolores;1\r\n"
                             "BAR;Pepe;1\r\n"
                             "CASINO;Luis;1\r\n"
                             "OFICINA;Gema;1;31/02/2025\r\n"
                             "OFICINA;Hugo\r\n"
                             "Peña del café;Íñigo;5;;\r\n"
                             "Peña del café;Íñigo;5;";
    const MembersCsv read = kalibet::members::readMembersCsv(list, penas, current);
    ASSERT_FALSE(read.fileError);
    ASSERT_EQ(read.members.size(), 3u);
    EXPECT_EQ(read.members[0].line, 2u);
    EXPECT_EQ(read.members[0].position, 1);
    EXPECT_EQ(read.members[0].member.name, "Ana");
    EXPECT_EQ(read.members[0].member.shares, 1);
    EXPECT_EQ(read.members[0].member.joined, dayCountFromCivil(2025, 1, 6)) << "the creation day";
    EXPECT_EQ(read.members[1].member.name, "Blas");
    EXPECT_EQ(read.members[1].member.shares, 2);
    EXPECT_EQ(read.members[1].member.joined, dayCountFromCivil(2025, 1, 13));
    EXPECT_EQ(read.members[2].line, 15u);
    EXPECT_EQ(read.members[2].position, 4);
    EXPECT_EQ(read.members[2].member.name, "Íñigo");
    EXPECT_EQ(read.members[2].member.joined, dayCountFromCivil(2025, 1, 9));
    const std::vector<LineRefusal> expected = {
        {5, "falta el nombre del socio"},
        {6, "participaciones no válidas («0»): se espera un número entero de 1 a 9999"},
        {7, "participaciones no válidas («dos»): se espera un número entero de 1 a 9999"},
        {8, "«ANA» ya está en la línea 2 para la peña «OFICINA»"},
        {9, "«dolores» ya es socio de la peña «OFICINA»"},
        {10, "hay 2 peñas llamadas «BAR»: no se sabe a cuál se refiere (cambie el nombre de una)"},
        {11, "no hay ninguna peña llamada «CASINO»"},
        {12, "fecha no válida («31/02/2025»): se espera dd/mm/aaaa"},
        {13, "se esperan 3 o 4 campos: peña;nombre;participaciones[;desde]"},
        {14, "se esperan 3 o 4 campos: peña;nombre;participaciones[;desde]"},
    };
    EXPECT_EQ(read.refused, expected);
}

TEST(MembersCsv, ListsInWindows1252WithAByteOrderMarkOrBinary)
{
    const std::vector<PenaRecord> penas = {pena("PEÑA DEL CAFÉ", 9)};
    // A spreadsheet saved in Windows-1252: Ñ and Í as single bytes.
    const MembersCsv ansi = kalibet::members::readMembersCsv(
        kalibet::domain::toWindows1252("PEÑA DEL CAFÉ;Íñigo;2\n"), penas, {});
    ASSERT_EQ(ansi.members.size(), 1u);
    EXPECT_EQ(ansi.members[0].member.name, "Íñigo");
    // UTF-8 with a byte-order mark, a name in quotes holding a semicolon.
    const MembersCsv bom =
        kalibet::members::readMembersCsv("\xEF\xBB\xBFpeña del café;\"Pérez; Juan\";1", penas, {});
    ASSERT_EQ(bom.members.size(), 1u) << (bom.refused.empty() ? "" : bom.refused[0].reason);
    EXPECT_EQ(bom.members[0].member.name, "Pérez; Juan");
    const MembersCsv binary =
        kalibet::members::readMembersCsv(std::string_view("PEÑA;Ana\0;1", 11), penas, {});
    EXPECT_TRUE(binary.fileError);
    EXPECT_TRUE(binary.members.empty());
}

TEST(MembersCsv, TheImportAddsTheGoodLinesAndTellsTheRest)
{
    TempDir dir;
    MoneyHistory history(dir.path());
    ASSERT_TRUE(history.open());
    const std::vector<PenaRecord> penas = {pena("OFICINA", 6), pena("BAR", 7)};
    ASSERT_TRUE(history.sync(penas, dayCountFromCivil(2025, 2, 1) + 0.5));
    MemberBook book(history);
    dir.write("socios.csv", std::string_view("OFICINA;Ana;1\nBAR;Pepe;x\nBAR;Pepe;2\n"));
    const kalibet::members::MembersImport first =
        kalibet::members::importMembersCsvFile(book, penas, dir / "socios.csv");
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.added, 2u);
    EXPECT_EQ(kalibet::members::importText(first),
              "Socios añadidos: 2\n"
              "Líneas rechazadas: 1\n"
              "  Línea 2: participaciones no válidas («x»): se espera un número entero de 1 a "
              "9999\n");
    EXPECT_EQ(kalibet::members::importMessage(first).title, "Importar socios");
    PenaMembers bar;
    ASSERT_TRUE(book.load(2, bar));
    ASSERT_EQ(bar.members.size(), 1u);
    EXPECT_EQ(bar.members[0].name, "Pepe");
    EXPECT_EQ(bar.members[0].shares, 2);

    // Again: every member is there already, nothing is imported.
    const kalibet::members::MembersImport again =
        kalibet::members::importMembersCsvFile(book, penas, dir / "socios.csv");
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.added, 0u);
    EXPECT_EQ(kalibet::members::importText(again),
              "No se ha importado ningún socio.\n"
              "Líneas rechazadas: 3\n"
              "  Línea 1: «Ana» ya es socio de la peña «OFICINA»\n"
              "  Línea 2: participaciones no válidas («x»): se espera un número entero de 1 a "
              "9999\n"
              "  Línea 3: «Pepe» ya es socio de la peña «BAR»\n");
    const kalibet::members::MembersImport missing =
        kalibet::members::importMembersCsvFile(book, penas, dir / "no.csv");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "No se encuentra el archivo " + (dir / "no.csv").string() + ".");
    dir.write("vacio.csv", std::string_view("Peña;Nombre;Participaciones\n\n"));
    EXPECT_EQ(kalibet::members::importMembersCsvFile(book, penas, dir / "vacio.csv").error,
              "El archivo no tiene ningún socio.");
}

TEST(MembersValues, AmountsSharesAndDates)
{
    struct Amount
    {
        const char* typed;
        std::int64_t cents;
        bool good;
    };
    for (const Amount& a : std::initializer_list<Amount>{{"12,50", 1250, true},
                                                         {"12.5", 1250, true},
                                                         {" 1.530,00 € ", 153000, true},
                                                         {"20", 2000, true},
                                                         {"-3,05", -305, true},
                                                         {"0,00", 0, false},
                                                         {"1,234", 0, false},
                                                         {"doce", 0, false},
                                                         {"", 0, false}}) {
        const kalibet::members::AmountCheck c = kalibet::members::parsePaymentAmount(a.typed);
        EXPECT_EQ(c.error.empty(), a.good) << a.typed;
        EXPECT_EQ(c.cents, a.cents) << a.typed;
    }
    EXPECT_EQ(kalibet::members::parseShares(" 3 "), 3);
    EXPECT_EQ(kalibet::members::parseShares("9999"), 9999);
    for (const char* bad : {"0", "10000", "-1", "1,5", "tres", ""}) {
        EXPECT_FALSE(kalibet::members::parseShares(bad)) << bad;
    }
    EXPECT_EQ(kalibet::members::parseDate("6/1/2025"), dayCountFromCivil(2025, 1, 6));
    EXPECT_EQ(kalibet::members::parseDate("29/02/2024"), dayCountFromCivil(2024, 2, 29));
    for (const char* bad :
         {"29/02/2025", "00/01/2025", "06/13/2025", "6/1/25", "2025-01-06", "06/01/2025/1"}) {
        EXPECT_FALSE(kalibet::members::parseDate(bad)) << bad;
    }
    EXPECT_EQ(kalibet::members::checkName(std::string(40, 'n')).error, "");
    EXPECT_EQ(kalibet::members::checkName("Ñandú €").error, "") << "Windows-1252 holds them";
}

} // namespace
