// The news page (informe.dat) read back after its download: a new message opens the information
// window, and its "web:" address may become the address of every later request, so only a plain
// host name and path may pass into knums.ini.
#include "domain/calendar.h"
#include "domain/rules.h"
#include "fuzzsupport.h"
#include "results/newsmessage.h"
#include "session/session.h"
#include "storage/settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalibet;
    const std::span<const std::uint8_t> page(data, size);

    fuzz::clearScratch();
    const domain::FixedClock clock(domain::dayCountFromCivil(2025, 8, 10));
    session::Session s(fuzz::scratchFolder(), clock);
    s.openDataFiles();
    s.loadSettings();
    const std::string before = s.settings.webAddress;

    results::NewsRequest request;
    request.page = fuzz::writeScratch(results::kNewsFileName, page);
    request.temporary = fuzz::scratchFolder() / results::kNewsTempName;
    request.address = results::newsAddress(s.settings.webAddress);
    const results::NewsOutcome outcome = results::finishNews(s, request);

    fuzz::require(outcome.fetched, "the fetch is not reported");
    fuzz::require(outcome.showInformationWindow == (size >= results::kShortestNews),
                  "the information window for a page of another length");
    const storage::SettingsRecord stored = s.settingsFile().read();
    if (outcome.newWebAddress) {
        fuzz::require(results::isPlainWebAddress(*outcome.newWebAddress),
                      "a web address that is not a plain host and path");
        fuzz::require(domain::trimSpaces(stored.webAddress) == *outcome.newWebAddress,
                      "the new web address is not the one saved");
        const std::string next = results::newsAddress(stored.webAddress);
        fuzz::require(next.starts_with("http://") &&
                          next.find_first_of(" \r\n\t@?#") == std::string::npos,
                      "the next news address is not plain");
    } else {
        fuzz::require(s.settings.webAddress == before &&
                          domain::trimSpaces(stored.webAddress) == domain::trimSpaces(before),
                      "the web address changed without a new one");
    }
    s.closeAll();
    return 0;
}
