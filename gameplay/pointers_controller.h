#pragma once
// PointersController: the two markers of a drawn line, one at the stroke's start and one at
// its head. Free drawing, the slow-motion zones and the boss duels all move the same pair.
//
// Both markers are sprites, so they face the camera in the level plane; a marker's rotation is
// the turn that takes the left direction (-1, 0, 0) to the stroke's direction, the head marker
// turned a further half turn about the view axis (0, 0, 1) so that it points the way the
// finger moves.
//
// A duel's line repeats its newest point (each frame replaces the last point with the pointer's
// and appends it again), so the two points handed over are often the same place. Such a pair
// says nothing of the direction: the head then turns along the way from the head's previous
// place to the new one, and the first direction a stroke gets is taken at once rather than
// swung to, so the arrowhead points along the stroke from the start.
//
// The markers belong to the stroke being drawn: they show at full strength from a stroke's
// second point, fade out over kFadeSeconds of real time once the finger lifts, and vanish at
// every OnGameRestart (a restart or a new level). Before the first stroke they are not shown.

#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/mouse_data.h"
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

    /// Real seconds the markers take to fade out after the finger lifts.
    static constexpr float kFadeSeconds = 0.5f;

    /// The first PointersController becomes Instance; a later one deactivates and destroys its
    /// own object.
    void Awake() override;
    /// Subscribes to the game controller's OnGameRestart and the input controller's released
    /// event; the markers start hidden.
    void Start() override;
    /// Unsubscribes what Start subscribed.
    void OnDestroy() override;
    /// Turns the head marker a tenth of the way from its rotation towards the stroke's latest
    /// direction, so it swings round smoothly over a few frames; fades the markers after a
    /// release.
    void Update() override;

    /// A stroke got its second point: the start marker goes to `start` and the head marker to
    /// `end` (world positions), both turned along the stroke; the markers show.
    void SetFirstLine(const glm::vec3& start, const glm::vec3& end);
    /// The stroke grew from `preEnd` to `end` (world positions): the head marker jumps to `end`
    /// and from now on turns towards the direction of that last segment (or, when the two
    /// points coincide, of the way from the head's previous place to `end`).
    void UpdateEnd(const glm::vec3& preEnd, const glm::vec3& end);
    /// Activates or deactivates the markers' object.
    void Show(bool show);

    /// The rotation the head marker is turning towards.
    const glm::quat& DesiredPointerAngle() const { return _desiredPointerAngle; }
    /// How strongly the markers show: 1 while a stroke is drawn, falling to 0 after a release,
    /// 0 before the first stroke and after a restart.
    float Visibility() const { return visibility_; }

    engine::Ref<engine::SpriteRenderer> _start;
    engine::Ref<engine::SpriteRenderer> _end;

private:
    void OnMouseReleasedHander(AppCore::MouseData data);
    void OnGameRestartedHandler();
    // Every sprite of the markers (their halos too) at `visibility` of its own alpha.
    void ApplyVisibility(float visibility);
    // The head's new aim; taken at once when the stroke had none yet.
    void AimHead(const glm::quat& aim);

    glm::quat _desiredPointerAngle{1, 0, 0, 0};
    // The head's last place, and whether the stroke under way has given it a direction yet.
    std::optional<glm::vec3> headAt_;
    bool headAimed_ = false;
    // The markers' sprites with their own colours; the fade scales those alphas.
    std::vector<std::pair<engine::Ref<engine::SpriteRenderer>, engine::Rgba>> sprites_;
    float visibility_ = 0;
    // Real time the fade began; empty while not fading.
    std::optional<double> fadeStart_;
};
