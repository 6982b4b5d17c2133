// HTTP in the browser: each request is one of the page's own fetches (emscripten's fetch API),
// answered on the page's event loop between frames, so no frame ever waits for the network.
// The same rules as on the desktop: only http:// and https:// addresses, redirects followed
// (the browser does), a size cap on the body, time-outs, and any status counts as an answer.

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/http.h"
#include "engine/net/internal/pending_get.h"

namespace engine {

namespace {

using net_internal::Failure;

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

namespace {

// What the fetch's callbacks and the request share: the callbacks may come after the request
// is gone (a cancel or a destroyed request only marks it), so they hold it too.
struct Exchange {
    bool finished = false;
    bool cancelled = false;
    size_t maxBodyBytes = 0;
    HttpResult result;
};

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

// Destroyed before its fetch answers (a cancel, a destroyed request), it only marks the
// exchange, and the fetch's callback frees what it holds.
class FetchGet : public net_internal::PendingGet {
public:
    explicit FetchGet(std::shared_ptr<Exchange> exchange) : exchange_(std::move(exchange)) {}
    ~FetchGet() override { exchange_->cancelled = true; }

    std::optional<HttpResult> Poll() override {
        if (!exchange_->finished) return std::nullopt;
        return std::move(exchange_->result);
    }

private:
    std::shared_ptr<Exchange> exchange_;
};

}  // namespace

namespace net_internal {

std::unique_ptr<PendingGet> StartGet(const std::string& url, const HttpOptions& options,
                                     HttpResult& failure) {
    if (!IsHttpAddress(url)) {
        failure = Failure("only http and https addresses are fetched: " + url);
        return nullptr;
    }
    auto exchange = std::make_shared<Exchange>();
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
    return std::make_unique<FetchGet>(std::move(exchange));
}

}  // namespace net_internal

}  // namespace engine
