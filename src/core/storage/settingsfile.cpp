/*
 * Converts a fixed 86-byte binary record to and from SettingsRecord and keeps it on disk through
 * one RecordFile. load() comes first: it opens the file, fills in defaults and saves them through
 * write(). write() replaces the whole file under the same name and then reopens it, so that a
 * later read() sees the new content.
 */
#include "storage/settingsfile.h"

#include "domain/rules.h"
#include "domain/text1252.h"
#include "storage/binary.h"

#include <algorithm>
#include <cerrno>

namespace kalibet::storage {

SettingsRecord decodeSettings(std::span<const std::uint8_t> bytes)
{
    SettingsRecord s;
    // Too few bytes give a default record, whose price of 0 load() treats as not yet set.
    if (bytes.size() < SettingsRecord::kSize) {
        return s;
    }
    s.reserved0 = binary::getI16(bytes, 0);
    s.printOffset1 = binary::getF32(bytes, 2);
    s.printOffset2 = binary::getF32(bytes, 6);
    s.reserved10 = binary::getI16(bytes, 10);
    s.pricePerBet = binary::getF32(bytes, 12);
    s.statsMonths = binary::getI16(bytes, 16);
    s.webAddress =
        domain::fromWindows1252(binary::getBytes(bytes, 18, SettingsRecord::kWebAddressBytes));
    // The address occupies bytes 18 to 77, so these eight start at 78 and end the record at 86.
    std::copy_n(bytes.begin() + 78, 8, s.reserved78.begin());
    return s;
}

std::vector<std::uint8_t> encodeSettings(const SettingsRecord& s)
{
    std::vector<std::uint8_t> bytes(SettingsRecord::kSize, 0);
    binary::putI16(bytes, 0, s.reserved0);
    binary::putF32(bytes, 2, s.printOffset1);
    binary::putF32(bytes, 6, s.printOffset2);
    binary::putI16(bytes, 10, s.reserved10);
    binary::putF32(bytes, 12, s.pricePerBet);
    binary::putI16(bytes, 16, s.statsMonths);
    binary::putBytes(bytes, 18,
                     domain::toFixedWindows1252(s.webAddress, SettingsRecord::kWebAddressBytes));
    std::copy(s.reserved78.begin(), s.reserved78.end(), bytes.begin() + 78);
    return bytes;
}

SettingsFile::SettingsFile(std::filesystem::path folder)
    : m_folder(std::move(folder))
{}

SettingsRecord SettingsFile::read() const
{
    std::vector<std::uint8_t> bytes;
    if (!m_file.read(1, bytes)) {
        return {};
    }
    return decodeSettings(bytes);
}

IoResult SettingsFile::write(const SettingsRecord& settings)
{
    // On POSIX systems a rename depends on the folder's permissions, so without this test a
    // read-only file would be replaced.
    if (m_file.isOpen() && !m_file.isWritable()) {
        return {IoError::PermissionDenied, EACCES};
    }
    std::vector<std::uint8_t> bytes;
    (void)readWholeFile(filePath(), bytes); // nothing to keep when it cannot be read
    const std::vector<std::uint8_t> record = encodeSettings(settings);
    // A 100-byte file stays at 100 bytes with only the first 86 overwritten; a shorter one grows
    // to 86.
    bytes.resize(std::max(bytes.size(), record.size()));
    std::copy(record.begin(), record.end(), bytes.begin());
    if (IoResult r = replaceFileAtomically(filePath(), m_folder / kTempName, bytes); !r) {
        return r;
    }
    // The open file is the one renamed away: read from the new one from now on.
    m_file.close();
    (void)m_file.open(filePath(), SettingsRecord::kSize);
    return {};
}

SettingsRecord SettingsFile::load(const std::string& defaultHost, const std::string& formerHost)
{
    std::error_code ec;
    // Asked before open(), which creates a missing file.
    const bool existed = std::filesystem::exists(filePath(), ec);
    (void)m_file.open(filePath(), SettingsRecord::kSize);

    SettingsRecord s;
    // A missing file, or one without a whole record, is a first run.
    if (!existed || m_file.recordCount() == 0) {
        s.webAddress = defaultHost;
        (void)write(s);
    } else {
        s = read();
        const std::string trimmed(domain::trimSpaces(s.webAddress));
        if (domain::utf8Length(trimmed) >= SettingsRecord::kWebAddressBytes ||
            trimmed == formerHost) {
            s.webAddress = defaultHost;
            (void)write(s);
        }
    }
    // The price alone decides: at 0 the months are reset too, even if a value was stored, while
    // any other price leaves the months as read.
    if (s.pricePerBet == 0.0F) {
        s.pricePerBet = kDefaultPrice;
        s.statsMonths = kDefaultMonths;
        (void)write(s);
    }
    return s;
}

} // namespace kalibet::storage
