#pragma once
// What each platform's HTTP code gives HttpRequest (http_request.cpp): a GET under way that is
// asked, once per frame, whether its result has come. http.cpp runs it with curl on a worker
// thread, http_fetch.cpp as one of the page's fetches.

#include <memory>
#include <optional>
#include <string>

#include "engine/net/http.h"

namespace engine::net_internal {

class PendingGet {
public:
    /// Destroying one that has not finished gives it up at once, without waiting for anything.
    virtual ~PendingGet() = default;
    /// The result once it is there; nullopt while the transfer runs. Never blocks.
    virtual std::optional<HttpResult> Poll() = 0;
};

/// Starts a GET of `url`; nullptr with `failure` set when it cannot start.
std::unique_ptr<PendingGet> StartGet(const std::string& url, const HttpOptions& options, HttpResult& failure);

/// A failed result saying why.
HttpResult Failure(std::string error);

}  // namespace engine::net_internal
