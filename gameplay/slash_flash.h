#pragma once
// SlashFlash: the bright streak of one cut, drawn across the enemy where the blade went through.
//
// Spawn makes an object of its own with a line renderer: a wedge, wide at the leading end and
// thin at the other, in a pale blade colour. Over kSeconds of real time it stretches a little
// further along its direction and fades to nothing, then destroys its object. Real time, so it
// shows through the hit-stop that freezes the game at the cut.

#include <glm/glm.hpp>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/renderers.h"

namespace engine {
class World;
}

namespace Game {

class SlashFlash : public engine::Component {
public:
    /// Real seconds the streak lasts.
    static constexpr float kSeconds = 0.22f;
    /// Its length at first and at the end, world units.
    static constexpr float kLength = 2.2f, kEndLength = 2.8f;

    /// A streak through `centre` (world units) along `direction` (in the level plane; any
    /// length but zero, which gives a horizontal streak).
    static SlashFlash& Spawn(engine::World& world, const glm::vec3& centre, glm::vec2 direction);

    /// Stretches and fades the streak by real time; destroys its object at the end.
    void Update() override;

    /// How much of the streak's strength is left, 1 down to 0.
    float Strength() const { return strength_; }

private:
    void Draw(float progress);

    engine::Ref<engine::LineRenderer> line_;
    glm::vec3 centre_{0};
    glm::vec3 along_{1, 0, 0};
    double start_ = 0;
    float strength_ = 1;
};

}  // namespace Game
