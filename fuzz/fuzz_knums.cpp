// knums.ini: the settings record and the start-up load that fills the defaults and moves a former
// web address to the current one.
#include "addresses.h"
#include "domain/rules.h"
#include "domain/text1252.h"
#include "fuzzsupport.h"
#include "storage/settingsfile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    using storage::SettingsRecord;
    const std::span<const std::uint8_t> bytes(data, size);

    if (size >= SettingsRecord::kSize) {
        // Every field, text and reserved bytes included, is written back exactly as read.
        const std::vector<std::uint8_t> again =
            storage::encodeSettings(storage::decodeSettings(bytes));
        fuzz::require(std::equal(again.begin(), again.end(), bytes.begin()),
                      "the record changes when written back unchanged");
    }

    fuzz::clearScratch();
    fuzz::writeScratch(storage::SettingsFile::kFileName, bytes);
    storage::SettingsFile file(fuzz::scratchFolder());
    const SettingsRecord s = file.load(addresses::kMakerHost, addresses::kFormerMakerHost);
    const std::string_view address = domain::trimSpaces(s.webAddress);
    fuzz::require(domain::utf8Length(address) < SettingsRecord::kWebAddressBytes,
                  "a web address that fills the whole field is kept");
    fuzz::require(address != addresses::kFormerMakerHost, "the former web address is kept");
    fuzz::require(s.pricePerBet != 0.0F, "no price per bet after the load");
    // What the load leaves on disk is what the program runs with.
    const SettingsRecord stored = file.read();
    fuzz::require(storage::encodeSettings(stored) == storage::encodeSettings(s),
                  "the file holds other settings than the program runs with");
    file.close();
    return 0;
}
