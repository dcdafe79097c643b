#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return m_path; }
    /// A name in the folder, read as UTF-8 (a plain char string is the ANSI code page's on
    /// Windows).
    std::filesystem::path operator/(std::string_view name) const
    {
        return m_path / std::filesystem::path(std::u8string(name.begin(), name.end()));
    }

    /// Writes a file in the folder.
    void write(std::string_view name, std::string_view content) const;
    void write(std::string_view name, const std::vector<std::uint8_t>& content) const;
    /// Reads a file of the folder (empty when missing).
    std::vector<std::uint8_t> read(std::string_view name) const;
    bool exists(std::string_view name) const;

private:
    std::filesystem::path m_path;
};

/// Every file of a folder (not its subfolders' files) by name, with its bytes.
using FolderFiles = std::map<std::string, std::vector<std::uint8_t>>;
FolderFiles snapshot(const std::filesystem::path& folder);

/// The whole of a file, byte for byte, as a string (empty when missing).
std::string readText(const std::filesystem::path& path);

} // namespace kalibet::testing
