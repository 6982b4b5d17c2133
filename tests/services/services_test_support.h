#pragma once
// A fresh game world for the services tests: the recording SDK stand-ins, a preference store in
// a scratch folder, the log recorded, and the services offline unless a test points the probe
// at a loopback server.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/sdk/sdk_module.h"
#include "services/service_settings.h"
#include "tests/engine/net/http_test_server.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace Game::test {

using nlohmann::json;

using test_support::kFrame;
using test_support::ScratchDir;
using LogRecorder = test_support::LogCapture;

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

    void Step(int frames = 1) { test_support::StepFrames(world, frames); }
    /// Frames of `seconds` real time in all. Each frame also lets the loopback server's thread
    /// run for a moment, since the polled requests only move on when it has answered.
    void StepWithNetwork(float seconds) {
        for (int i = 0; i < test_support::FramesIn(seconds); ++i) {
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
