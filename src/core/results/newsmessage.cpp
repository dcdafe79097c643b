#include "results/newsmessage.h"

#include "addresses.h"
#include "domain/rules.h"
#include "results/filedownload.h"
#include "results/textscanner.h"
#include "session/session.h"
#include "storage/recordfile.h"
#include "storage/settingsfile.h"

#include <algorithm>
#include <cctype>

namespace kalibet::results {

namespace {

std::string readText(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    (void)storage::readWholeFile(path, bytes);
    return {bytes.begin(), bytes.end()};
}

} // namespace

std::string newsAddress(std::string_view webAddress)
{
    std::string url =
        "http://" + std::string(domain::trimSpaces(webAddress)) + addresses::kNewsPath;
    std::transform(url.begin(), url.end(), url.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return url;
}

bool isPlainWebAddress(std::string_view address)
{
    if (address.empty() || address.size() > storage::SettingsRecord::kWebAddressBytes) {
        return false;
    }
    return std::all_of(address.begin(), address.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '/';
    });
}

NewsOutcome fetchNews(HttpClient& files, session::Session& session)
{
    NewsOutcome out;
    const storage::DrawArchive& archive = session.archive();
    if (archive.drawCount() == 0 || session.today() < archive.newestDate() + 1) {
        return out;
    }
    const std::filesystem::path page = session.pathOf(kNewsFileName);
    std::error_code ec;
    if (!std::filesystem::exists(page, ec)) {
        (void)storage::replaceFileAtomically(page, session.pathOf(kNewsTempName), {});
    }
    if (session.penas().count() < 1) {
        return out;
    }

    const std::string before = readText(page);
    out.fetched = true;
    (void)downloadToFile(files, newsAddress(session.settings.webAddress), page,
                         session.pathOf(kNewsTempName));
    const std::string after = readText(page);
    if (after.size() == before.size() || after.size() < kShortestNews) {
        return out;
    }

    TextScanner scan(after);
    const std::string address(domain::trimSpaces(scan.busca("web:", ">", true)));
    const std::string current(domain::trimSpaces(session.settings.webAddress));
    // Only a plain host name and path may become the address every later request goes to.
    if (!address.empty() && address != current && isPlainWebAddress(address)) {
        session.settings.webAddress =
            address + std::string(storage::SettingsRecord::kWebAddressBytes - address.size(), ' ');
        out.newWebAddress = address;
        const storage::IoResult saved = session.settingsFile().write(session.settings);
        if (!saved) {
            out.messages.push_back(
                session::storageFailureMessage(saved, "guardar la configuración"));
        }
    }
    out.showInformationWindow = true;
    return out;
}

} // namespace kalibet::results
