#pragma once
// Shared fixture for the asset tests: a few registered component types, a temporary asset
// root that tests write JSON files into, a World, and the captured log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/action.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"
#include "engine/object/world.h"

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
        engine::SetLogToStderr(false);
        RegisterTestComponents();
        Journal().clear();
        char folder[] = "/tmp/velkaro-assets-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("cannot make a temporary asset folder");
        root_ = folder;
        engine::Resources::SetRoot(root_.string());
    }
    ~AssetTest() override {
        engine::Resources::SetRoot(VELKARO_ASSET_DIR);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        engine::SetLogToStderr(true);
    }

    /// Writes <asset root>/<relative>, making its folders.
    void Write(const std::string& relative, const std::string& text) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    /// Objects of the world that are not destroyed, templates included.
    std::vector<engine::Object*> Live() const { return world.Objects(); }

    bool LogHas(engine::LogLevel level, const std::string& part) const {
        for (const auto& [l, text] : log) {
            if (l == level && text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& [l, text] : log) n += l == level;
        return n;
    }

    engine::World world;
    std::vector<std::pair<engine::LogLevel, std::string>> log;

private:
    std::filesystem::path root_;
    engine::ScopedLogSink sink_{
        [this](engine::LogLevel level, std::string_view text) { log.emplace_back(level, text); }};
};

constexpr float kFrame = 1.0f / 60;

}  // namespace engine_test
