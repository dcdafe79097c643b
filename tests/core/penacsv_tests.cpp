#include "domain/text1252.h"
#include "storage/penacsv.h"

#include <gtest/gtest.h>

namespace storage = kalibet::storage;
using storage::PenaRecord;

namespace {

PenaRecord pena(const std::string& name, const std::string& days, std::int16_t numApuestas)
{
    PenaRecord p;
    p.Nombre = name + std::string(20 - kalibet::domain::utf8Length(name), ' ');
    p.Diasajugar = days + std::string(15 - kalibet::domain::utf8Length(days), ' ');
    p.NumApuestas = numApuestas;
    return p;
}

} // namespace

TEST(PenasCsv, OneLinePerBetWithNameDaysAndKind)
{
    PenaRecord simple = pena("Peña Juan", "Miércoles", 2);
    simple.Apuestas[0] = {1, 2, 3, 4, 5, 6};
    simple.Apuestas[1] = {10, 20, 30, 40, 45, 49};
    simple.Apuestas[2] = {7, 7, 7, 7, 7, 7}; // past NumApuestas: not a bet
    PenaRecord reduced = pena("Red; \"A\"", "Todos", 1);
    reduced.RedNumeros = 8;
    reduced.Apuestas[0] = {3, 8, 13, 21, 34, 45};
    PenaRecord multiple = pena("M", "Sábado", 503); // the multiple of 5
    multiple.Apuestas[0] = {2, 4, 6, 8, 10, 12};
    PenaRecord damaged = pena("X", "Lunes", 300); // a count past the matrix reads 205 at most

    const std::string csv = storage::writePenasCsv(std::vector{simple, reduced, multiple});
    EXPECT_EQ(kalibet::domain::fromWindows1252(csv),
              "Peña;Días;Tipo;Apuesta;Números\n"
              "Peña Juan;Miércoles;Sencilla;1;1;2;3;4;5;6\n"
              "Peña Juan;Miércoles;Sencilla;2;10;20;30;40;45;49\n"
              "\"Red; \"\"A\"\"\";Todos;Reducida;1;3;8;13;21;34;45\n"
              "M;Sábado;Múltiple;1;2;4;6;8;10\n");
    // Windows-1252 on disk: one byte per accented letter.
    EXPECT_EQ(csv.substr(0, 5), "Pe\xF1"
                                "a;");
    const std::string big =
        kalibet::domain::fromWindows1252(storage::writePenasCsv(std::vector{damaged}));
    EXPECT_EQ(std::count(big.begin(), big.end(), '\n'), 1 + 205);
}

TEST(PenasCsv, ControlCharactersOfADamagedRecordBecomeSpaces)
{
    // A damaged record: NUL, line breaks and a tab in the name and the days. Written as they
    // are, a spreadsheet would cut the line at the NUL or split it in two.
    PenaRecord p = pena("A", "Lunes", 1);
    p.Nombre = std::string("Ju\0an\r\nX\t", 9) + std::string(11, '\0');
    p.Diasajugar = std::string("\nLunes\x7F", 7) + std::string(8, ' ');
    p.Apuestas[0] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(kalibet::domain::fromWindows1252(storage::writePenasCsv(std::vector{p})),
              "Peña;Días;Tipo;Apuesta;Números\n"
              "Ju an  X;Lunes;Sencilla;1;1;2;3;4;5;6\n");
}
