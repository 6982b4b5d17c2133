/*
 * Carries one GET from not started through pending to done. Poll first calls StartGet, then on
 * later calls takes the result out of the shared exchange; Cancel goes straight to done. Both
 * finish through Impl::End, and the accessors only read the stored result.
 */
#include "engine/net/http.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/net/internal/pending_get.h"

namespace engine {

namespace net_internal {

HttpResult Failure(std::string error) {
    HttpResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace net_internal

struct HttpRequest::Impl {
    std::string url;
    HttpOptions options;
    std::shared_ptr<net_internal::Exchange> pending;  // null until the first Poll and once done
    bool started = false;
    bool done = false;
    HttpResult result;

    // Gives the exchange up, so a transfer still running stops early and frees what it holds.
    ~Impl() {
        if (pending) pending->Cancel();
    }

    void End(HttpResult r) {
        result = std::move(r);
        done = true;
        // Matters when Cancel() ends a running transfer; after TakeResult the result is already
        // handed over.
        if (pending) pending->Cancel();
        pending.reset();
    }
};

HttpRequest::HttpRequest(const std::string& url, const HttpOptions& options)
    : impl_(std::make_unique<Impl>()) {
    impl_->url = url;
    impl_->options = options;
}
// Defaulted here, where Impl is complete, because unique_ptr must be able to delete it.
HttpRequest::~HttpRequest() = default;
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;

void HttpRequest::Poll() {
    Impl& r = *impl_;
    if (r.done) return;
    if (!r.started) {
        r.started = true;
        HttpResult failure;
        r.pending = net_internal::StartGet(r.url, r.options, failure);
        if (!r.pending) r.End(std::move(failure));
        return;
    }
    // pending is non-null here: started but not done means StartGet returned an exchange.
    if (std::optional<HttpResult> result = r.pending->TakeResult()) r.End(std::move(*result));
}

void HttpRequest::Cancel() {
    // Before the first Poll there is no exchange to flag, and done then keeps Poll from starting
    // one.
    if (!impl_->done) impl_->End(net_internal::Failure("cancelled"));
}

bool HttpRequest::Done() const {
    return impl_->done;
}
bool HttpRequest::Failed() const {
    // result.ok is also false while the GET runs, hence the check of done.
    return impl_->done && !impl_->result.ok;
}
const std::string& HttpRequest::Error() const {
    return impl_->result.error;
}
int HttpRequest::Status() const {
    return impl_->result.status;
}
const std::string& HttpRequest::Body() const {
    return impl_->result.body;
}
const HttpResult& HttpRequest::Result() const {
    return impl_->result;
}

}  // namespace engine
