#pragma once
// SwipeLine: free drawing. While drawing is allowed (CanSwipe: during a run, outside the attack
// dashes and the boss duels), the finger's path becomes a line in the level plane on the game
// controller's AlwaysLineRenderer; each finished stroke is kept as a copy until the level
// restarts. Free drawing selects nothing, so the copy fades out as soon as the finger lifts
// (kLineFadeSeconds), and a restart also drops a stroke still being drawn. The same class holds the
// screen-to-level projection used by every kind of drawing.

#include <optional>

#include <glm/glm.hpp>

#include "core/mouse_data.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/renderers.h"
#include "gameplay/swipe_stroke.h"

namespace Game {

class SwipeLine : public engine::Component {
public:
    /// No set-up fields: the renderer comes from the game controller.
    static void Describe(engine::FieldTable<SwipeLine>& t);

    /// Projects `screenPoint` (pixels, origin bottom-left) onto the level plane z = 0 along the
    /// main camera's ray through it. True with `worldPos` set to the meeting point (world
    /// units) when the ray meets the plane in front of the camera; false with `worldPos` =
    /// (0, 0, 0) otherwise, and when there is no main camera.
    static bool GetWorldPos(glm::vec2 screenPoint, glm::vec3& worldPos);

    /// Whether touches draw. Turning it off while a finger is down cancels that stroke at the
    /// next hold, without keeping it.
    bool CanSwipe() const { return _canSwipe; }
    void SetCanSwipe(bool canSwipe) { _canSwipe = canSwipe; }

    /// Takes the game controller's AlwaysLineRenderer (an error is logged when there is none:
    /// nothing is drawn then), leaves it one hidden point, and subscribes to the game
    /// controller's OnGameRestart and the input controller's touched, hold and released events.
    void Start() override;
    /// Unsubscribes what Start subscribed.
    void OnDestroy() override;

    /// Copies of the strokes finished since the last restart.
    const KeptLines& TempLines() const { return _tempLine; }

private:
    void OnMouseTouchedHander(AppCore::MouseData data);
    void OnMouseHoldHander(AppCore::MouseData data);
    void OnMouseReleasedHander(AppCore::MouseData data);
    void OnGameRestartedHandler();
    // The stroke ends without a copy (drawing was switched off).
    void CancelStroke();

    engine::Ref<engine::LineRenderer> _swipeLineRenderer;
    int indexLineRenderer = 0;
    std::optional<glm::vec3> _lastWorldPoint;
    KeptLines _tempLine;
    bool _canSwipe = false;
};

}  // namespace Game
