#include "app/demo.h"

#include <fmt/format.h>

namespace app {
namespace {

// Turns its object every frame and, through a routine, flips direction every half second.
class Spinner : public engine::Component {
public:
    explicit Spinner(float degreesPerSecond) : speed_(degreesPerSecond) {}
    void Start() override { StartRoutine(FlipEvery(0.5f)); }
    void Update() override {
        angle_ += speed_ * world().time().DeltaTime();
        transform().SetLocalEulerAngles({0, angle_, 0});
    }
    int Flips() const { return flips_; }

private:
    engine::Routine FlipEvery(float seconds) {
        for (;;) {
            co_await engine::WaitSeconds{seconds};
            speed_ = -speed_;
            ++flips_;
        }
    }
    float speed_;
    float angle_ = 0;
    int flips_ = 0;
};

long long gUpdates = 0;  // tween steps taken, summed over every spinner

}  // namespace

void BuildDemo(engine::World& world) {
    gUpdates = 0;
    for (int i = 0; i < 16; ++i) {
        auto& o = world.CreateObject(fmt::format("Spinner {}", i));
        o.transform().SetPosition({static_cast<float>(i % 4) * 2.0f, static_cast<float>(i / 4) * 2.0f, 0});
        o.AddComponent<Spinner>(90.0f + 10.0f * static_cast<float>(i));
        engine::Transform& t = o.transform();
        world.tweens()
            .ToProperty(t, &engine::Transform::Position, &engine::Transform::SetPosition,
                        t.Position() + glm::vec3(0, 1, 0), 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetLifeWatch(o.Watch())
            .OnUpdate([] { ++gUpdates; });
    }
}

std::string DemoSummary(engine::World& world) {
    int flips = 0;
    for (auto* s : world.FindComponents<Spinner>()) flips += s->Flips();
    return fmt::format("demo: {} frames, {:.2f} s of game time, {} objects, {} direction flips, {} tween steps",
                       world.time().FrameCount(), world.time().ScaledTime(), world.Objects().size(), flips,
                       gUpdates);
}

}  // namespace app
