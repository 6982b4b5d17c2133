/*
 * Fills a world with sixteen spinning, bobbing primitives and later reports how much they moved.
 * BuildDemo sets the scene, then gives each object a Spinner for rotation and an endless tween for
 * height. DemoSummary reads back the world's clock, the flips held by the Spinners and the tween
 * steps. Those steps share one file-wide counter, which BuildDemo clears, so building again
 * restarts the count.
 */
#include "app/demo.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/elements.h"
#include "engine/ui/rect.h"

namespace app {
namespace {

// Turns its object every frame and, through a routine, flips direction every half second.
class Spinner : public engine::Component {
public:
    explicit Spinner(float degreesPerSecond) : speed_(degreesPerSecond) {}
    void Start() override { StartRoutine(FlipEvery(0.5f)); }
    void Update() override {
        // Spinner 0, at 90 degrees per second, turns to about 45 and back to about 0, because the
        // sign flips each half second.
        angle_ += speed_ * world().time().DeltaTime();
        transform().SetLocalEulerAngles({0, angle_, 0});
    }
    int Flips() const { return flips_; }

private:
    // The coroutine touches members after each wait, so the Spinner must outlive it. The wait is
    // what hands control back from the endless loop.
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

// What a window shows of the demo: a camera, the sun, a floor under the spinners and a title.
void BuildDemoLook(engine::World& world) {
    auto& camera = world.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({3, 5, -14});
    camera.transform().LookAt({3, 3.2f, 0});
    camera.AddComponent<engine::Camera>();

    auto& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<engine::Light>();

    auto& floor = world.CreateObject("Floor");
    floor.transform().SetPosition({3, -1, 4});
    floor.transform().SetLocalScale({4, 1, 4});
    auto& floorMesh = floor.AddComponent<engine::MeshRenderer>();
    floorMesh.SetMesh(engine::PrimitiveMesh::Plane);
    floorMesh.SetColor({0.45f, 0.55f, 0.4f, 1});

    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& title = world.CreateObject("Title", &canvas);
    auto& rect = title.AddComponent<engine::UIRect>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -60});
    rect.SetSizeDelta({0, 120});
    auto& text = title.AddComponent<engine::UIText>();
    text.SetText("Velkaro\nengine demo");
    text.SetFontSize(56);
    text.SetOutline(true);
}

}  // namespace

void BuildDemo(engine::World& world) {
    gUpdates = 0;
    BuildDemoLook(world);
    using engine::PrimitiveMesh;
    constexpr PrimitiveMesh kMeshes[] = {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                         PrimitiveMesh::Cylinder};
    for (int i = 0; i < 16; ++i) {
        auto& o = world.CreateObject(fmt::format("Spinner {}", i));
        o.transform().SetPosition({static_cast<float>(i % 4) * 2.0f, static_cast<float>(i / 4) * 2.0f, 0});
        o.AddComponent<Spinner>(90.0f + 10.0f * static_cast<float>(i));
        auto& mesh = o.AddComponent<engine::MeshRenderer>();
        // Adding the row number shifts the shapes by one per row: object 0 is a cube and object 4,
        // in the same column, a sphere, so no column repeats a shape.
        mesh.SetMesh(kMeshes[(i + i / 4) % 4]);
        // Capsules and cylinders are two units tall: shrink them to sit among the others.
        if (mesh.Mesh() == PrimitiveMesh::Capsule || mesh.Mesh() == PrimitiveMesh::Cylinder) {
            o.transform().SetLocalScale(glm::vec3(0.7f));
        }
        const float hue = static_cast<float>(i) / 16;
        // Three cosines about a third of a turn apart, each mapped from -1..1 to 0..1, run once
        // round the colour wheel. Object 0 has hue 0: red 1, green and blue near 0.26.
        mesh.SetColor({0.5f + 0.5f * std::cos(6.283f * hue), 0.5f + 0.5f * std::cos(6.283f * (hue - 0.33f)),
                       0.5f + 0.5f * std::cos(6.283f * (hue - 0.67f)), 1});
        engine::Transform& t = o.transform();
        // The end point is taken from the current position, so the grid position must be set
        // before this.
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
    // Flips come from the Spinners found in this world now, unlike the file-wide step count.
    for (auto* s : world.FindComponents<Spinner>()) flips += s->Flips();
    return fmt::format(
        "demo: {} frames, {:.2f} s of game time, {} objects, {} direction flips, {} tween steps",
        world.time().FrameCount(), world.time().ScaledTime(), world.Objects().size(), flips, gUpdates);
}

}  // namespace app
