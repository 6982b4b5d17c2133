#pragma once
// CameraController: keeps the main camera at an offset from the player, easing towards it.
//
// When the component is created the offset becomes the camera's scene placement relative to
// the player plus (offsetX, offsetY, 0), and the camera jumps there. After every frame's
// updates (LateUpdate) the camera moves `_moveSpeed` of the remaining way to player + offset:
// the factor applies per frame, so at a lower frame rate the camera lags further behind.
//
// The eased position is then corrected, where needed, so that the player's whole body (after a
// death, the ragdoll) stays inside the screen with a margin of kFrameMargin of the screen's
// width: with a narrow portrait screen, the lag while running left or down a slope would
// otherwise carry the player over the edge, and the thrown ragdoll would fall out of sight.
// (Plain easing alone does not promise this; keeping the player seen matters more.)
//
// While the player dashes through a chain (PlayerController::OnAttackPath) the margin widens to
// kDashMargin, easing there and back over a few frames, so each cut lands well inside the
// screen with room for the blade and the halves around it; the dash itself keeps its timing.
//
// A shake (Shake) jolts the camera around that path for a moment; it is taken off again before
// each frame's easing, so it never changes where the camera is heading.
//
// Each level build and restart (the game controller's OnGameRestart) puts the camera at
// player + offset at once, with no shake: a new attempt opens on the player, not on a glide
// back from where the last one ended. A camera position that is no longer finite is put back
// at player + offset too (logged), so no state can leave the view lost for the rest of a run.

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace Game {

class GameController;

class CameraController : public engine::Component {
public:
    static void Describe(engine::FieldTable<CameraController>& t);

    /// Takes the game controller's player, sets the offset and places the camera.
    void Awake() override;
    /// Places the camera at player + offset again (the player may have been moved since).
    void Start() override;
    /// Eases the camera towards player + offset.
    void LateUpdate() override;
    void OnDestroy() override;

    /// Adds the two values (world units) to the offset's x and y, for good.
    void ChangeOffset(float offsetX, float offsetY);
    /// Shakes the camera in the screen plane for `seconds` of real time, by up to `amplitude`
    /// world units at first and dying away to nothing. A shake replaces one still running.
    void Shake(float amplitude, float seconds);
    /// The shake's displacement of the camera now (world units); zero when still.
    glm::vec3 ShakeOffset() const { return _shakeApplied; }

    /// Camera position relative to the player, world units. The boss duels also shift its x.
    glm::vec3 _offset{0};
    /// Fraction of the remaining distance covered each frame, in [0, 1].
    float _moveSpeed = 0.1f;
    /// Added to the scene's camera-to-player offset when the component is created (world units).
    float offsetX = 4;
    float offsetY = 7;

    /// Part of the screen's width the player's body keeps from each edge.
    static constexpr float kFrameMargin = 0.04f;
    /// The same while the player dashes through a chain.
    static constexpr float kDashMargin = 0.2f;
    /// The margin in force now (a part of the screen's width).
    float FrameMargin() const { return _frameMargin; }

private:
    /// Puts the camera at player + offset and ends any shake.
    void PlaceAtTarget();
    /// Player + offset; false when there is no player (Awake logged it).
    bool Target(glm::vec3& target) const;
    /// `position` moved (in the screen plane) just enough that the camera placed there shows
    /// the player's body inside the screen's margins; unchanged without a camera or player.
    glm::vec3 KeepPlayerInFrame(glm::vec3 position);

    /// The player followed (the game controller's player object).
    engine::Ref<engine::Object> _playerPosition;
    /// The controller whose restarts place the camera.
    engine::Ref<GameController> subscribedTo_;
    /// The running shake: its start (real seconds), length and first amplitude; and the
    /// displacement it added to the camera this frame.
    double _shakeStart = 0;
    float _shakeSeconds = 0;
    float _shakeAmplitude = 0;
    glm::vec3 _shakeApplied{0};
    /// The margin in force, easing between kFrameMargin and kDashMargin.
    float _frameMargin = kFrameMargin;
};

}  // namespace Game
