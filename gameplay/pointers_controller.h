#pragma once
// PointersController: the two markers of a drawn line, one at the stroke's start and one at
// its head. Free drawing, the slow-motion zones and the boss duels all move the same pair.
//
// Both markers are sprites, so they face the camera in the level plane; a marker's rotation is
// the turn that takes the left direction (-1, 0, 0) to the stroke's direction, the head marker
// turned a further half turn about the view axis (0, 0, 1) so that it points the way the
// finger moves.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/renderers.h"

class PointersController : public engine::Component {
public:
    /// Set-up fields: _start, _end.
    static void Describe(engine::FieldTable<PointersController>& t);

    /// The single instance, or nullptr when there is none (or it was destroyed).
    static PointersController* Instance();

    /// The first PointersController becomes Instance; a later one deactivates and destroys its
    /// own object.
    void Awake() override;
    /// Turns the head marker a tenth of the way from its rotation towards the stroke's latest
    /// direction, so it swings round smoothly over a few frames.
    void Update() override;

    /// A stroke got its second point: the start marker goes to `start` and the head marker to
    /// `end` (world positions), both turned along the stroke.
    void SetFirstLine(const glm::vec3& start, const glm::vec3& end);
    /// The stroke grew from `preEnd` to `end` (world positions): the head marker jumps to `end`
    /// and from now on turns towards the direction of that last segment.
    void UpdateEnd(const glm::vec3& preEnd, const glm::vec3& end);
    /// Activates or deactivates the markers' object.
    void Show(bool show);

    /// The rotation the head marker is turning towards.
    const glm::quat& DesiredPointerAngle() const { return _desiredPointerAngle; }

    engine::Ref<engine::SpriteRenderer> _start;
    engine::Ref<engine::SpriteRenderer> _end;

private:
    glm::quat _desiredPointerAngle{1, 0, 0, 0};
};
