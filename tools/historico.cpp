// Makes data/historico.csv, the complete BonoLoto history shipped with the program, from the
// public results file bonoloto_results.csv (see tools/README.md for where it comes from).
//
//   kalibet_historico SOURCE [OUTPUT]     (OUTPUT defaults to data/historico.csv)
//
// Keeps the facts only (date, six numbers, complementario, reintegro) and leaves out the source
// author's statistics columns. The source writes a reintegro of 0 where none was drawn; before
// 23 June 1991 no reintegro was drawn at all, so those become "no reintegro" (an empty field).
// A draw that cannot be true (a complementario among the six numbers) is left out and named on
// standard error. The output is written by the program's own CSV writer and read back by its own
// reader before it is kept.

#include "domain/calendar.h"
#include "domain/clock.h"
#include "results/drawcsv.h"
#include "storage/recordfile.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kalibet::storage::DrawRecord;

// "Dom-28-02-1988 ,6,8,12,23,24,45,3,0,(4/2),'21201',(5/1),0" to "28/02/1988;6;8;12;23;24;45;3;0"
// (the statistics columns dropped), so that the program's reader checks every field.
bool sourceLineToPlain(const std::string& line, std::string& plain)
{
    std::stringstream fields(line);
    std::string date;
    std::getline(fields, date, ',');
    int day = 0;
    int month = 0;
    int year = 0;
    char weekday[8] = {};
    if (std::sscanf(date.c_str(), "%7[^-]-%d-%d-%d", weekday, &day, &month, &year) != 4) {
        return false;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", day, month, year);
    plain = buffer;
    for (int i = 0; i < 8; ++i) {
        std::string v;
        if (!std::getline(fields, v, ',')) {
            return false;
        }
        plain += ';';
        plain += v;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: kalibet_historico bonoloto_results.csv [historico.csv]\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argc > 2 ? argv[2] : KALIBET_SOURCE_DIR "/data/historico.csv";

    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << source << "\n";
        return 1;
    }
    std::string line;
    std::getline(in, line); // header
    std::string plain;
    std::size_t lineNumber = 1;
    std::size_t sourceDraws = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        std::string one;
        if (!sourceLineToPlain(line, one)) {
            std::cerr << source << ":" << lineNumber << ": not a draw: " << line << "\n";
            return 1;
        }
        plain += one + '\n';
        ++sourceDraws;
    }

    const kalibet::domain::SystemClock clock;
    kalibet::results::DrawsCsv csv = kalibet::results::readDrawsCsv(plain, clock.today());
    if (csv.fileError) {
        std::cerr << *csv.fileError << "\n";
        return 1;
    }
    for (const kalibet::results::CsvRefusal& r : csv.refused) {
        // Line n of the plain text is line n + 1 of the source (its header).
        std::cerr << "left out " << source << ":" << r.line + 1 << ": " << r.reason << "\n";
    }
    if (csv.refusedCount > csv.refused.size()) {
        std::cerr << "... and " << csv.refusedCount - csv.refused.size() << " more\n";
        return 1;
    }
    const kalibet::domain::DayCount firstReintegro =
        kalibet::domain::dayCountFromCivil(1991, 6, 23);
    for (DrawRecord& d : csv.draws) {
        if (d.drawDate < firstReintegro) {
            d.numbers[DrawRecord::kReintegro] = DrawRecord::kNoReintegro;
        }
    }
    const std::string text = kalibet::results::writeDrawsCsv(csv.draws);

    const kalibet::results::DrawsCsv check = kalibet::results::readDrawsCsv(text, clock.today());
    if (check.refusedCount != 0 || check.draws != csv.draws) {
        std::cerr << "the written file does not read back as written\n";
        return 1;
    }
    const std::filesystem::path target(output);
    const kalibet::storage::IoResult r = kalibet::storage::replaceFileAtomically(
        target, target.string() + ".tmp",
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!r) {
        std::cerr << "cannot write " << output << ": " << kalibet::storage::describe(r) << "\n";
        return 1;
    }
    std::cout << output << ": " << csv.draws.size() << " draws of " << sourceDraws << " ("
              << sourceDraws - csv.draws.size() << " left out)\n";
    return 0;
}
