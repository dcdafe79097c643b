/*
 * Fetches one URL per get() call through a new libcurl easy handle and turns the result into an
 * HttpResponse. While the transfer runs, libcurl calls onBody and onHeader, which fill the
 * Transfer on get()'s stack, and onProgress, which watches the atomic flag that shutDown() sets. A
 * failed transfer leaves a text in error, whereas an HTTP status such as 404 is a completed
 * request with its status and body. The flag is never cleared, so a client once shut down refuses
 * later requests.
 */
#include "results/curlhttpclient.h"

#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string_view>

namespace kalibet::results {

namespace {

void initialiseCurlOnce()
{
    // The global setup must come before the first easy handle; call_once makes clients built at
    // the same moment wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks gather for one request. libcurl holds a plain pointer to it, so it must live
// until curl_easy_perform returns.
struct Transfer
{
    std::string body;
    std::size_t maxBody = 0;
    // Tells a stop made by onBody from other write failures, which libcurl reports with the same
    // code.
    bool tooLarge = false;
    int status = 0;
    std::string reason;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so body never grows past maxBody; a body of exactly maxBody bytes
    // is still accepted.
    if (t->body.size() + n > t->maxBody) {
        // Returning less than n makes libcurl stop the transfer.
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

// Keeps the reason phrase of the last status line (a redirect sends several).
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The header data has no terminating null, so the line is built from pointer and length.
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        // Cleared first, so that a final status line without a reason does not keep the one of an
        // earlier redirect.
        t->reason.clear();
        // "HTTP/1.1 404 Not Found": the reason follows the second space.
        const std::size_t first = line.find(' ');
        if (first != std::string_view::npos) {
            const std::size_t second = line.find(' ', first + 1);
            if (second != std::string_view::npos) {
                t->reason = std::string(line.substr(second + 1));
            }
        }
    }
    return n;
}

// Called by libcurl while a transfer runs: a non-zero answer aborts it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct EasyDeleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct ListDeleter
{
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

CurlHttpClient::CurlHttpClient(CurlOptions options)
    : m_options(std::move(options))
{
    initialiseCurlOnce();
}

void CurlHttpClient::shutDown()
{
    // Only raises the flag; a running transfer ends the next time libcurl calls onProgress, and
    // get() then reports kShutDownError.
    m_shutDown = true;
}

HttpResponse CurlHttpClient::get(const std::string& url)
{
    HttpResponse response;
    if (m_shutDown) {
        response.error = kShutDownError;
        return response;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        response.error = "curl_easy_init failed";
        return response;
    }
    CURL* c = easy.get();

    curl_slist* list = nullptr;
    for (const std::string& h :
         {"Accept: " + m_options.accept, std::string("Cache-Control: no-cache"),
          std::string("Pragma: no-cache")}) {
        // A failed append returns null and leaves the old list as it was, so list is overwritten
        // only after success; otherwise its nodes would leak.
        curl_slist* grown = curl_slist_append(list, h.c_str());
        if (grown == nullptr) {
            curl_slist_free_all(list);
            response.error = "curl_slist_append failed";
            return response;
        }
        list = grown;
    }
    const std::unique_ptr<curl_slist, ListDeleter> headers(list);

    Transfer transfer;
    transfer.maxBody = m_options.maxBodyBytes;
    // Zeroed so that empty text after a failure means libcurl gave no detail, and
    // curl_easy_strerror is used instead.
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for timeouts, which do not mix well with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Two limits are needed: this one covers the URL passed in, the next one the targets of
    // redirects.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(m_options.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(m_options.totalTimeout.count()));
    // Stops early when the server announces too large a size; onBody still holds the cap when no
    // length is given.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, m_options.userAgent.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Any compression libcurl knows, as a browser would; the size cap applies after decoding.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    // onProgress casts this pointer back to the atomic flag, so it must point to the flag itself.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &m_shutDown);
    // Progress calls are off by default; without this line shutDown() could not stop a running
    // transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    // TLS peer and host verification stay at libcurl's defaults (on).

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "answer too large";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            response.error = kShutDownError;
        } else {
            response.error = errorText[0] != '\0' ? std::string(errorText)
                                                  : std::string(curl_easy_strerror(code));
        }
        return response;
    }
    // libcurl writes a long here, so an int must not be passed in its place.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.statusText =
        transfer.reason.empty() ? standardReason(response.status) : transfer.reason;
    response.body = std::move(transfer.body);
    // The text belongs to the handle, so it is copied before easy is destroyed.
    char* contentType = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
        contentType != nullptr) {
        response.contentType = contentType;
    }
    return response;
}

std::string standardReason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return {};
    }
}

} // namespace kalibet::results
