// HTTP in the browser: each request is one of the page's own fetches (emscripten's fetch API),
// answered on the page's event loop between frames, so no frame ever waits for the network.
// The same rules as on the desktop: only http:// and https:// addresses, redirects followed
// (the browser does), a size cap on the body, time-outs, and any status counts as an answer.

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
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

using net_internal::Exchange;

// What a fetch's callbacks hold: its exchange, which they may complete after the request is gone
// (a cancel or a destroyed request only marks it), and the body's size cap.
struct FetchContext {
    std::shared_ptr<Exchange> exchange;
    size_t maxBodyBytes = 0;
};

HttpResult Answer(const emscripten_fetch_t& fetch, bool answered, size_t maxBodyBytes) {
    if (!answered || fetch.status == 0) {
        return Failure(fetch.status == 0 ? "no answer (network error or time-out)"
                                         : "fetch failed: " + std::string(fetch.statusText));
    }
    if (static_cast<size_t>(fetch.numBytes) > maxBodyBytes) {
        return Failure("the response body is larger than " + std::to_string(maxBodyBytes) + " bytes");
    }
    HttpResult result;
    result.ok = true;
    result.status = fetch.status;
    result.body.assign(fetch.data, static_cast<size_t>(fetch.numBytes));
    return result;
}

void Finished(emscripten_fetch_t* fetch, bool answered) {
    std::unique_ptr<FetchContext> context(static_cast<FetchContext*>(fetch->userData));
    if (!context->exchange->Cancelled())
        context->exchange->Finish(Answer(*fetch, answered, context->maxBodyBytes));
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

namespace net_internal {

std::shared_ptr<Exchange> StartGet(const std::string& url, const HttpOptions& options, HttpResult& failure) {
    if (!IsHttpAddress(url)) {
        failure = Failure("only http and https addresses are fetched: " + url);
        return nullptr;
    }
    auto exchange = std::make_shared<Exchange>();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(options.totalTimeoutSeconds * 1000);
    attr.onsuccess = &Succeeded;
    attr.onerror = &Errored;
    attr.userData = new FetchContext{exchange, options.maxBodyBytes};
    emscripten_fetch(&attr, url.c_str());
    return exchange;
}

}  // namespace net_internal

}  // namespace engine
