#include "engine/net/http.h"

#include "engine/net/internal/pending_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace engine {
namespace {

void EnsureCurlReady() {
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialized;
}

// Where curl writes a response body, and how much it may hold.
struct BodySink {
    std::string bytes;
    size_t maxBytes = 0;
};

// Answering fewer bytes than given makes curl abort the transfer: a body over the limit is
// refused rather than held in memory.
size_t AppendBody(char* data, size_t size, size_t count, void* sink) {
    auto& body = *static_cast<BodySink*>(sink);
    if (body.bytes.size() + size * count > body.maxBytes) return 0;
    body.bytes.append(data, size * count);
    return size * count;
}

// curl reads a zero time-out as "no limit"; a caller asking for zero seconds wants the opposite.
long Milliseconds(float seconds) {
    return std::max(1L, std::lround(seconds * 1000.0f));
}

// One transfer's curl handle and the buffers curl writes into. Not movable: curl keeps
// pointers to `body` and `errorText`.
struct Transfer {
    CURL* easy = nullptr;
    BodySink body;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer(const std::string& url, const HttpOptions& options) {
        EnsureCurlReady();
        easy = curl_easy_init();
        if (!easy) return;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Time-outs must not raise signals: the game has its own handlers and threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        body.maxBytes = options.maxBodyBytes;
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    }
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    HttpResult Finish(CURLcode code) {
        HttpResult result;
        if (code != CURLE_OK) {
            result.error = errorText[0] ? errorText : curl_easy_strerror(code);
            return result;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.ok = true;
        result.status = static_cast<int>(status);
        result.body = std::move(body.bytes);
        return result;
    }
};

using net_internal::Failure;

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpOptions& options) {
    Transfer transfer(url, options);
    if (!transfer.easy) return Failure("could not create an HTTP transfer");
    return transfer.Finish(curl_easy_perform(transfer.easy));
}

namespace {

using net_internal::Exchange;

// curl calls this at least once a second while a transfer runs, name resolution included; a
// non-zero answer aborts the transfer.
int AbortWhenCancelled(void* exchange, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Exchange*>(exchange)->Cancelled() ? 1 : 0;
}

// The worker thread: runs the whole transfer, blocking calls and all, and hands over the result.
void RunTransfer(const std::string& url, const HttpOptions& options,
                 const std::shared_ptr<Exchange>& exchange) {
    HttpResult result;
    {
        Transfer transfer(url, options);
        if (!transfer.easy) {
            result = Failure("could not create an HTTP transfer");
        } else {
            curl_easy_setopt(transfer.easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(transfer.easy, CURLOPT_XFERINFOFUNCTION, &AbortWhenCancelled);
            curl_easy_setopt(transfer.easy, CURLOPT_XFERINFODATA, exchange.get());
            result = transfer.Finish(curl_easy_perform(transfer.easy));
        }
        // The handle is cleaned up here, on this thread: that joins curl's resolver thread,
        // which may wait for a slow name server for seconds.
    }
    exchange->Finish(std::move(result));
}

}  // namespace

namespace net_internal {

// The transfer runs on a detached worker thread of its own, so nothing the caller does (start,
// poll, cancel, destroy) ever waits for the network or for curl's clean-up. A cancelled or
// destroyed request only raises the exchange's flag; its worker ends at curl's next progress
// call and frees what it owns.
std::shared_ptr<Exchange> StartGet(const std::string& url, const HttpOptions& options, HttpResult& failure) {
    EnsureCurlReady();
    auto exchange = std::make_shared<Exchange>();
    try {
        std::thread(RunTransfer, url, options, exchange).detach();
    } catch (const std::system_error& e) {
        failure = Failure(std::string("could not start an HTTP transfer: ") + e.what());
        return nullptr;
    }
    return exchange;
}

}  // namespace net_internal

}  // namespace engine
