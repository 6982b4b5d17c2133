#pragma once
// A tiny HTTP server for tests, listening on 127.0.0.1 at a port the OS picks.
//
// It answers one GET per connection from a thread of its own, then closes the connection.
// Routes set with SetRoute answer with their status and body; unknown paths answer 404. Two
// paths are built in:
//   /hang   reads the request and never answers (the connection stays open until the server stops)
//   /close  reads the request and closes the connection without answering

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::test {

class TestHttpServer {
public:
    /// Starts serving; fails the calling test (gtest assertion) if no socket can be opened.
    TestHttpServer();
    /// Stops serving and closes every connection, held ones included.
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    /// "http://127.0.0.1:<port><path>"; `path` starts with '/'.
    std::string Url(std::string_view path) const;

    /// Makes GET `path` answer `status` with `body`. May be called while serving.
    void SetRoute(const std::string& path, int status, std::string body);

    /// Number of requests read so far, built-in paths included.
    int RequestCount() const { return requests_.load(); }

private:
    struct Route {
        int status;
        std::string body;
    };

    void Serve();
    void Answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex routesMutex_;
    std::map<std::string, Route> routes_;
    std::vector<int> held_;  // /hang connections; touched by the serving thread only
    std::thread thread_;
};

/// A loopback port nothing listens on (bound by the OS, then released).
int UnusedLoopbackPort();

}  // namespace engine::test
