#pragma once
// A world with a screen, input and the interface module, and helpers to build buttons and tap.

#include <string>
#include <vector>

#include "engine/ui/ui_system.h"
#include "tests/support/frames.h"

namespace engine_test {

struct UiWorld {
    static constexpr float kDt = test_support::kFrame;

    /// A canvas of one pixel per unit with the given sorting order.
    engine::Object& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::Object& o = world.CreateObject(name);
        auto& canvas = o.AddComponent<engine::Canvas>();
        canvas.SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        canvas.SetSortingOrder(sortingOrder);
        return o;
    }

    /// An element whose bottom-left corner is at `corner` (pixels) inside `parent`'s rect.
    engine::Object& MakeElement(const std::string& name, engine::Object& parent, glm::vec2 corner,
                                glm::vec2 size) {
        engine::Object& o = world.CreateObject(name, &parent);
        auto& rect = o.AddComponent<engine::UIRect>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition(corner);
        rect.SetSizeDelta(size);
        return o;
    }

    /// A button with an image, counting its clicks.
    engine::UIButton& MakeButton(const std::string& name, engine::Object& parent, glm::vec2 corner,
                                 glm::vec2 size = {100, 100}) {
        engine::Object& o = MakeElement(name, parent, corner, size);
        o.AddComponent<engine::UIImage>();
        auto& button = o.AddComponent<engine::UIButton>();
        button.OnClick.SubscribeKey(this, [this, name] { clicks.push_back(name); });
        return button;
    }

    /// Presses at `down`, then releases at `up` a frame later.
    void PressAndRelease(glm::vec2 down, glm::vec2 up) {
        input.FeedPointer({engine::PointerEventKind::Down, down});
        world.Step(kDt);
        input.FeedPointer({engine::PointerEventKind::Up, up});
        world.Step(kDt);
    }

    engine::World world;
    engine::Screen& screen = world.AddModule<engine::Screen>();
    engine::Input& input = world.AddModule<engine::Input>();
    engine::UiSystem& ui = world.AddModule<engine::UiSystem>(world);
    std::vector<std::string> clicks;
};

}  // namespace engine_test
