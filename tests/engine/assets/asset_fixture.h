#pragma once
// Shared fixture for the asset tests: a few registered component types, a temporary asset
// root that tests write JSON files into, a World, and the captured log.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/action.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"

namespace engine_test {

/// Lifecycle lines of every Probe, in call order: "<object>.Awake", "<object>.OnEnable".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

enum class Mode { Idle, Run, Jump };

/// A component with a field of every common kind and an action of every argument kind.
class Probe : public engine::Component {
public:
    static void Describe(engine::FieldTable<Probe>& t) {
        t.Field("_count", &Probe::count)
            .Field("_speed", &Probe::speed)
            .Field("_flag", &Probe::flag)
            .Field("_label", &Probe::label)
            .Field("_offset", &Probe::offset)
            .Field("_turn", &Probe::turn)
            .Field("_mode", &Probe::mode)
            .Field("_list", &Probe::list)
            .Field("_target", &Probe::target)
            .Field("_other", &Probe::other)
            .Field("_peer", &Probe::peer);
        t.Action("Ping", &Probe::Ping)
            .Action("Add", &Probe::Add)
            .Action("Toggle", &Probe::Toggle)
            .Action("Say", &Probe::Say)
            .Action("Boom", &Probe::Boom);
    }

    void Awake() override {
        ++awakeCalls;
        countAtAwake = count;
        targetAtAwake = target.Get();
        Journal().push_back(ObjectName() + ".Awake");
    }
    void OnEnable() override { Journal().push_back(ObjectName() + ".OnEnable"); }

    void Ping() { ++pings; }
    void Add(int n) { sum += n; }
    void Toggle(bool on) { toggled = on; }
    void Say(const std::string& text) { said = text; }
    void Boom() { throw std::runtime_error("boom went the probe"); }

    // Set-up fields.
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    Mode mode = Mode::Idle;
    std::vector<int> list;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Object> other;
    engine::Ref<Probe> peer;

    // Run-time state, not copied by Instantiate.
    int awakeCalls = 0;
    int countAtAwake = -1;
    engine::Object* targetAtAwake = nullptr;
    int pings = 0;
    int sum = 0;
    bool toggled = false;
    std::string said;
};

/// A second registered type, with no fields.
class Marker : public engine::Component {};

/// Holds click actions, as an interface button does.
class Clicker : public engine::Component {
public:
    static void Describe(engine::FieldTable<Clicker>& t) { t.Field("_onClick", &Clicker::onClick); }
    void Click() const {
        for (const auto& call : onClick) engine::Invoke(call);
    }
    std::vector<engine::ActionCall> onClick;
};

/// Never registered.
class Stray : public engine::Component {};

inline void RegisterTestComponents() {
    engine::RegisterComponent<Probe>("Probe");
    engine::RegisterComponent<Marker>("Marker");
    engine::RegisterComponent<Clicker>("Clicker");
}

class AssetTest : public ::testing::Test {
protected:
    AssetTest() {
        RegisterTestComponents();
        Journal().clear();
        engine::Resources::SetRoot(root_.Path().string());
    }
    ~AssetTest() override { engine::Resources::SetRoot(VELKARO_ASSET_DIR); }

    /// Writes <asset root>/<relative>, making its folders.
    void Write(const std::string& relative, const std::string& text) {
        test_support::WriteFile(root_.Path() / relative, text);
    }

    /// Objects of the world that are not destroyed, templates included.
    std::vector<engine::Object*> Live() const { return world.Objects(); }

    bool LogHas(engine::LogLevel level, const std::string& part) const {
        return capture_.Contains(level, part);
    }
    int Count(engine::LogLevel level) const { return capture_.CountLevel(level); }

    engine::World world;
    test_support::LogCapture capture_;
    /// Every line logged during the test, with its level.
    std::vector<std::pair<engine::LogLevel, std::string>>& log = capture_.lines;

private:
    test_support::ScratchDir root_;
};

using test_support::kFrame;

}  // namespace engine_test
