#pragma once
// CheckPoint: a restart marker placed in a level. When the player passes it the player
// controller asks for its restart point (GetCheckPointPos), which lights its two fires and
// plays its sound; the fires burn until the level is built again (the game controller's
// OnGameStart).

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class AudioSource;
class ParticleEffect;
}  // namespace engine
namespace Game {
class GameController;
}

class CheckPoint : public engine::Component {
public:
    static void Describe(engine::FieldTable<CheckPoint>& t);

    /// Puts the fires out and subscribes ResetCheckPoint to the game controller's OnGameStart.
    void Start() override;
    void OnDestroy() override;

    /// Stops both fires.
    void ResetCheckPoint();
    /// Lights both fires, plays the checkpoint sound and returns the world position of the
    /// restart point (world units; this marker's own position when the point is not set).
    glm::vec3 GetCheckPointPos();
    /// The restart point's world position, with nothing lit or played (the marker's own position
    /// when the point is not set).
    glm::vec3 RestartPoint() const;

    /// The restart point (scene).
    engine::Ref<engine::Object> _checkPoint;
    /// The two fires lit when the player passes (scene).
    engine::Ref<engine::ParticleEffect> fire1;
    engine::Ref<engine::ParticleEffect> fire2;
    /// The marker's own audio source, handed to the game audio (scene).
    engine::Ref<engine::AudioSource> _audioSource;

private:
    /// The game controller whose OnGameStart this marker listens to.
    engine::Ref<Game::GameController> subscribedTo_;
};
