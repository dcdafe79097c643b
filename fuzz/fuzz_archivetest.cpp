// The import of a whole draw file: the test of the candidate, then the backup and the replacement
// of kalinume.dat (which must hold the candidate byte for byte, the old archive going to
// kalinume.bak), or nothing changed when the candidate is refused.
#include "fuzzsupport.h"
#include "results/drawcommands.h"
#include "storage/drawarchive.h"
#include "storage/recordfile.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    using storage::DrawArchive;
    using storage::DrawRecord;
    const std::vector<std::uint8_t> candidateBytes(data, data + size);

    fuzz::clearScratch();
    // The bytes of the old archive stay in memory, to be compared later with the backup or with
    // the untouched file.
    std::vector<std::uint8_t> old;
    for (const DrawRecord& d : fuzz::realDraws()) {
        const auto r = storage::encodeDraw(d);
        old.insert(old.end(), r.begin(), r.end());
    }
    // The archive gets a folder of its own, so the candidate can also be called kalinume.dat
    // without being the file it is to replace.
    const std::filesystem::path folder = fuzz::scratchFolder() / "datos";
    std::filesystem::create_directory(folder);
    const std::filesystem::path candidate = fuzz::writeScratch("kalinume.dat", candidateBytes);
    {
        // The stream is a temporary, closed at the end of the statement, so the whole file is on
        // disk before the archive opens it.
        std::ofstream(folder / DrawArchive::kFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(old.data()),
                   static_cast<std::streamsize>(old.size()));
    }

    // The test on its own: only the last whole record's date counts.
    const std::size_t count = size / DrawRecord::kSize;
    // With 24-byte records, 50 bytes hold two: the last starts at offset 24 and the two bytes left
    // over are ignored. Testing count first keeps count - 1 from wrapping round on an input
    // shorter than one record. A last date of 0 or 1 means refusal.
    const bool expected =
        count > 0 &&
        storage::decodeDraw(std::span<const std::uint8_t, DrawRecord::kSize>(
                                data + (count - 1) * DrawRecord::kSize, DrawRecord::kSize))
                .drawDate > 1;
    const bool accepted = DrawArchive::testArchiveFile(candidate);
    fuzz::require(accepted == expected, "the test judges other than the last record's date");

    // Opened on the old draws first, so the import has to replace an archive that is in use.
    DrawArchive archive(folder);
    (void)archive.open();
    const results::CommandOutcome outcome = results::importDrawFile(archive, candidate);
    fuzz::require(outcome.messages.size() == 1, "an import shows one message");

    std::vector<std::uint8_t> now;
    (void)storage::readWholeFile(folder / DrawArchive::kFileName, now);
    std::vector<std::uint8_t> candidateAfter;
    (void)storage::readWholeFile(candidate, candidateAfter);
    // Checked for both outcomes: the import may read the chosen file but must leave it in place,
    // unchanged.
    fuzz::require(candidateAfter == candidateBytes, "the import changed the chosen file");
    if (accepted) {
        std::vector<std::uint8_t> backup;
        (void)storage::readWholeFile(folder / DrawArchive::kBackupName, backup);
        // The file must match to the last byte, including an incomplete record at the end, while
        // the draw count below covers whole records only.
        fuzz::require(now == candidateBytes, "the imported archive differs from the file");
        fuzz::require(backup == old, "the backup differs from the old archive");
        fuzz::require(archive.drawCount() == count, "the reopened archive counts other draws");
    } else {
        // A refusal must come before any file is touched, so neither the archive nor a backup may
        // show a trace of it.
        fuzz::require(now == old, "a refused file changed the archive");
        fuzz::require(!std::filesystem::exists(folder / DrawArchive::kBackupName),
                      "a refused file made a backup");
    }
    // Holds after a refusal as well as after a successful import.
    fuzz::require(!std::filesystem::exists(folder / DrawArchive::kTempName),
                  "the import left its temporary file");
    archive.close();
    return 0;
}
