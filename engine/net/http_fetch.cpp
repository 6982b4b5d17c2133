// HTTP in the browser: each request is one of the page's own fetches (emscripten's fetch API),
// answered on the page's event loop between frames, so no frame ever waits for the network.
// The same rules as on the desktop: only http:// and https:// addresses, redirects followed
// (the browser does), a size cap on the body, time-outs, and any status counts as an answer.

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/net/http.h"

namespace engine {

namespace {

HttpResult Failure(std::string error) {
    HttpResult result;
    result.error = std::move(error);
    return result;
}

bool IsHttpAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

// A page cannot wait for the network without stopping every frame and the page itself, so the
// blocking form answers at once, as a failure; the polled form is the way to fetch there.
HttpResult HttpGet(const std::string& url, const HttpOptions&) {
    if (!IsHttpAddress(url)) return Failure("only http and https addresses are fetched: " + url);
    return Failure("a blocking fetch is not possible in the browser");
}

// What the fetch's callbacks and the request share: the callbacks may come after the request
// is gone (a cancel or a destroyed request only marks it), so they hold it too.
struct Exchange {
    bool finished = false;
    bool cancelled = false;
    size_t maxBodyBytes = 0;
    HttpResult result;
};

namespace {

void Finished(emscripten_fetch_t* fetch, bool answered) {
    auto* held = static_cast<std::shared_ptr<Exchange>*>(fetch->userData);
    Exchange& exchange = **held;
    if (!exchange.cancelled) {
        if (answered && fetch->status != 0) {
            if (static_cast<size_t>(fetch->numBytes) > exchange.maxBodyBytes) {
                exchange.result = Failure("the response body is larger than " +
                                          std::to_string(exchange.maxBodyBytes) + " bytes");
            } else {
                exchange.result.ok = true;
                exchange.result.status = fetch->status;
                exchange.result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            }
        } else {
            exchange.result = Failure(fetch->status == 0 ? "no answer (network error or time-out)"
                                                         : "fetch failed: " + std::string(fetch->statusText));
        }
        exchange.finished = true;
    }
    delete held;
    emscripten_fetch_close(fetch);
}

void Succeeded(emscripten_fetch_t* fetch) {
    Finished(fetch, true);
}
// An HTTP error status also arrives here; it is still an answer.
void Errored(emscripten_fetch_t* fetch) {
    Finished(fetch, fetch->status >= 100);
}

}  // namespace

struct HttpRequest::Impl {
    std::string url;
    HttpOptions options;
    std::shared_ptr<Exchange> exchange;  // null until the first Poll
    bool done = false;
    HttpResult result;

    Impl(std::string u, const HttpOptions& o) : url(std::move(u)), options(o) {}
    ~Impl() {
        if (exchange) exchange->cancelled = true;
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void End(HttpResult r) {
        result = std::move(r);
        done = true;
        if (exchange) exchange->cancelled = true;
    }

    void Poll() {
        if (done) return;
        if (!exchange) {
            if (!IsHttpAddress(url)) return End(Failure("only http and https addresses are fetched: " + url));
            exchange = std::make_shared<Exchange>();
            exchange->maxBodyBytes = options.maxBodyBytes;
            emscripten_fetch_attr_t attr;
            emscripten_fetch_attr_init(&attr);
            std::strcpy(attr.requestMethod, "GET");
            attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
            attr.timeoutMSecs = static_cast<unsigned>(options.totalTimeoutSeconds * 1000);
            attr.onsuccess = &Succeeded;
            attr.onerror = &Errored;
            attr.userData = new std::shared_ptr<Exchange>(exchange);
            emscripten_fetch(&attr, url.c_str());
            return;
        }
        if (!exchange->finished) return;
        result = std::move(exchange->result);
        done = true;
    }
};

HttpRequest::HttpRequest(const std::string& url, const HttpOptions& options)
    : impl_(std::make_unique<Impl>(url, options)) {}
HttpRequest::~HttpRequest() = default;
HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;

void HttpRequest::Poll() {
    impl_->Poll();
}

void HttpRequest::Cancel() {
    if (!impl_->done) impl_->End(Failure("cancelled"));
}

bool HttpRequest::Done() const {
    return impl_->done;
}
bool HttpRequest::Failed() const {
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
