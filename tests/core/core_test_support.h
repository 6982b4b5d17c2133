#pragma once
// Shared pieces of the core tests: the fixed frame, a scratch folder, a log recorder, and scenes
// built in code.

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/object/world.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace AppCore::test {

using test_support::kFrame;
using test_support::ScratchDir;
using LogRecorder = test_support::LogCapture;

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
