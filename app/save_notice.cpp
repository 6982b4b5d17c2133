/*
 * Builds a notice from a canvas object, which carries the sorting order and the timer, and a child
 * object with the text. The timer counts down in its per-frame update and destroys the canvas
 * object.
 */
#include "app/save_notice.h"

#include "engine/object/component.h"
#include "engine/ui/elements.h"
#include "engine/ui/rect.h"

namespace app {
namespace {

// Destroys its object once `seconds` of real time have passed.
class RealTimeLifetime : public engine::Component {
public:
    explicit RealTimeLifetime(float seconds) : left_(seconds) {}
    void Update() override {
        left_ -= world().time().UnscaledDeltaTime();
        // A duration of zero or less ends the notice at its first update.
        if (left_ <= 0) world().Destroy(object());
    }

private:
    float left_;
};

}  // namespace

void ShowNotice(engine::World& world, const std::string& text, float seconds) {
    auto& canvasObject = world.CreateObject(kNoticeObjectName);
    // Without this a scene change could remove the notice before its time is up.
    world.KeepAcrossScenes(canvasObject);
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // Above every panel of the game.
    canvas.SetSortingOrder(1000);
    canvasObject.AddComponent<RealTimeLifetime>(seconds);

    auto& line = world.CreateObject("NoticeText", &canvasObject);
    auto& rect = line.AddComponent<engine::UIRect>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -24});
    // The anchors span the full width, so -32 is relative to it: a canvas 720 units wide gives a
    // 688-unit line.
    rect.SetSizeDelta({-32, 96});
    auto& label = line.AddComponent<engine::UIText>();
    label.SetText(text);
    label.SetFontSize(28);
    label.SetColor({1.0f, 0.85f, 0.3f, 1.0f});
    label.SetOutline(true);
}

}  // namespace app
