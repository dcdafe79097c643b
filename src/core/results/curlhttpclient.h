#pragma once

#include "results/httpclient.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace kalibet::results {

/// Limits and headers of the libcurl client.
struct CurlOptions
{
    /// Gives up when no connection is made in this time.
    std::chrono::milliseconds connectTimeout{15000};
    /// Gives up when the whole answer has not arrived in this time.
    std::chrono::milliseconds totalTimeout{60000};
    /// Largest body accepted; a longer one fails the request ("answer too large").
    std::size_t maxBodyBytes = 4U * 1024U * 1024U;
    /// The results service turns away requests that do not look like a browser's.
    std::string userAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                            "(KHTML, like Gecko) Chrome/124.0.0.0 Safari/537.36";
    std::string accept = "application/json";

    /// Options for the results service: JSON, 4 MB.
    static CurlOptions forResults() { return {}; }
    /// Options for documents and pages (the official PDF, the news page): any type, 16 MB.
    static CurlOptions forFiles()
    {
        CurlOptions o;
        o.accept = "*/*";
        o.maxBodyBytes = 16U * 1024U * 1024U;
        return o;
    }
};

/// The error of a request given up because the client was shut down.
inline constexpr const char* kShutDownError = "the program is ending";

/// HttpClient over libcurl's easy interface. Follows up to five redirects, over http and https
/// only; verifies TLS certificates; asks every cache on the way for a fresh answer.
class CurlHttpClient final : public HttpClient
{
public:
    explicit CurlHttpClient(CurlOptions options = {});
    HttpResponse get(const std::string& url) override;
    void shutDown() override;

    const CurlOptions& options() const { return m_options; }

private:
    CurlOptions m_options;
    std::atomic<bool> m_shutDown{false};
};

/// The usual reason phrase of an HTTP status ("Not Found" for 404); empty when unknown.
std::string standardReason(int status);

} // namespace kalibet::results
