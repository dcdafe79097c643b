#include "tempdir.h"

#include "storage/recordfile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kalibet::testing {

TempDir::TempDir()
{
#ifdef _WIN32
    // No mkdtemp: a random name, taken only when create_directory makes it new.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("kalibet-test-" + std::to_string(random()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "kalibet-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    m_path = pattern;
#endif
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

void TempDir::write(std::string_view name, std::string_view content) const
{
    std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void TempDir::write(std::string_view name, const std::vector<std::uint8_t>& content) const
{
    write(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::vector<std::uint8_t> TempDir::read(std::string_view name) const
{
    std::ifstream in(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::exists(std::string_view name) const
{
    return std::filesystem::exists(*this / name);
}

FolderFiles snapshot(const std::filesystem::path& folder)
{
    FolderFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::vector<std::uint8_t> bytes;
        (void)storage::readWholeFile(entry.path(), bytes);
        files[entry.path().filename().string()] = std::move(bytes);
    }
    return files;
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace kalibet::testing
