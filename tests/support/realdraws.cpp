#include "realdraws.h"

#include "domain/calendar.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kalibet::testing {

std::filesystem::path realResultsCsv()
{
    return std::filesystem::path(KALIBET_SHARED_DATA) / "bonoloto_results.csv";
}

std::vector<storage::DrawRecord> loadRealDraws()
{
    std::ifstream in(realResultsCsv());
    if (!in) {
        throw std::runtime_error("cannot read " + realResultsCsv().string());
    }
    const domain::DayCount firstReintegro = domain::dayCountFromCivil(1991, 6, 23);
    std::vector<storage::DrawRecord> draws;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        // "Dom-28-02-1988 ,6,8,12,23,24,45,3,0,..."
        std::stringstream fields(line);
        std::string date;
        std::getline(fields, date, ',');
        int day = 0;
        int month = 0;
        int year = 0;
        if (std::sscanf(date.c_str() + 4, "%d-%d-%d", &day, &month, &year) != 3) {
            throw std::runtime_error("bad date in " + line);
        }
        storage::DrawRecord d;
        d.drawDate = domain::dayCountFromCivil(year, month, day);
        for (std::size_t i = 0; i < 8; ++i) {
            std::string v;
            std::getline(fields, v, ',');
            d.numbers[i] = static_cast<std::int16_t>(std::stoi(v));
        }
        if (d.drawDate < firstReintegro && d.numbers[7] == 0) {
            d.numbers[7] = storage::DrawRecord::kNoReintegro;
        }
        draws.push_back(d);
    }
    return draws;
}

std::vector<storage::DrawRecord> loadRealDrawsUpTo(domain::DayCount last)
{
    std::vector<storage::DrawRecord> draws = loadRealDraws();
    std::erase_if(draws, [last](const storage::DrawRecord& d) { return d.drawDate > last; });
    return draws;
}

std::vector<std::uint8_t> encodeArchive(const std::vector<storage::DrawRecord>& draws)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(draws.size() * storage::DrawRecord::kSize);
    for (const auto& d : draws) {
        const auto rec = storage::encodeDraw(d);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    return bytes;
}

} // namespace kalibet::testing
