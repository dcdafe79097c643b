#pragma once

#include "storage/penarecord.h"
#include "storage/recordfile.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kalibet::storage {

/// The peña file kaliapu.dat: 8307-byte records in creation order, kept open for the whole run.
class PenaFile
{
public:
    static constexpr const char* kFileName = "kaliapu.dat";
    static constexpr const char* kTempName = "kaliapu.tmp";
    /// Record numbers are signed 16-bit.
    static constexpr int kMaxPenas = 32766;

    explicit PenaFile(std::filesystem::path folder = {});

    /// Opens kaliapu.dat in the folder; a missing file is created empty.
    IoResult open();
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    std::filesystem::path filePath() const { return m_folder / kFileName; }

    /// Reads record n (1-based); nullopt when record n is not whole in the file.
    std::optional<PenaRecord> read(int n) const;

    /// Every peña, in file order.
    std::vector<PenaRecord> readAll() const;

    /// Writes record n: n = count + 1 appends, an existing n overwrites in place.
    IoResult write(const PenaRecord& pena, int n);

    /// Number of whole records.
    int count() const;

    /// Rewrites the file without record k (atomically, through kaliapu.tmp).
    IoResult deletePena(int k);

    /// Replaces the whole file with these peñas at once (atomically, through kaliapu.tmp).
    /// Used where several records must change together.
    IoResult rewriteAll(const std::vector<PenaRecord>& penas);

    /// Legacy check: true when the first 591 bytes read as a legacy record whose trimmed
    /// Diasajugar is "Lunes", "Martes", "Miércoles", "Viernes", "Jueves", "Sábado" or "Todos".
    bool isLegacy() const;

    /// Converts a legacy file in place: every whole 591-byte record becomes an 8307-byte one,
    /// same order. kaliapu.dat is replaced atomically and reopened.
    IoResult convertLegacy();

private:
    IoResult replaceWith(std::span<const std::uint8_t> content);

    std::filesystem::path m_folder;
    RecordFile m_file;
};

} // namespace kalibet::storage
