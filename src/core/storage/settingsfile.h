#pragma once

#include "storage/recordfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace kalibet::storage {

/// The one 86-byte record of knums.ini.
struct SettingsRecord
{
    static constexpr std::size_t kSize = 86;
    static constexpr std::size_t kWebAddressBytes = 60;

    std::int16_t reserved0 = 0;
    float printOffset1 = 0;
    float printOffset2 = 0;
    std::int16_t reserved10 = 0;
    /// Euros per simple bet; 0 means not yet set.
    float pricePerBet = 0;
    /// Longest statistics period in months.
    std::int16_t statsMonths = 0;
    /// Host (and optional path) of the maker's web site, UTF-8, untrimmed as stored.
    std::string webAddress;
    /// Written back exactly as read.
    std::array<std::uint8_t, 8> reserved78{};

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

SettingsRecord decodeSettings(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> encodeSettings(const SettingsRecord& settings);

/// knums.ini, kept open for the run.
class SettingsFile
{
public:
    static constexpr const char* kFileName = "knums.ini";
    /// The new file while it is written (see write()).
    static constexpr const char* kTempName = "knums.tmp";
    static constexpr float kDefaultPrice = 0.5F;
    static constexpr std::int16_t kDefaultMonths = 24;

    explicit SettingsFile(std::filesystem::path folder = {});

    /// Start-up load: creates the file when missing, fills the defaults (web host, price and
    /// months) and replaces the former web address, writing record 1 whenever it changed
    /// something. Failures are ignored: the record returned is what the program runs with.
    SettingsRecord load(const std::string& defaultHost, const std::string& formerHost);

    /// Reads record 1 (an empty record when there is none).
    SettingsRecord read() const;

    /// Writes record 1. The whole file is written to knums.tmp and renamed over knums.ini, so
    /// a crash or a full disk leaves the old settings or the new ones, never a record half
    /// written; bytes after the record are kept. A knums.ini the system does not let us write
    /// is refused, as before.
    IoResult write(const SettingsRecord& settings);

    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    std::filesystem::path filePath() const { return m_folder / kFileName; }

private:
    std::filesystem::path m_folder;
    RecordFile m_file;
};

} // namespace kalibet::storage
