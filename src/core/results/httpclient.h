#pragma once

#include <string>

namespace kalibet::results {

/// What one HTTP GET brought back.
struct HttpResponse
{
    /// HTTP status of the answer; 0 when no answer came (no network, time-out, refused).
    int status = 0;
    /// Reason phrase of the status ("Not Found"), or the usual one when the server sent none.
    std::string statusText;
    /// Body of the answer (empty when `error` is set).
    std::string body;
    /// Why the request failed before a whole answer came; empty on success.
    std::string error;
    /// The answer's Content-Type header ("text/html; charset=UTF-8"); empty when it sent none.
    std::string contentType{};

    bool failed() const { return !error.empty(); }
};

/// One synchronous HTTP GET. The program's only way to the network, so tests can replace it.
class HttpClient
{
public:
    virtual ~HttpClient() = default;
    /// Blocks until the answer arrives or the client gives up; never throws.
    virtual HttpResponse get(const std::string& url) = 0;
    /// From now on every request, the one under way included, gives up at once: the program is
    /// ending and must not wait for a slow server. May be called from any thread.
    virtual void shutDown() {}
};

} // namespace kalibet::results
