#include "storage/penafile.h"

#include "domain/rules.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

namespace kalibet::storage {

PenaFile::PenaFile(std::filesystem::path folder)
    : m_folder(std::move(folder))
{}

IoResult PenaFile::open()
{
    return m_file.open(filePath(), PenaRecord::kSize);
}

void PenaFile::close()
{
    m_file.close();
}

std::optional<PenaRecord> PenaFile::read(int n) const
{
    std::vector<std::uint8_t> bytes;
    if (n < 1 || !m_file.read(static_cast<std::size_t>(n), bytes)) {
        return std::nullopt;
    }
    return decodePena(bytes);
}

std::vector<PenaRecord> PenaFile::readAll() const
{
    const std::vector<std::uint8_t> bytes = m_file.readAll();
    std::vector<PenaRecord> penas;
    penas.reserve(bytes.size() / PenaRecord::kSize);
    for (std::size_t off = 0; off + PenaRecord::kSize <= bytes.size(); off += PenaRecord::kSize) {
        penas.push_back(decodePena(std::span(bytes).subspan(off, PenaRecord::kSize)));
    }
    return penas;
}

IoResult PenaFile::write(const PenaRecord& pena, int n)
{
    if (n < 1 || n > kMaxPenas) {
        return {IoError::Failed, EINVAL};
    }
    return m_file.write(static_cast<std::size_t>(n), encodePena(pena));
}

int PenaFile::count() const
{
    return static_cast<int>(std::min<std::size_t>(m_file.recordCount(), kMaxPenas));
}

IoResult PenaFile::replaceWith(std::span<const std::uint8_t> content)
{
    const IoResult r = replaceFileAtomically(filePath(), m_folder / kTempName, content);
    if (!r) {
        return r;
    }
    m_file.close();
    return open();
}

IoResult PenaFile::deletePena(int k)
{
    std::vector<std::uint8_t> content;
    if (const IoResult r = m_file.readAllExcept(k, content); !r) {
        return r;
    }
    return replaceWith(content);
}

IoResult PenaFile::rewriteAll(const std::vector<PenaRecord>& penas)
{
    return replaceWith(encodePenas(penas));
}

bool PenaFile::isLegacy() const
{
    // Read the first 591 bytes whatever the record length; a short file leaves the play days
    // blank and is therefore never legacy.
    std::vector<std::uint8_t> head(LegacyPenaRecord::kSize, 0);
    std::fill(head.begin() + LegacyPenaRecord::kDaysOffset,
              head.begin() + LegacyPenaRecord::kDaysOffset + PenaRecord::kDaysBytes, ' ');
    std::vector<std::uint8_t> all;
    if (readWholeFile(filePath(), all) && all.size() >= LegacyPenaRecord::kSize) {
        std::copy_n(all.begin(), LegacyPenaRecord::kSize, head.begin());
    }
    const LegacyPenaRecord legacy = decodeLegacyPena(head);
    static constexpr std::array<std::string_view, 7> kLegacyDays = {
        "Lunes", "Martes", "Miércoles", "Viernes", "Jueves", "Sábado", "Todos"};
    const std::string_view days = domain::trimSpaces(legacy.Diasajugar);
    return std::find(kLegacyDays.begin(), kLegacyDays.end(), days) != kLegacyDays.end();
}

IoResult PenaFile::convertLegacy()
{
    std::vector<std::uint8_t> old;
    if (IoResult r = readWholeFile(filePath(), old); !r) {
        return r;
    }
    const std::size_t count = old.size() / LegacyPenaRecord::kSize;
    std::vector<PenaRecord> converted;
    converted.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        converted.push_back(convertLegacyPena(decodeLegacyPena(
            std::span(old).subspan(i * LegacyPenaRecord::kSize, LegacyPenaRecord::kSize))));
    }
    return rewriteAll(converted);
}

} // namespace kalibet::storage
