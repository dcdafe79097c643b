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

std::optional<NewsRequest> prepareNews(session::Session& session)
{
    const storage::DrawArchive& archive = session.archive();
    if (archive.drawCount() == 0 || session.today() < archive.newestDate() + 1) {
        return std::nullopt;
    }
    NewsRequest request;
    request.page = session.pathOf(kNewsFileName);
    request.temporary = session.pathOf(kNewsTempName);
    std::error_code ec;
    if (!std::filesystem::exists(request.page, ec)) {
        (void)storage::replaceFileAtomically(request.page, request.temporary, {});
    }
    if (session.penas().count() < 1) {
        return std::nullopt;
    }
    request.address = newsAddress(session.settings.webAddress);
    request.before = readText(request.page);
    return request;
}

void downloadNews(HttpClient& files, const NewsRequest& request)
{
    (void)downloadToFile(files, request.address, request.page, request.temporary);
}

NewsOutcome finishNews(session::Session& session, const NewsRequest& request)
{
    NewsOutcome out;
    out.fetched = true;
    const std::string after = readText(request.page);
    if (after.size() == request.before.size() || after.size() < kShortestNews) {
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

NewsOutcome fetchNews(HttpClient& files, session::Session& session)
{
    const std::optional<NewsRequest> request = prepareNews(session);
    if (!request) {
        return {};
    }
    downloadNews(files, *request);
    return finishNews(session, *request);
}

} // namespace kalibet::results
