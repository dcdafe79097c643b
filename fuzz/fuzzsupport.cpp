#include "fuzzsupport.h"

#include "domain/calendar.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace kalibet::fuzz {

namespace {

std::filesystem::path makeScratch()
{
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
        base = std::filesystem::temp_directory_path();
    }
    std::string pattern = (base / "kalibet-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder in " + base.string());
    }
    return pattern;
}

void removeScratch()
{
    std::error_code ec;
    std::filesystem::remove_all(scratchFolder(), ec);
}

storage::DrawRecord draw(int year, int month, int day, std::array<std::int16_t, 8> numbers)
{
    storage::DrawRecord d;
    d.numbers = numbers;
    d.drawDate = domain::dayCountFromCivil(year, month, day);
    return d;
}

} // namespace

const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = makeScratch();
        std::atexit(removeScratch);
        return made;
    }();
    return folder;
}

std::filesystem::path writeScratch(std::string_view name, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path path = scratchFolder() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

void clearScratch()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}

std::span<const storage::DrawRecord> realDraws()
{
    static const std::array<storage::DrawRecord, 12> draws = {
        draw(2025, 7, 29, {12, 13, 18, 33, 38, 48, 39, 7}),
        draw(2025, 7, 30, {3, 7, 23, 33, 43, 48, 13, 1}),
        draw(2025, 7, 31, {12, 20, 23, 31, 43, 44, 38, 3}),
        draw(2025, 8, 1, {5, 22, 23, 41, 43, 48, 27, 8}),
        draw(2025, 8, 2, {2, 6, 20, 23, 31, 37, 10, 7}),
        draw(2025, 8, 3, {8, 9, 17, 20, 21, 39, 23, 5}),
        draw(2025, 8, 4, {4, 22, 23, 31, 32, 47, 36, 0}),
        draw(2025, 8, 5, {6, 9, 13, 21, 27, 45, 2, 8}),
        draw(2025, 8, 6, {4, 9, 12, 22, 33, 40, 45, 4}),
        draw(2025, 8, 7, {1, 15, 26, 31, 32, 38, 29, 5}),
        draw(2025, 8, 8, {9, 24, 29, 35, 38, 41, 39, 7}),
        draw(2025, 8, 9, {20, 22, 31, 32, 43, 47, 40, 5}),
    };
    return draws;
}

std::vector<storage::PenaRecord> samplePenas()
{
    const domain::DayCount created = domain::dayCountFromCivil(2025, 7, 1);
    std::vector<storage::PenaRecord> penas(3);

    storage::PenaRecord& simple = penas[0];
    simple.Nombre = "Peña del bar";
    simple.Diasajugar = "Todos";
    simple.NumApuestas = 3;
    simple.Apuestas[0] = {12, 13, 18, 33, 38, 48};
    simple.Apuestas[1] = {4, 9, 12, 22, 33, 41};
    simple.Apuestas[2] = {1, 2, 3, 4, 5, 6};

    storage::PenaRecord& multiple = penas[1];
    multiple.Nombre = "Múltiple de 8";
    multiple.Diasajugar = "Todos";
    multiple.NumApuestas = 502;
    multiple.Apuestas[0] = {20, 22, 31, 32, 43, 47, 5, 9};

    storage::PenaRecord& reduced = penas[2];
    reduced.Nombre = "Reducida";
    reduced.Diasajugar = "Sábado";
    reduced.RedNumeros = 7;
    reduced.RedGarantia = 5;
    reduced.RedElegidos = {2, 6, 20, 23, 31, 37, 10};
    reduced.NumApuestas = 2;
    reduced.Apuestas[0] = {2, 6, 20, 23, 31, 37};
    reduced.Apuestas[1] = {2, 6, 20, 23, 31, 10};

    for (storage::PenaRecord& p : penas) {
        p.Dia1 = created;
    }
    return penas;
}

std::uint64_t takeUnsigned(std::span<const std::uint8_t> input, std::size_t& at, std::size_t width)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i, ++at) {
        if (at < input.size()) {
            v |= static_cast<std::uint64_t>(input[at]) << (8 * i);
        }
    }
    return v;
}

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken property: %s\n", what);
        std::abort();
    }
}

} // namespace kalibet::fuzz
