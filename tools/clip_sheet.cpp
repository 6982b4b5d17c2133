// velkaro_clip_sheet: draws one animation clip as a sheet of poses, a figure per sampled time,
// side by side in the side view the game uses (looking along +z, the figure facing right or
// left), and writes it as a PNG. For looking at clips while writing them.
//
//   SDL_VIDEODRIVER=offscreen build/tools/velkaro_clip_sheet CLIP -o OUT.png --frames 8 --prop sword
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/velkaro_clip_sheet CLIP -o OUT.png
//
// where CLIP is a clip file, e.g. assets/Animations/Player_Run.clip.json.
//
// The frames sample the clip evenly from 0 to its length, both included; every clip event adds
// a frame at its time, with a red floor under it and the event's name in its label. Each label
// gives the time in seconds. Under a window system the sheet shrinks to fit the screen; the
// offscreen driver draws it at full size. Exit code 0 on success, 1 when the clip cannot be
// read or the sheet cannot be drawn, 2 for a bad command line.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/frontend/frontend.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/render/render.h"
#include "engine/screen/screen.h"
#include "engine/ui/elements.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_system.h"

namespace {

// World height of one cell: room for a figure with its arms and sword raised, and for a jump.
// The width follows from the cell's pixel shape.
constexpr float kCellHeight = 3.4f;
constexpr float kFloorBelow = 0.3f;  // world units of the cell under the ground line

enum class Prop { None, Sword, Shuriken };

struct Frame {
    float time;
    std::string event;  // empty for an evenly spaced frame
};

// The evenly spaced frames and one per event, in time order.
std::vector<Frame> FramesOf(const engine::AnimationClip& clip, int count) {
    std::vector<Frame> frames;
    for (int i = 0; i < count; ++i) {
        const float f = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        frames.push_back({f * clip.length, {}});
    }
    for (const engine::ClipEvent& e : clip.events) frames.push_back({e.time, e.name});
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Frame& a, const Frame& b) { return a.time < b.time; });
    return frames;
}

std::shared_ptr<const engine::AnimationClip> ReadClip(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return nullptr;
    }
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    return engine::LoadAnimationClip(json, file, error);
}

engine::MeshRenderer& AddMesh(engine::World& world, const char* name, engine::PrimitiveMesh mesh,
                              engine::Rgba color) {
    auto& renderer = world.CreateObject(name).AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetColor(color);
    return renderer;
}

// Places a mesh of `scale` at `offset` in the frame `jointToWorld` (which has no scale).
void PlaceOnJoint(engine::Transform& t, const glm::mat4& jointToWorld, glm::vec3 offset, glm::vec3 scale,
                  glm::vec3 euler = glm::vec3(0)) {
    t.SetPosition(glm::vec3(jointToWorld * glm::vec4(offset, 1)));
    t.SetRotation(glm::quat_cast(glm::mat3(jointToWorld)) * engine::Transform::EulerToQuat(euler));
    t.SetLocalScale(scale);
}

// What the figure holds, as the player's and the enemy's templates draw it.
void AddProp(engine::World& world, Prop prop, const engine::Animator& animator,
             const glm::mat4& objectToWorld) {
    if (prop == Prop::Sword) {
        const glm::mat4 weapon = objectToWorld * animator.JointMatrix(engine::Joint::Weapon);
        PlaceOnJoint(
            AddMesh(world, "Blade", engine::PrimitiveMesh::Cube, {0.86f, 0.88f, 0.92f, 1}).transform(),
            weapon, {0, 0, 0.53f}, {0.015f, 0.045f, 0.85f});
        PlaceOnJoint(
            AddMesh(world, "Guard", engine::PrimitiveMesh::Cube, {0.75f, 0.62f, 0.25f, 1}).transform(),
            weapon, {0, 0, 0.1f}, {0.09f, 0.09f, 0.015f});
    } else if (prop == Prop::Shuriken) {
        const glm::mat4 hand = objectToWorld * animator.JointMatrix(engine::Joint::HandR);
        for (float yaw : {45.0f, -45.0f}) {
            PlaceOnJoint(
                AddMesh(world, "Shuriken", engine::PrimitiveMesh::Cube, {0.75f, 0.77f, 0.8f, 1}).transform(),
                hand, {0, 0.06f, 0.04f}, {0.22f, 0.012f, 0.0484f}, {90, yaw, 0});
        }
    }
}

