#include "services/internet_connetction.h"

#include <algorithm>
#include <optional>

#include "engine/net/http.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/sdk/sdk_module.h"
#include "services/service_settings.h"

namespace {

engine::Ref<InternetConnetction> gInternetConnetction;

// The probe body is read into a buffer of this many characters.
constexpr size_t kProbeBufferSize = 80;
// A periodic check gives its request at most this many one-second waits.
constexpr int kMaxProbeWaits = 8;

// An empty address (the probe of an offline run), or an engine that reports the internet as
// not reachable, makes a fetch fail at once instead of waiting for a network known to be absent.
bool FailsAtOnce(const std::string& url) {
    if (url.empty()) return true;
    const auto* sdks = engine::World::Current().GetModule<engine::sdk::SdkModule>();
    return sdks && !sdks->InternetReachable();
}

}  // namespace

InternetConnetction* InternetConnetction::Instance() {
    return gInternetConnetction.Get();
}

void InternetConnetction::Awake() {
    engine::ClaimSingleInstance(gInternetConnetction, *this, engine::CopyRemoval::Now);
}

void InternetConnetction::Start() {
    CheckInternetAvailabilityInstant();
    StartRoutine(MonitorInternetConnection());
}

std::string InternetConnetction::GetHtmlFromUri(const std::string& url) {
    if (FailsAtOnce(url)) return {};
    const engine::HttpResult result = engine::HttpGet(url, Game::ServiceSettings::Get().probeTimeouts);
    // 299 is deliberately outside the accepted range.
    if (!result.ok || result.status < 200 || result.status > 298) return {};
    // The characters the read did not fill stay zero, so an answer with an empty body still
    // counts as a fetched page.
    std::string buffer(kProbeBufferSize, '\0');
    std::copy_n(result.body.begin(), std::min(result.body.size(), kProbeBufferSize), buffer.begin());
    return buffer;
}

bool InternetConnetction::CheckInternetAvailabilityInstant() {
    isHasConnection_ = !GetHtmlFromUri(Game::ServiceSettings::Get().probeUrl).empty();
    // Raised whatever the answer: the first report is also the start signal of the remote
    // settings.
    RaiseChange();
    return isHasConnection_;
}

engine::Routine InternetConnetction::MonitorInternetConnection() {
    for (;;) co_await CheckInternetConnection();
}

engine::Routine InternetConnetction::CheckInternetConnection() {
    co_await engine::EndOfFrame{};

    const Game::ServiceSettings& settings = Game::ServiceSettings::Get();
    // No request at all when offline: the check then fails like a request that errored.
    std::optional<engine::HttpRequest> request;
    if (!FailsAtOnce(settings.probeUrl)) request.emplace(settings.probeUrl, settings.monitorTimeouts);
    const auto done = [&] { return !request || request->Done(); };

    // Whole seconds of scaled time, so the monitor stands still while the game is frozen. The
    // request is moved on once per frame meanwhile; it needs no module of its own.
    engine::Time& time = world().time();
    for (int waits = 0; waits < kMaxProbeWaits && (waits == 0 || !done()); ++waits) {
        const double until = time.ScaledTime() + 1.0;
        // Built apart from the co_await: g++ 12 destroys a braced temporary inside the co_await
        // expression twice, which frees the condition's captured state twice.
        engine::WaitUntil secondPassed{[&] {
            if (request) request->Poll();
            return time.ScaledTime() >= until - 1e-9;
        }};
        co_await std::move(secondPassed);
    }
    co_await engine::EndOfFrame{};

    // An HTTP error status (400 and up) is an error of the request just as a failed transfer
    // is; unlike the instant check, 2xx and 3xx answers all count as connected.
    const bool answered = request && request->Done() && !request->Failed() && request->Status() < 400;
    // A request not done in time is given up rather than left to run beside the next one.
    if (request && !request->Done()) request->Cancel();
    SetConnection(answered);
}

void InternetConnetction::SetConnection(bool connected) {
    if (isHasConnection_ == connected) return;
    isHasConnection_ = connected;
    RaiseChange();
}

void InternetConnetction::RaiseChange() {
    // A failing subscriber must not end the endless monitor routine.
    world().Guard(&object(), "OnChangeInternetAvailability",
                  [this] { OnChangeInternetAvailability.Raise(); });
}
