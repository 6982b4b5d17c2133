#pragma once
// Shared set-up for the physics tests: a world with the physics module, a fixed step of
// 0.02 s (one physics step per Steps(1)), builders for common objects and a contact log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/world.h"
#include "engine/physics/physics.h"

namespace physics_test {

constexpr float kStep = 0.02f;

/// Records every contact report its object receives.
class ContactLog : public engine::Component {
public:
    struct Entry {
        std::string kind;   // "trigger enter", "collision stay", ...
        std::string other;  // name of the other collider's object
        glm::vec3 normal{0};
        size_t points = 0;
        glm::vec3 relativeVelocity{0};
    };

    void OnTriggerEnter(engine::Collider& other) override {
        entries.push_back({"trigger enter", other.ObjectName()});
    }
    void OnTriggerExit(engine::Collider& other) override {
        entries.push_back({"trigger exit", other.ObjectName()});
    }
    void OnCollisionEnter(const engine::Collision& c) override { Add("collision enter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("collision stay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("collision exit", c); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : entries) n += e.kind == kind;
        return n;
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.kind + " " + e.other);
        return out;
    }

    std::vector<Entry> entries;

private:
    void Add(const char* kind, const engine::Collision& c) {
        entries.push_back({kind, c.object->Name(), c.contacts.empty() ? glm::vec3(0) : c.contacts[0].normal,
                           c.contacts.size(), c.relativeVelocity});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine::RegisterPhysicsComponents();
        world.time().SetFixedDeltaTime(kStep);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    }

    /// A box collider on a new object at `position`.
    engine::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1),
                             engine::Object* parent = nullptr) {
        engine::Object& o = world.CreateObject(name, parent);
        o.transform().SetLocalPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    /// A rigidbody on `o`, without gravity unless asked.
    engine::Rigidbody& Body(engine::Object& o, bool kinematic = false, bool gravity = false) {
        auto& rb = o.AddComponent<engine::Rigidbody>();
        rb.SetKinematic(kinematic);
        rb.SetUseGravity(gravity);
        return rb;
    }

    engine::World world;
    engine::Physics& physics = world.AddModule<engine::Physics>();
};

}  // namespace physics_test
