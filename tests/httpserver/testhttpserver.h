#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kalibet::testing {

/// A request as the test server saw it.
struct SeenRequest
{
    std::string method;
    std::string target; ///< path and query
    std::vector<std::pair<std::string, std::string>> headers;

    /// Value of a header (name matched without regard to case); empty when absent.
    std::string header(const std::string& name) const;
};

/// How the server answers one request.
struct ServerReply
{
    enum class Kind
    {
        Answer,       ///< a normal HTTP/1.1 answer
        Silent,       ///< accept, read the request and never answer (until the client gives up)
        Reset,        ///< read the request and reset the connection
        Garbage,      ///< a 200 header, then `garbageBytes` bytes of junk with no length given
        ResetMidBody, ///< the header and half the body, then a reset of the connection
        Drip,         ///< the header, then the body one byte every `dripInterval`
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string reason = "OK";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::size_t garbageBytes = 0;
    std::chrono::milliseconds dripInterval{1000};

    static ServerReply ok(std::string body) { return withStatus(200, "OK", std::move(body)); }
    static ServerReply withStatus(int code, std::string reason, std::string body)
    {
        ServerReply r;
        r.status = code;
        r.reason = std::move(reason);
        r.body = std::move(body);
        return r;
    }
    static ServerReply of(Kind kind)
    {
        ServerReply r;
        r.kind = kind;
        return r;
    }
};

/// A tiny HTTP server on 127.0.0.1 (ephemeral port) for tests, one connection at a time, on its
/// own thread. Every request gets the handler's reply.
class TestHttpServer
{
public:
    using Handler = std::function<ServerReply(const SeenRequest&)>;

    explicit TestHttpServer(Handler handler);
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;
    ~TestHttpServer();

    int port() const { return m_port; }
    /// "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    /// Requests seen so far.
    std::vector<SeenRequest> requests() const;

private:
    void run();
    /// A socket: a descriptor on POSIX systems, a SOCKET (pointer-sized) on Windows.
#ifdef _WIN32
    using Socket = std::uintptr_t;
#else
    using Socket = int;
#endif
    void serve(Socket client);
    bool waitReadable(Socket fd) const;
    /// Sleeps `interval` unless the server stops first; false when it stops.
    bool pause(std::chrono::milliseconds interval) const;

    Handler m_handler;
    Socket m_listen = static_cast<Socket>(-1);
    /// Wakes the server's thread: a pipe on POSIX systems; on Windows, whose poll takes only
    /// sockets, a pair of UDP sockets on 127.0.0.1 (the second sends to the first).
    Socket m_wake[2] = {static_cast<Socket>(-1), static_cast<Socket>(-1)};
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<SeenRequest> m_requests;
    std::thread m_thread;
};

} // namespace kalibet::testing
