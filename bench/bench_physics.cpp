// Cost of one physics step and of one ray cast in a level-sized scene: 300 static colliders
// (ground, walls, a few triggers), 30 dynamic bodies resting or sliding on the ground and 10
// kinematic movers. The step target is well under a millisecond.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/object/world.h"
#include "engine/physics/physics.h"

namespace {

// Builds a scene, then either steps it or casts one ray through it per iteration. The constructor
// fills the world and runs it for a while, so both benchmarks start from the same state; Frame
// places the movers, then advances the world. The ray benchmark does not call Frame in its loop,
// so its scene stands still.
struct Level {
    Level() {
        engine::SetLogToStderr(false);
        world.time().SetFixedDeltaTime(kStep);
        auto& ground = world.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 20});
        for (int i = 0; i < 299; ++i) {
            auto& o = world.CreateObject("Static" + std::to_string(i));
            o.transform().SetPosition({static_cast<float>(i) - 150, 1.0f + static_cast<float>(i % 3), 4});
            auto& box = o.AddComponent<engine::BoxCollider>();
            // Multiples of ten from 0 to 290 become triggers: 30 of the 299 boxes.
            box.SetTrigger(i % 10 == 0);
        }
        for (int i = 0; i < 30; ++i) {
            auto& o = world.CreateObject("Body" + std::to_string(i));
            o.transform().SetPosition({static_cast<float>(i) * 3 - 45, 1, 0});
            o.AddComponent<engine::CapsuleCollider>();
            auto& rb = o.AddComponent<engine::Rigidbody>();
            rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
            // Odd bodies go right and even ones left, so 1 and 2, starting 3 apart, head for each
            // other.
            rb.SetVelocity({i % 2 ? 1.0f : -1.0f, 0, 0});
        }
        for (int i = 0; i < 10; ++i) {
            auto& o = world.CreateObject("Mover" + std::to_string(i));
            o.AddComponent<engine::BoxCollider>();
            o.AddComponent<engine::Rigidbody>().SetKinematic(true);
            movers.push_back(&o);
        }
        for (int i = 0; i < 50; ++i) Frame();  // let everything settle into resting contact
    }

    void Frame() {
        ++frame;
        for (size_t i = 0; i < movers.size(); ++i) {
            // The movers share a drift of 0.05 per frame, up to 4.95, then jump back when frame
            // reaches a multiple of 100.
            movers[i]->transform().SetPosition(
                {static_cast<float>(i) * 20 - 100 + static_cast<float>(frame % 100) * 0.05f, 2.5f, 4});
        }
        world.Step(kStep);
    }

    static constexpr float kStep = 0.02f;
    engine::World world;
    // Must stay declared after world, which its initializer uses.
    engine::Physics& physics = world.AddModule<engine::Physics>();
    std::vector<engine::Object*> movers;
    long frame = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.Frame();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Level level;
    float x = -100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.physics.Raycast({x, 10, 0}, {0, -1, 0}, 20));
        // Steps of 0.7 sweep from -100 to just past 100 in about 287 casts, all above the ground
        // box, which reaches 200 either way.
        x = x > 100 ? -100 : x + 0.7f;
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