void AddLabel(engine::Object& canvas, glm::vec2 anchor, const std::string& text) {
    auto& label = canvas.world().CreateObject("Label");
    label.SetParent(&canvas);
    auto& rect = label.AddComponent<engine::UIRect>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({200, 40});
    auto& ui = label.AddComponent<engine::UIText>();
    ui.SetText(text);
    ui.SetFontSize(16);
    ui.SetColor({0.1f, 0.1f, 0.12f, 1});
    ui.SetAlignment(engine::TextAlignment::UpperCenter);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Draws an animation clip as a sheet of poses and writes it as a PNG."};
    std::string clipFile, out;
    int count = 8, columns = 8;
    std::string facing = "right", propName = "none";
    std::vector<int> cell{180, 306};
    cli.add_option("clip", clipFile, "the clip file, e.g. assets/Animations/Player_Run.clip.json")
        ->required()
        ->check(CLI::ExistingFile);
    cli.add_option("-o,--out", out, "the PNG to write")->required();
    cli.add_option("-n,--frames", count, "evenly spaced frames from 0 to the length (default 8)")
        ->check(CLI::Range(1, 64));
    cli.add_option("--columns", columns, "frames per row (default 8)")->check(CLI::Range(1, 64));
    cli.add_option("--facing", facing,
                   "where the figure looks: right (the player) or left (enemies, hostages)")
        ->check(CLI::IsMember({"right", "left"}));
    cli.add_option("--prop", propName, "what the right hand holds: none, sword or shuriken")
        ->check(CLI::IsMember({"none", "sword", "shuriken"}));
    cli.add_option("--cell", cell, "pixels of one frame, W H (default 180 306)")
        ->expected(2)
        ->check(CLI::Range(40, 1000));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    const Prop prop = propName == "sword"      ? Prop::Sword
                      : propName == "shuriken" ? Prop::Shuriken
                                               : Prop::None;

    std::string error;
    const auto clip = ReadClip(clipFile, error);
    if (!clip) {
        engine::LogError("{}", error);
        return 1;
    }
    const std::vector<Frame> frames = FramesOf(*clip, count);
    const int cols = std::min(columns, static_cast<int>(frames.size()));
    const int rows = (static_cast<int>(frames.size()) + cols - 1) / cols;

    auto display = app::Display::Open(
        {.width = cols * cell[0], .height = rows * cell[1], .title = "Clip sheet", .vsync = false}, error);
    if (!display) {
        engine::LogError("cannot draw the sheet: {}", error);
        return 1;
    }
    engine::World world;
    world.AddModule<engine::Screen>();
    world.AddModule<engine::Input>();
    world.AddModule<engine::UiSystem>(world);
    auto& registry = world.AddModule<engine::RenderRegistry>(world);
    auto& frontEnd = world.AddModule<app::FrontEnd>(world, std::move(display));
    registry.Settings().SetSky({"none", {0, 0, 0, 0}, {0, 0, 0, 0}});

    // One state playing the clip once, so that its last frame shows the end of a loop too.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->path = "ClipSheet/" + clip->name;
    controller->states.push_back({"Clip", clipFile, clip, 1, false, {}});
    const engine::AssetRef<engine::AnimatorController> controllerRef(controller->path, controller);

    const float step = kCellHeight * static_cast<float>(cell[0]) / static_cast<float>(cell[1]);
    const float width = static_cast<float>(cols) * step;
    const float height = static_cast<float>(rows) * kCellHeight;

    auto& cameraObject = world.CreateObject("Camera");
    cameraObject.transform().SetPosition({width / 2, height / 2 - kFloorBelow, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(height / 2);
    camera.SetBackgroundColor({0.93f, 0.93f, 0.9f, 1});

    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>().SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);

    const std::vector<engine::Material> looks = {{"torso", {0.2f, 0.22f, 0.3f, 1}},
                                                 {"skin", {0.93f, 0.78f, 0.64f, 1}},
                                                 {"arms", {0.3f, 0.45f, 0.75f, 1}},
                                                 {"legs", {0.55f, 0.3f, 0.25f, 1}},
                                                 {"feet", {0.15f, 0.12f, 0.1f, 1}}};
    for (size_t i = 0; i < frames.size(); ++i) {
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        const glm::vec3 base((static_cast<float>(col) + 0.5f) * step,
                             static_cast<float>(rows - 1 - row) * kCellHeight, 0);

        auto& figure = world.CreateObject(fmt::format("Figure {}", i));
        figure.transform().SetPosition(base);
        figure.transform().SetEulerAngles({0, facing == "right" ? 90.0f : -90.0f, 0});
        auto& animator = figure.AddComponent<engine::Animator>();
        animator.SetController(controllerRef);
        animator.Advance(frames[i].time);
        animator.SetSpeed(0);  // the world's steps must not move it on
        auto& skin = figure.AddComponent<engine::SkinnedMeshRenderer>();
        skin.SetMaterials(looks);
        skin.SetPoseSource(&animator);
        AddProp(world, prop, animator, figure.transform().LocalToWorld());

        const bool marked = !frames[i].event.empty();
        auto& floor =
            AddMesh(world, "Floor", engine::PrimitiveMesh::Cube,
                    marked ? engine::Rgba(0.85f, 0.15f, 0.1f, 1) : engine::Rgba(0.55f, 0.55f, 0.5f, 1));
        floor.transform().SetPosition(base + glm::vec3(0, -0.02f, 0.3f));
        floor.transform().SetLocalScale({step * 0.96f, 0.04f, 0.4f});

        const glm::vec2 anchor((static_cast<float>(col) + 0.5f) / static_cast<float>(cols),
                               1 - static_cast<float>(row) / static_cast<float>(rows));
        AddLabel(canvas, anchor,
                 marked ? fmt::format("{:.3f} s {}", frames[i].time, frames[i].event)
                        : fmt::format("{:.3f} s", frames[i].time));
    }

    frontEnd.SaveScreenshot(out);
    world.Step(1.0f / 60);
    if (frontEnd.FailedScreenshots() > 0 || frontEnd.PendingScreenshots() > 0) {
        engine::LogError("cannot write {}", out);
        return 1;
    }
    std::printf("%s: %s, %zu frames over %.3f s\n", out.c_str(), clip->name.c_str(), frames.size(),
                static_cast<double>(clip->length));
    return 0;
}
