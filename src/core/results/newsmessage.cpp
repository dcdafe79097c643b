#include "results/newsmessage.h"

#include "addresses.h"
#include "domain/rules.h"
#include "domain/text1252.h"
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

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

enum class Charset
{
    Unknown,
    Utf8,
    Windows1252,
};

Charset charsetNamed(std::string_view label)
{
    const std::string name = lowerAscii(domain::trimSpaces(label));
    for (const char* utf8 : {"utf-8", "utf8", "unicode-1-1-utf-8", "x-unicode20utf8"}) {
        if (name == utf8) {
            return Charset::Utf8;
        }
    }
    for (const char* western :
         {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1", "iso88591",
          "iso_8859-1:1987", "iso-ir-100", "latin1", "l1", "csisolatin1", "ibm819", "cp819",
          "ascii", "us-ascii", "ansi_x3.4-1968", "iso646-us", "csascii"}) {
        if (name == western) {
            return Charset::Windows1252;
        }
    }
    return Charset::Unknown;
}

void appendCodePoint(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-8 as received, with every malformed sequence (overlong forms, surrogates, values past
// U+10FFFF, cut sequences) replaced by U+FFFD.
std::string validUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t lowest = 0;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
            lowest = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
            lowest = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
            lowest = 0x10000;
        }
        bool good = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            good = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (good && cp >= lowest && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            appendCodePoint(out, 0xFFFD);
            ++i;
        }
    }
    return out;
}

} // namespace

std::string declaredCharset(std::string_view text)
{
    const std::string lowered = lowerAscii(text);
    std::size_t at = lowered.find("charset");
    while (at != std::string::npos) {
        std::size_t p = at + 7;
        while (p < lowered.size() && (lowered[p] == ' ' || lowered[p] == '\t')) {
            ++p;
        }
        if (p < lowered.size() && lowered[p] == '=') {
            ++p;
            while (p < lowered.size() && (lowered[p] == ' ' || lowered[p] == '\t' ||
                                          lowered[p] == '"' || lowered[p] == '\'')) {
                ++p;
            }
            std::size_t end = p;
            while (end < lowered.size() && lowered[end] != '"' && lowered[end] != '\'' &&
                   lowered[end] != ';' && lowered[end] != ' ' && lowered[end] != '\t' &&
                   lowered[end] != '>' && lowered[end] != '/' && lowered[end] != ',') {
                ++end;
            }
            if (end > p) {
                return lowered.substr(p, end - p);
            }
        }
        at = lowered.find("charset", at + 7);
    }
    return {};
}

std::string metaCharset(std::string_view page)
{
    const std::string lowered = lowerAscii(page);
    for (std::size_t at = lowered.find("<meta"); at != std::string::npos;
         at = lowered.find("<meta", at + 5)) {
        const std::size_t end = lowered.find('>', at);
        const std::string_view tag =
            std::string_view(lowered).substr(at, end == std::string::npos ? end : end - at);
        std::string charset = declaredCharset(tag);
        if (!charset.empty()) {
            return charset;
        }
    }
    return {};
}

std::string decodeNewsPage(std::string_view bytes, std::string_view headerCharset)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return validUtf8(bytes.substr(3));
    }
    Charset charset = charsetNamed(headerCharset);
    if (charset == Charset::Unknown) {
        charset = charsetNamed(metaCharset(bytes));
    }
    return charset == Charset::Utf8 ? validUtf8(bytes) : domain::fromWindows1252(bytes);
}

std::string newsPageText(std::string_view bytes, const std::filesystem::path& newsFile)
{
    return decodeNewsPage(bytes, readText(newsFile.parent_path() / kNewsCharsetName));
}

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

bool isNewsPage(std::string_view body)
{
    return body.size() <= kLargestNews && body.find('\0') == std::string_view::npos;
}

void downloadNews(HttpClient& files, const NewsRequest& request)
{
    const HttpResponse r = files.get(percentEncodeUnsafe(request.address));
    if (r.failed() || r.status != 200 || !isNewsPage(r.body)) {
        return; // the old page stays, with its charset
    }
    const std::filesystem::path folder = request.page.parent_path();
    const std::filesystem::path charsetFile = folder / kNewsCharsetName;
    // Until the new page and its charset are both in place, the page has no declared charset.
    std::error_code ec;
    std::filesystem::remove(charsetFile, ec);
    if (ec) {
        return;
    }
    const auto asBytes = [](std::string_view text) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size());
    };
    if (!storage::replaceFileAtomically(request.page, request.temporary, asBytes(r.body))) {
        return;
    }
    const std::string charset = declaredCharset(r.contentType);
    if (!charset.empty() && charset.size() <= 64) {
        (void)storage::replaceFileAtomically(charsetFile, folder / kNewsCharsetTempName,
                                             asBytes(charset));
    }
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
