#include "scrutinyfixture.h"

#include "realdraws.h"

namespace kalibet::testing::scrutiny {

storage::DrawRecord makeDraw(domain::DayCount date, std::array<int, 6> winning, int complementario,
                             int reintegro)
{
    storage::DrawRecord d;
    for (std::size_t i = 0; i < 6; ++i) {
        d.numbers[i] = static_cast<std::int16_t>(winning[i]);
    }
    d.numbers[6] = static_cast<std::int16_t>(complementario);
    d.numbers[7] = static_cast<std::int16_t>(reintegro);
    d.drawDate = date;
    return d;
}

std::string padded(const std::string& name, std::size_t width)
{
    std::string s = name;
    // Names here are ASCII or hold "Ñ"; count characters, not bytes.
    std::size_t chars = 0;
    for (const char c : s) {
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    if (chars < width) {
        s.append(width - chars, ' ');
    }
    return s;
}

storage::PenaRecord simplePena(const std::string& name, const std::vector<std::array<int, 6>>& bets,
                               const std::string& days, domain::DayCount dia1,
                               domain::DayCount dia2)
{
    storage::PenaRecord p;
    p.Nombre = padded(name);
    p.Diasajugar = padded(days, 15);
    p.NumApuestas = static_cast<std::int16_t>(bets.size());
    p.Dia1 = dia1;
    p.Dia2 = dia2;
    for (std::size_t b = 0; b < bets.size(); ++b) {
        for (std::size_t e = 0; e < 6; ++e) {
            p.Apuestas[b][e] = static_cast<std::int16_t>(bets[b][e]);
        }
    }
    return p;
}

storage::PenaRecord multiplePena(const std::string& name, int code, const std::vector<int>& numbers,
                                 const std::string& days, domain::DayCount dia1,
                                 domain::DayCount dia2)
{
    storage::PenaRecord p;
    p.Nombre = padded(name);
    p.Diasajugar = padded(days, 15);
    p.NumApuestas = static_cast<std::int16_t>(code);
    p.Dia1 = dia1;
    p.Dia2 = dia2;
    for (std::size_t e = 0; e < numbers.size(); ++e) {
        p.Apuestas[0][e] = static_cast<std::int16_t>(numbers[e]);
    }
    return p;
}

std::vector<std::string> lastColumn(const kalibet::scrutiny::ScrutinyList& list)
{
    const kalibet::scrutiny::RowFormatter f(list);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.rowCount(); ++i) {
        out.push_back(f.cells(i).back().text);
    }
    return out;
}

std::vector<kalibet::scrutiny::RowKind> kinds(const kalibet::scrutiny::ScrutinyList& list)
{
    std::vector<kalibet::scrutiny::RowKind> out;
    for (std::size_t i = 0; i < list.rowCount(); ++i) {
        out.push_back(list.row(i).kind);
    }
    return out;
}

std::array<int, 5> premios(const storage::PenaRecord& pena)
{
    return {pena.Premios[3], pena.Premios[4], pena.Premios[5], pena.Premios[6], pena.Premios[7]};
}

std::vector<storage::DrawRecord> realDraws()
{
    static const std::vector<storage::DrawRecord> draws = loadRealDraws();
    return draws;
}

} // namespace kalibet::testing::scrutiny
