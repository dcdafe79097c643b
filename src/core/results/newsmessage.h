#pragma once

#include "results/httpclient.h"
#include "session/messages.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::session {
class Session;
}

namespace kalibet::results {

inline constexpr const char* kNewsFileName = "informe.dat";
inline constexpr const char* kNewsTempName = "informe.tmp";
/// The charset the server declared for informe.dat in its Content-Type header, kept beside it
/// (missing when it declared none).
inline constexpr const char* kNewsCharsetName = "informe.cs";
inline constexpr const char* kNewsCharsetTempName = "informe.cst";
/// A news page shorter than this is no new message.
inline constexpr std::size_t kShortestNews = 301;

/// The largest news page the program takes. A news page is a few kilobytes of text: a bigger
/// answer, or one holding a NUL byte, is not one, and the old page stays.
inline constexpr std::size_t kLargestNews = 256U * 1024U;

/// True for an answer that may be the news page: at most kLargestNews bytes, no NUL byte.
bool isNewsPage(std::string_view body);

/// What the news message fetch did.
struct NewsOutcome
{
    /// The page was asked for.
    bool fetched = false;
    /// Show the information window (it displays informe.dat).
    bool showInformationWindow = false;
    /// The maker's web address the page moved the settings to (already saved).
    std::optional<std::string> newWebAddress;
    /// A failed save of the settings.
    std::vector<session::Message> messages;
};

/// The news page address: "http://" + trimmed webAddress + "/kinforme.dat", in lower case.
std::string newsAddress(std::string_view webAddress);

/// True for an address that may become webAddress: 1 to 60 characters, only letters, digits,
/// dots, hyphens and slashes (a host name with an optional path).
bool isPlainWebAddress(std::string_view address);

/// The network part of the news fetch: the page to ask for and the files it goes through.
struct NewsRequest
{
    std::string address;
    std::filesystem::path page;
    std::filesystem::path temporary;
    /// informe.dat as it was before the download.
    std::string before;
};

/// The checks of the news fetch: when the archive holds draws and the newest is older than
/// today, makes sure informe.dat exists; then, when there is at least one peña, the request to
/// make. Runs on the window's thread.
std::optional<NewsRequest> prepareNews(session::Session& session);

/// Downloads the news page to informe.dat (time-out, size cap, temporary file then rename; a
/// failure keeps the old file) and keeps the charset of its Content-Type header in informe.cs.
/// Touches only the client and those files, so it may run off the window's thread.
void downloadNews(HttpClient& files, const NewsRequest& request);

/// The charset a Content-Type value or a <meta> tag's text declares ("charset=..."), in lower
/// case without quotes; empty when there is none.
std::string declaredCharset(std::string_view text);

/// The charset the page's first <meta charset="..."> or <meta http-equiv="Content-Type"
/// content="...; charset=..."> declares; empty when none does.
std::string metaCharset(std::string_view page);

/// The news page as UTF-8 text, decoded by its declared charset: a UTF-8 byte-order mark, then
/// the HTTP header's charset (`headerCharset`), then the page's <meta>, and Windows-1252 when
/// none of them names a charset the program knows. UTF-8 and Windows-1252 are known; the labels
/// of ISO-8859-1 (latin1, us-ascii...) are read as Windows-1252, as web browsers read them. Bytes
/// that are not valid UTF-8 in a UTF-8 page become U+FFFD.
std::string decodeNewsPage(std::string_view bytes, std::string_view headerCharset = {});

/// The bytes of informe.dat at `newsFile` decoded as above, with the header charset kept in
/// informe.cs beside it.
std::string newsPageText(std::string_view bytes, const std::filesystem::path& newsFile);

/// Reads informe.dat back: a page of at least 301 characters whose length differs from the old
/// one is a new message; its "web:" address (up to ">", spaces read as "/") replaces webAddress
/// when it is a plain address, and the information window opens.
NewsOutcome finishNews(session::Session& session, const NewsRequest& request);

/// The whole news fetch of start-up in one call: prepare, download, finish.
NewsOutcome fetchNews(HttpClient& files, session::Session& session);

} // namespace kalibet::results
