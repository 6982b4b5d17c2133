#pragma once
// Shared pieces of the core tests: the fixed frame, a log recorder, and scenes built in code.

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/world.h"

namespace AppCore::test {

constexpr float kFrame = 1.0f / 60;

/// Every log line while it lives, with its level.
class LogRecorder {
public:
    LogRecorder()
        : sink_([this](engine::LogLevel level, std::string_view text) { lines.emplace_back(level, text); }) {
        engine::SetLogToStderr(false);
    }
    ~LogRecorder() { engine::SetLogToStderr(true); }

    std::vector<std::pair<engine::LogLevel, std::string>> lines;

    int CountLevel(engine::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == level; }));
    }
    bool Contains(engine::LogLevel level, std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return l.first == level && l.second.find(part) != std::string::npos;
        });
    }

private:
    engine::ScopedLogSink sink_;
};

/// A scene that takes `slices` frames to prepare and then creates one object named after the
/// scene ("<name>Marker"); with `buildFails` it is refused when built.
class SlicedScene : public engine::ScenePreparation {
public:
    SlicedScene(std::string name, int slices, bool buildFails)
        : name_(std::move(name)), slices_(slices), buildFails_(buildFails) {}

    float Advance() override {
        ++done_;
        return static_cast<float>(done_) / static_cast<float>(slices_);
    }
    bool Ready() const override { return done_ >= slices_; }
    bool Build(engine::World& world, std::string& error) override {
        if (buildFails_) {
            error = "the scene data is broken";
            return false;
        }
        world.CreateObject(name_ + "Marker");
        return true;
    }

private:
    std::string name_;
    int slices_;
    bool buildFails_;
    int done_ = 0;
};

/// Serves the two application scenes in `slices` slices each; names in `missing` are refused
/// with the error "no such scene file", names in `broken` fail when built.
inline engine::SceneSource TestScenes(int slices, std::set<std::string> missing = {},
                                      std::set<std::string> broken = {}) {
    return [=](const std::string& name, std::string& error) -> std::unique_ptr<engine::ScenePreparation> {
        if (missing.count(name)) {
            error = "no such scene file";
            return nullptr;
        }
        return std::make_unique<SlicedScene>(name, slices, broken.count(name) > 0);
    };
}

}  // namespace AppCore::test
