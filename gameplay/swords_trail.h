#pragma once
// SwordsTrail: the trail renderers of a character's sword. They are switched on for attacks and
// painted with the two-colour gradient of the selected trail colour.
//
// Each trail's gradient is its head colour (key 0) and tail colour (key 1); setting a colour
// replaces their red, green and blue and keeps each key's alpha, so the fade-out set up on the
// renderer stays.

#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "gameplay/trali_color.h"

namespace engine {
class TrailRenderer;
}

namespace Game {

class SwordsTrail : public engine::Component {
public:
    static void Describe(engine::FieldTable<SwordsTrail>& t);

    /// Applies the stored "TrailIndex" (default 0).
    void Start() override;

    /// The selected trail colour.
    ::TraliColor TrailColor() const { return _trailColor; }
    /// Stores `color` and, for the values Blue to Black, paints every trail with its two
    /// colours; any other value is stored and changes nothing else.
    void SetTrailColor(::TraliColor color);
    /// Sets colour key 0 of every trail to `col1` and key 1 to `col2` (red, green, blue in
    /// [0, 1]; the keys' alpha is kept).
    void SetTrailColor(const glm::vec3& col1, const glm::vec3& col2);
    /// Activates (true) or deactivates the scene object of every trail renderer.
    void EnableTrails(bool isEnable);

    /// The trail renderers, each on an object of its own (scene).
    std::vector<engine::Ref<engine::TrailRenderer>> _trails;

private:
    ::TraliColor _trailColor = ::TraliColor::Blue;
};

}  // namespace Game
