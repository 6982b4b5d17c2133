#pragma once
// What each platform's HTTP code gives HttpRequest (http_request.cpp): a GET under way, as an
// exchange that the request asks once per frame whether its result has come, and that the
// platform completes: http.cpp with curl on a worker thread, http_fetch.cpp from one of the
// page's fetch callbacks. Either may finish after the request is gone, so both hold the exchange.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/net/http.h"

namespace engine::net_internal {

class Exchange {
public:
    /// The request gave the GET up (cancelled or destroyed); whoever runs it may stop early.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_.load(); }

    /// Hands the result over; called once, from the side that runs the transfer.
    void Finish(HttpResult result) {
        std::lock_guard lock(mutex_);
        result_ = std::move(result);
        finished_ = true;
    }
    /// The result once it is there, taken out; nullopt while the transfer runs. Never blocks
    /// for longer than a Finish().
    std::optional<HttpResult> TakeResult() {
        std::lock_guard lock(mutex_);
        if (!finished_) return std::nullopt;
        return std::move(result_);
    }

private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    bool finished_ = false;  // guarded by mutex_, as is result_
    HttpResult result_;
};

/// Starts a GET of `url` and returns its exchange; nullptr with `failure` set when it cannot start.
std::shared_ptr<Exchange> StartGet(const std::string& url, const HttpOptions& options, HttpResult& failure);

/// A failed result saying why.
HttpResult Failure(std::string error);

}  // namespace engine::net_internal
