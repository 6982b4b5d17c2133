#pragma once
// A fresh game world for the services tests: the recording SDK stand-ins, a preference store in
// a scratch folder, the log recorded, and the services offline unless a test points the probe
// at a loopback server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/sdk/sdk_module.h"
#include "services/service_settings.h"
#include "tests/engine/net/http_test_server.h"

namespace Game::test {

using nlohmann::json;

constexpr float kFrame = 1.0f / 60;

/// A folder for the running test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() / ("velkaro-services-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Every log line while it lives, with its level.
class LogRecorder {
public:
    LogRecorder()
        : sink_([this](engine::LogLevel level, std::string_view text) { lines.emplace_back(level, text); }) {
        engine::SetLogToStderr(false);
    }
    ~LogRecorder() { engine::SetLogToStderr(true); }

    std::vector<std::pair<engine::LogLevel, std::string>> lines;

    int Count(std::string_view text) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == text; }));
    }
    int CountLevel(engine::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == level; }));
    }
    void Clear() { lines.clear(); }

private:
    engine::ScopedLogSink sink_;
};

/// The world of one test, with the modules the services need.
class ServicesWorld {
public:
    explicit ServicesWorld(const std::filesystem::path& dataDir,
                           engine::sdk::Sdks sdks = engine::sdk::MakeRecordingSdks())
        : sdk(world.AddModule<engine::sdk::SdkModule>(std::move(sdks))),
          prefs(world.AddModule<engine::PrefsModule>(dataDir).prefs()) {}

    engine::World world;
    engine::sdk::SdkModule& sdk;
    engine::Prefs& prefs;

    template <typename T>
    T& Add(const std::string& name) {
        return world.CreateObject(name).AddComponent<T>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    /// Frames of `seconds` real time in all. Each frame also lets the loopback server's thread
    /// run for a moment, since the polled requests only move on when it has answered.
    void StepWithNetwork(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Step(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    engine::sdk::RecordingAdsKit& Ads() { return Recording<engine::sdk::RecordingAdsKit>(sdk.All().ads); }
    engine::sdk::RecordingAnalytics& Analytics() {
        return Recording<engine::sdk::RecordingAnalytics>(sdk.All().analytics);
    }
    engine::sdk::RecordingMetrics& Metrics() {
        return Recording<engine::sdk::RecordingMetrics>(sdk.All().metrics);
    }
    engine::sdk::RecordingSocial& Social() {
        return Recording<engine::sdk::RecordingSocial>(sdk.All().social);
    }

    /// The metrics events reported so far, flushes left out.
    std::vector<json> MetricsEvents() {
        std::vector<json> events;
        for (const json& call : Metrics().Calls()) {
            if (call.contains("name")) events.push_back(call);
        }
        return events;
    }
    /// The calls of a recording kit by their "call" names, in order.
    template <typename Kit>
    static std::vector<std::string> CallNames(const Kit& kit) {
        std::vector<std::string> names;
        for (const json& call : kit.Calls()) {
            if (call.contains("call")) names.push_back(call["call"]);
        }
        return names;
    }

private:
    template <typename Concrete, typename Kit>
    static Concrete& Recording(const std::unique_ptr<Kit>& kit) {
        Concrete* concrete = engine::sdk::As<Concrete>(kit);
        if (!concrete) throw std::logic_error("the world's SDKs are not the recording stand-ins");
        return *concrete;
    }
};

/// Base fixture: scratch folder, log recorder, and the probe switched off (offline) for the
/// test, with the settings restored afterwards.
class ServicesTest : public testing::Test {
protected:
    ServicesTest() { ServiceSettings::Get().probeUrl.clear(); }
    ~ServicesTest() override { ServiceSettings::Get() = ServiceSettings{}; }

    ScratchDir dir;
    LogRecorder log;
};

/// An ad event's parameters as one comparable object.
inline json AdEvent(const std::string& name, const std::string& adType, const std::string& placement,
                    const std::string& result, int connection) {
    return {
        {"kind", "metrics"},
        {"name", name},
        {"params",
         {{"ad_type", adType}, {"placement", placement}, {"result", result}, {"connection", connection}}}};
}

}  // namespace Game::test

namespace Game::test {

/// ServicesTest with a world built for each test.
class ServicesWorldTest : public ServicesTest {
protected:
    ServicesWorld w{dir.Path()};
};

/// ServicesWorldTest with a loopback server for the probe. The server outlives the world, so
/// that a probe still under way is cancelled by the world's end rather than left hanging on a
/// server that is gone.
class OnlineServicesTest : public ServicesTest {
protected:
    /// Points the probe at `path` of the server.
    void Probe(const std::string& path) { ServiceSettings::Get().probeUrl = server.Url(path); }

    engine::test::TestHttpServer server;
    ServicesWorld w{dir.Path()};
};

}  // namespace Game::test
