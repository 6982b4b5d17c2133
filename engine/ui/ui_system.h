#pragma once
// The interface module: delivers clicks to buttons and finds elements on the screen.
//
//   world.AddModule<engine::Screen>();
//   auto& input = world.AddModule<engine::Input>();
//   world.AddModule<engine::UiSystem>(world);     // after Input: it reads what Input read
//
// Clicks. A click is a press and a release of the primary pointer over the same button: the
// button that takes a press at a point is found from the topmost hit target there (drawing
// order, see rect.h). Hit targets are enabled UIButtons and enabled UIImages with raycastTarget
// set, on active objects; the press goes to the nearest enabled UIButton on the target's object
// or its ancestors within the canvas. When that button is not interactable, or the target
// belongs to no button (a panel), nothing under it takes the press. Clicks run in phase 1 of
// the frame (ReadInput), so before every Update of that frame. The pointer events are not
// consumed: game code still sees them through Input.

#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/object/world.h"
#include "engine/ui/elements.h"
#include "engine/ui/rect.h"

namespace engine {

class UiSystem : public Module {
public:
    /// Connects to the world's Input module (which must have been added already; an error is
    /// logged if not) and gives it FindElementCenter for the input script's clicks. Lists the
    /// canvases already enabled; later ones list themselves as they are enabled.
    explicit UiSystem(World& world);

    /// Replays this frame's primary pointer events: presses pick a button, releases over the
    /// same button click it.
    void ReadInput(World& world) override;

    /// The button a press at `position` (pixels) would go to, or nullptr.
    UIButton* ButtonAt(glm::vec2 position) const;
    /// A press at `position` would go to an interactable button.
    bool IsPointerOverInteractable(glm::vec2 position) const { return ButtonAt(position) != nullptr; }

    /// Centre in pixels of an active UIRect on an object named `name`, if any: of the one drawn
    /// on top when several are (a panel's button over a same-named one of the screen under it),
    /// else of the first in creation order.
    std::optional<glm::vec2> FindElementCenter(std::string_view name) const;

    /// Every object of every enabled canvas, active ones only, bottom first (the order the
    /// front end draws them in).
    std::vector<Object*> ElementsInDrawOrder() const;

private:
    friend class Canvas;
    /// Adds `canvas` to the enabled canvases, or removes it.
    void ListCanvas(Canvas& canvas, bool enabled);
    void SetPressed(UIButton* button);

    World& world_;
    Input* input_;
    Ref<UIButton> pressed_;
    /// The enabled canvases on active objects, in the order they joined the world: walking
    /// every component for them each frame cost more than the rest of the interface.
    std::vector<Canvas*> canvases_;
    /// Lets the resolver handed to Input notice that this module is gone.
    LifeTokenPtr alive_ = std::make_shared<LifeToken>();
};

/// Registers Canvas, UIRect, UIText, UIImage and UIButton with the asset field tables.
void RegisterUiComponents();

}  // namespace engine
