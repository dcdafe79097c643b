// An older peña file: the legacy check of start-up and the conversion of every 591-byte record
// into an 8307-byte one (kaliapu.dat replaced whole), then the converted peñas in the scrutiny.
#include "fuzzsupport.h"
#include "scrutiny/escruta.h"
#include "storage/penafile.h"
#include "storage/recordfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    using storage::LegacyPenaRecord;
    using storage::PenaFile;
    const std::span<const std::uint8_t> bytes(data, size);

    fuzz::clearScratch();
    fuzz::writeScratch(PenaFile::kFileName, bytes);
    PenaFile file(fuzz::scratchFolder());
    (void)file.open();
    if (!file.isLegacy()) {
        (void)file.readAll();
        file.close();
        return 0;
    }
    fuzz::require(file.convertLegacy().ok(), "the conversion failed");
    const std::size_t count = size / LegacyPenaRecord::kSize;
    fuzz::require(static_cast<std::size_t>(file.count()) == count, "records lost or added");
    std::vector<storage::PenaRecord> penas = file.readAll();
    for (std::size_t i = 0; i < count; ++i) {
        const storage::PenaRecord expected = storage::convertLegacyPena(storage::decodeLegacyPena(
            bytes.subspan(i * LegacyPenaRecord::kSize, LegacyPenaRecord::kSize)));
        fuzz::require(penas[i].Apuestas == expected.Apuestas &&
                          penas[i].NumApuestas == expected.NumApuestas &&
                          penas[i].Premios == expected.Premios && penas[i].Dia1 == expected.Dia1 &&
                          penas[i].Dia2 == expected.Dia2,
                      "a converted record differs from its legacy one");
    }
    fuzz::require(!std::filesystem::exists(fuzz::scratchFolder() / PenaFile::kTempName),
                  "the conversion left its temporary file");

    scrutiny::ScrutinyOptions options;
    options.count = 12;
    options.historico = true;
    (void)scrutiny::runEscruta(fuzz::realDraws(), penas, options);
    file.close();
    return 0;
}
