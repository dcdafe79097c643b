#include "testhttpserver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kalibet::testing {

namespace {

bool sendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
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
        if (::strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

TestHttpServer::TestHttpServer(Handler handler)
    : m_handler(std::move(handler))
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        throw std::runtime_error("test server: socket");
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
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
    (void)!::write(m_wake[1], &byte, 1);
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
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

bool TestHttpServer::waitReadable(int fd) const
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n > 0 && (fds[1].revents & POLLIN) == 0 && m_stopping == false;
    }
}

bool TestHttpServer::pause(std::chrono::milliseconds interval) const
{
    pollfd wake{m_wake[0], POLLIN, 0};
    const int n = ::poll(&wake, 1, static_cast<int>(interval.count()));
    return n == 0 && m_stopping == false;
}

void TestHttpServer::run()
{
    while (waitReadable(m_listen)) {
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        serve(client);
        ::close(client);
    }
}

void TestHttpServer::serve(int client)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        if (!waitReadable(client)) {
            return;
        }
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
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
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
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
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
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
