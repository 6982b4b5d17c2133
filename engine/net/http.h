#pragma once
// HTTP GET, blocking or polled once per frame.
//
// Only http:// and https:// addresses are fetched; redirects are followed. A result is "ok"
// when a response arrived, whatever its status: a 500 is ok with status 500. A failure (no
// connection, time-out, connection closed before an answer, cancel) is not ok, has status 0
// and says why in `error`.
//
//   engine::HttpRequest request("http://127.0.0.1:8080/config.json");
//   // each frame:
//   request.Poll();
//   if (request.Done() && !request.Failed()) Use(request.Status(), request.Body());

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct HttpOptions {
    /// Seconds allowed for making the connection.
    float connectTimeoutSeconds = 3;
    /// Seconds allowed for the whole transfer, connection included.
    float totalTimeoutSeconds = 5;
    /// Largest response body taken, in bytes; a longer one fails the request.
    size_t maxBodyBytes = 4u << 20;
};

struct HttpResult {
    /// A response arrived (any status).
    bool ok = false;
    /// HTTP status of the response; 0 on failure.
    int status = 0;
    std::string body;
    /// Why the request failed; empty when ok.
    std::string error;
};

/// Fetches `url`, blocking the caller until the response or a time-out.
HttpResult HttpGet(const std::string& url, const HttpOptions& options = {});

/// A GET that runs alongside the frame loop (in a browser page, as one of the page's fetches,
/// and HttpGet there fails at once: a page cannot wait). The transfer runs on a worker thread of its own,
/// started by the first Poll(); each Poll() only looks whether the result has arrived, so no call
/// of this class waits for the network, for name resolution or for curl's clean-up. Cancel() and
/// destroying an unfinished request return at once; the worker gives up within about a second
/// and frees what it holds. A moved-from request may only be assigned to or destroyed.
class HttpRequest {
public:
    /// Prepares a GET of `url`; the transfer begins at the first Poll(). If curl cannot set the
    /// transfer up, the request is done and failed at a later Poll().
    explicit HttpRequest(const std::string& url, const HttpOptions& options = {});
    ~HttpRequest();
    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    /// Starts the transfer or picks up its result, without blocking; call once per frame. Does
    /// nothing once done.
    void Poll();
    /// Stops the transfer; the request is then done and failed with error "cancelled".
    /// Does nothing once done.
    void Cancel();

    /// The request finished: a response arrived, it failed, or it was cancelled.
    bool Done() const;
    /// Done without a response.
    bool Failed() const;
    /// Why it failed; empty otherwise.
    const std::string& Error() const;
    /// HTTP status of the response; 0 until done and on failure.
    int Status() const;
    /// Response body; empty until done.
    const std::string& Body() const;
    /// Everything above in one value (not ok while still running).
    const HttpResult& Result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
