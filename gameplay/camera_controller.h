#pragma once
// CameraController: keeps the main camera at an offset from the player, easing towards it.
//
// When the component is created the offset becomes the camera's scene placement relative to
// the player plus (offsetX, offsetY, 0), and the camera jumps there. After every frame's
// updates (LateUpdate) the camera moves `_moveSpeed` of the remaining way to player + offset:
// the factor applies per frame, so at a lower frame rate the camera lags further behind.

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace Game {

class CameraController : public engine::Component {
public:
    static void Describe(engine::FieldTable<CameraController>& t);

    /// Takes the game controller's player, sets the offset and places the camera.
    void Awake() override;
    /// Places the camera at player + offset again (the player may have been moved since).
    void Start() override;
    /// Eases the camera towards player + offset.
    void LateUpdate() override;

    /// Adds the two values (world units) to the offset's x and y, for good.
    void ChangeOffset(float offsetX, float offsetY);

    /// Camera position relative to the player, world units. The boss duels also shift its x.
    glm::vec3 _offset{0};
    /// Fraction of the remaining distance covered each frame, in [0, 1].
    float _moveSpeed = 0.1f;
    /// Added to the scene's camera-to-player offset when the component is created (world units).
    float offsetX = 4;
    float offsetY = 7;

private:
    /// Player + offset; false when there is no player (Awake logged it).
    bool Target(glm::vec3& target) const;

    /// The player followed (the game controller's player object).
    engine::Ref<engine::Object> _playerPosition;
};

}  // namespace Game
