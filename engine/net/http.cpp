#include "engine/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void EnsureCurlReady() {
    static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialized;
}

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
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
    std::string body;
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
        result.body = std::move(body);
        return result;
    }
};

HttpResult Failure(std::string error) {
    HttpResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpOptions& options) {
    Transfer transfer(url, options);
    if (!transfer.easy) return Failure("could not create an HTTP transfer");
    return transfer.Finish(curl_easy_perform(transfer.easy));
}

struct HttpRequest::Impl {
    Transfer transfer;
    CURLM* multi = nullptr;
    bool done = false;
    HttpResult result;

    Impl(const std::string& url, const HttpOptions& options) : transfer(url, options) {
        if (transfer.easy) multi = curl_multi_init();
        if (!multi || curl_multi_add_handle(multi, transfer.easy) != CURLM_OK) {
            End(Failure("could not start an HTTP transfer"));
        }
    }
    ~Impl() { Detach(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Detach() {
        if (!multi) return;
        curl_multi_remove_handle(multi, transfer.easy);
        curl_multi_cleanup(multi);
        multi = nullptr;
    }

    void End(HttpResult r) {
        result = std::move(r);
        done = true;
        Detach();
    }

    void Poll() {
        if (done) return;
        int running = 0;
        const CURLMcode code = curl_multi_perform(multi, &running);
        if (code != CURLM_OK) {
            End(Failure(curl_multi_strerror(code)));
            return;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                End(transfer.Finish(message->data.result));
                return;
            }
        }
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
