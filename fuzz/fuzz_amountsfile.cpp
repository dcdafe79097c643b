// The prize amounts file kalipremios.csv as the program reads it at start: every line that reads
// is kept (a date twice: the last), every other line is told by its number; a file with such a
// line is kept aside byte for byte under a name not used before, and kalipremios.csv holds the
// lines read, written back so that it reads the same.
#include "fuzzsupport.h"
#include "money/amountsfile.h"

#include <fstream>
#include <iterator>

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const money::AmountsCsvRead parsed = money::readAmountsCsv(text);
    for (const auto& [date, amounts] : parsed.amounts) {
        for (const std::int64_t cents : amounts.cents) {
            fuzz::require(cents >= 0 && cents <= money::kMaxAmountCents, "amount in range");
        }
    }
    int last = 0;
    for (const int line : parsed.badLines) {
        fuzz::require(line > last, "bad lines told once each, in order");
        last = line;
    }
    const std::string again = money::writeAmountsCsv(parsed.amounts);
    fuzz::require(money::readAmountsCsv(again) == money::AmountsCsvRead{parsed.amounts, {}},
                  "written amounts read back the same");

    fuzz::clearScratch();
    // An earlier set-aside file is never replaced.
    fuzz::writeScratch(money::PrizeAmountsFile::kBadName,
                       std::span(data, std::min<std::size_t>(size, 3)));
    fuzz::writeScratch(money::PrizeAmountsFile::kFileName, std::span(data, size));
    money::PrizeAmountsFile file(fuzz::scratchFolder());
    const money::PrizeAmountsFile::LoadResult loaded = file.load();
    const bool damaged = !parsed.badLines.empty() || size > money::kMaxAmountsFileBytes;
    fuzz::require(loaded.setAside == damaged, "set aside exactly when a line cannot be read");
    fuzz::require(fileText(fuzz::scratchFolder() / money::PrizeAmountsFile::kBadName) ==
                      text.substr(0, 3),
                  "an earlier set-aside file stays");
    fuzz::require(file.amounts() == parsed.amounts, "the lines read are kept");
    if (loaded.setAside) {
        fuzz::require(loaded.setAsideName == "kalipremios.bad.2", "a new name for the set-aside");
        fuzz::require(fileText(fuzz::scratchFolder() / loaded.setAsideName) == text,
                      "the damaged file is kept as it was");
        if (parsed.amounts.empty()) {
            fuzz::require(!std::filesystem::exists(file.filePath()), "nothing read: moved aside");
        } else {
            fuzz::require(fileText(file.filePath()) == again, "the lines read written again");
        }
    }
    return 0;
}
