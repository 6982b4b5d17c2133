/*
 * Serves canned HTTP answers on loopback from one background thread. The constructor opens the
 * socket and starts the thread, which waits for a connection, reads the request head, picks an
 * answer by path and then takes the next connection. Tests change the routes from their own thread
 * under a mutex, while the stop flag and request counter are atomic. Shutdown joins the thread
 * before the descriptors it uses are closed.
 */
#include "tests/engine/net/http_test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine::test {
namespace {

// Every wait is bounded so a test can never hang on the server.
constexpr int kAcceptWaitMs = 20;
// Applies to each read, not to the whole request head.
constexpr int kReadWaitMs = 2000;
constexpr size_t kMaxRequestBytes = 64 * 1024;

// Returns a socket that is bound but not yet listening, which the caller must close, or -1 with
// `port` left untouched. Port 0 makes the OS choose, so the real number can be read back only
// after bind.
int OpenLoopbackListener(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Reads up to the end of the request head; returns the request path, or "" if none arrived.
std::string ReadRequestPath(int connection) {
    std::string request;
    char buffer[4096];
    // The head may arrive in pieces and its closing blank line may be split between two reads, so
    // the whole text gathered so far is searched.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        pollfd p{connection, POLLIN, 0};
        if (poll(&p, 1, kReadWaitMs) <= 0) return "";
        const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) return "";
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    const size_t start = request.find(' ');
    // For "GET /answer HTTP/1.1" the spaces are at 3 and 11, so the path is the 7 characters from
    // index 4. A missing first space carries npos through to the check below.
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos) return "";
    return request.substr(start + 1, end - start - 1);
}

void SendAll(int connection, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone away into an error return; otherwise SIGPIPE could end the whole test process.
        const ssize_t n = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

TestHttpServer::TestHttpServer() {
    listener_ = OpenLoopbackListener(&port_);
    if (listener_ < 0 || listen(listener_, 16) != 0) {
        ADD_FAILURE() << "test HTTP server could not listen on 127.0.0.1";
        return;
    }
    // Started last, since Serve uses the listening socket at once. After a failed setup no thread
    // exists, which is why the destructor checks joinable.
    thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    stop_ = true;
    // The join must come before the held connections are closed, because the serving thread adds
    // to that list without a lock.
    if (thread_.joinable()) thread_.join();
    for (const int fd : held_) close(fd);
    if (listener_ >= 0) close(listener_);
}

std::string TestHttpServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

void TestHttpServer::SetRoute(const std::string& path, int status, std::string body) {
    std::lock_guard lock(routesMutex_);
    routes_[path] = {status, std::move(body)};
}

void TestHttpServer::Serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // The short timeout brings an idle loop back to the stop flag about every 20 ms, which
        // keeps destruction quick.
        if (poll(&p, 1, kAcceptWaitMs) <= 0) continue;
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) Answer(connection);
    }
}

void TestHttpServer::Answer(int connection) {
    const std::string path = ReadRequestPath(connection);
    if (path.empty()) {
        close(connection);
        return;
    }
    // Counted before answering, so a client that has its answer already finds its request in
    // RequestCount. Connections that sent no readable path are not counted.
    ++requests_;
    if (path == "/hang") {
        held_.push_back(connection);
        return;
    }
    if (path == "/close") {
        close(connection);
        return;
    }
    Route route{404, "not found"};
    {
        // The route is copied under the lock and sent after it is released, so a slow client
        // cannot hold up SetRoute.
        std::lock_guard lock(routesMutex_);
        if (const auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    SendAll(connection,
            fmt::format("HTTP/1.1 {} {}\r\nContent-Type: text/plain\r\nContent-Length: {}\r\n"
                        "Connection: close\r\n\r\n{}",
                        route.status, route.status == 200 ? "OK" : "Status", route.body.size(), route.body));
    shutdown(connection, SHUT_WR);
    close(connection);
}

int UnusedLoopbackPort() {
    int port = 0;
    // The socket is never put into the listening state, so connecting to this port is refused.
    const int fd = OpenLoopbackListener(&port);
    if (fd < 0) {
        ADD_FAILURE() << "could not bind a loopback port";
        return 0;
    }
    close(fd);
    return port;
}

}  // namespace engine::test
