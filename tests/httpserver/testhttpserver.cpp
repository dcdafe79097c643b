#include "testhttpserver.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kalibet::testing {

namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr int kNoSignal = 0;

/// Winsock is started once for the test program.
const bool kWinsockStarted = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();

int pollSockets(pollfd* fds, unsigned long count, int timeout)
{
    return ::WSAPoll(fds, count, timeout);
}

void closeSocket(Socket s)
{
    ::closesocket(s);
}

bool interrupted()
{
    return false;
}

int sameTextIgnoringCase(const char* a, const char* b)
{
    return ::_stricmp(a, b);
}
#else
using Socket = int;
constexpr int kNoSignal = MSG_NOSIGNAL;

int pollSockets(pollfd* fds, nfds_t count, int timeout)
{
    return ::poll(fds, count, timeout);
}

void closeSocket(Socket s)
{
    ::close(s);
}

bool interrupted()
{
    return errno == EINTR;
}

int sameTextIgnoringCase(const char* a, const char* b)
{
    return ::strcasecmp(a, b);
}
#endif

bool sendAll(Socket fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const auto n =
            ::send(fd, data, static_cast<int>(std::min<std::size_t>(size, 1 << 30)), kNoSignal);
        if (n < 0 && interrupted()) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

SeenRequest parseRequest(const std::string& head)
{
    SeenRequest r;
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t a = first.find(' ');
    const std::size_t b = first.find(' ', a + 1);
    if (a != std::string::npos) {
        r.method = first.substr(0, a);
        r.target = first.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    }
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        r.headers.emplace_back(line.substr(0, colon), value);
    }
    return r;
}

} // namespace

std::string SeenRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (sameTextIgnoringCase(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

TestHttpServer::TestHttpServer(Handler handler)
    : m_handler(std::move(handler))
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
#ifdef _WIN32
    const Socket listening = ::socket(AF_INET, SOCK_STREAM, 0);
    const Socket wakeIn = ::socket(AF_INET, SOCK_DGRAM, 0);
    const Socket wakeOut = ::socket(AF_INET, SOCK_DGRAM, 0);
    m_listen = listening;
    m_wake[0] = wakeIn;
    m_wake[1] = wakeOut;
    sockaddr_in wakeAddr = addr;
    socklen_t wakeLen = sizeof wakeAddr;
    if (!kWinsockStarted || listening == INVALID_SOCKET || wakeIn == INVALID_SOCKET ||
        wakeOut == INVALID_SOCKET ||
        ::bind(wakeIn, reinterpret_cast<sockaddr*>(&wakeAddr), sizeof wakeAddr) != 0 ||
        ::getsockname(wakeIn, reinterpret_cast<sockaddr*>(&wakeAddr), &wakeLen) != 0 ||
        ::connect(wakeOut, reinterpret_cast<sockaddr*>(&wakeAddr), sizeof wakeAddr) != 0) {
        throw std::runtime_error("test server: socket");
    }
#else
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        throw std::runtime_error("test server: socket");
    }
#endif
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listen, 8) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        throw std::runtime_error("test server: bind");
    }
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
}

TestHttpServer::~TestHttpServer()
{
    m_stopping = true;
    const char byte = 0;
#ifdef _WIN32
    (void)::send(m_wake[1], &byte, 1, 0);
#else
    (void)!::write(m_wake[1], &byte, 1);
#endif
    m_thread.join();
    closeSocket(m_listen);
    closeSocket(m_wake[0]);
    closeSocket(m_wake[1]);
}

std::string TestHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

std::vector<SeenRequest> TestHttpServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

bool TestHttpServer::waitReadable(Socket fd) const
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        const int n = pollSockets(fds, 2, -1);
        if (n < 0 && interrupted()) {
            continue;
        }
        return n > 0 && (fds[1].revents & POLLIN) == 0 && m_stopping == false;
    }
}

bool TestHttpServer::pause(std::chrono::milliseconds interval) const
{
    pollfd wake{m_wake[0], POLLIN, 0};
    const int n = pollSockets(&wake, 1, static_cast<int>(interval.count()));
    return n == 0 && m_stopping == false;
}

void TestHttpServer::run()
{
    while (waitReadable(m_listen)) {
#ifdef _WIN32
        const Socket client = ::accept(m_listen, nullptr, nullptr);
        if (client == INVALID_SOCKET) {
            continue;
        }
#else
        const Socket client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
#endif
        serve(client);
        closeSocket(client);
    }
}

void TestHttpServer::serve(Socket client)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        if (!waitReadable(client)) {
            return;
        }
        const auto n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const SeenRequest request = parseRequest(head);
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    const ServerReply reply = m_handler(request);

    switch (reply.kind) {
    case ServerReply::Kind::Silent:
        // Hold the connection until the client closes it or the server stops.
        while (waitReadable(client) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        return;
    case ServerReply::Kind::Reset: {
        // A zero linger time makes close() send a reset instead of an orderly end.
        const linger hard{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard),
                     sizeof hard);
        return;
    }
    case ServerReply::Kind::Garbage: {
        const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                   "Connection: close\r\n\r\n";
        if (!sendAll(client, header.data(), header.size())) {
            return;
        }
        std::string chunk(65536, '\0');
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            chunk[i] = static_cast<char>((i * 131 + 7) % 251);
        }
        for (std::size_t sent = 0; sent < reply.garbageBytes; sent += chunk.size()) {
            const std::size_t n = std::min(chunk.size(), reply.garbageBytes - sent);
            if (!sendAll(client, chunk.data(), n)) {
                return; // the client gave up, as it should
            }
        }
        return;
    }
    case ServerReply::Kind::ResetMidBody: {
        const std::string out =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" +
            reply.body.substr(0, reply.body.size() / 2);
        (void)sendAll(client, out.data(), out.size());
        const linger hard{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard),
                     sizeof hard);
        return;
    }
    case ServerReply::Kind::Drip: {
        const std::string header =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n";
        if (!sendAll(client, header.data(), header.size())) {
            return;
        }
        for (const char c : reply.body) {
            if (!pause(reply.dripInterval) || !sendAll(client, &c, 1)) {
                return; // the client gave up, or the test is over
            }
        }
        return;
    }
    case ServerReply::Kind::Answer:
        break;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [key, value] : reply.headers) {
        out += key + ": " + value + "\r\n";
    }
    out += "\r\n";
    out += reply.body;
    (void)sendAll(client, out.data(), out.size());
}

} // namespace kalibet::testing
