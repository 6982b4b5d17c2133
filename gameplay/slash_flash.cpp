/*
 * Draws a two-point line that lengthens and fades by real time. Spawn builds the object, stores
 * centre, unit direction and start time, and draws the first state; Update then turns elapsed time
 * into progress, passes it to Draw, and destroys the object once progress reaches 1.
 */
#include "gameplay/slash_flash.h"

#include <algorithm>

#include "engine/object/object.h"
#include "engine/object/world.h"

namespace Game {

namespace {

// The blade's light: a pale blue glow around a white core, drawn just before the figures.
constexpr engine::Rgba kLeadColor{0.8f, 0.96f, 1.0f, 1.0f};
constexpr engine::Rgba kTailColor{0.55f, 0.85f, 1.0f, 0.6f};
constexpr float kLeadWidth = 0.34f, kTailWidth = 0.03f;
constexpr float kTowardCamera = -0.6f;

}  // namespace

SlashFlash& SlashFlash::Spawn(engine::World& world, const glm::vec3& centre, glm::vec2 direction) {
    engine::Object& object = world.CreateObject("SlashFlash");
    object.SetLayer(engine::kIgnoreRaycastLayer);
    auto& line = object.AddComponent<engine::LineRenderer>();
    line.SetUseWorldSpace(true);
    line.SetPositionCount(2);
    auto& flash = object.AddComponent<SlashFlash>();
    flash.line_ = &line;
    flash.centre_ = centre + glm::vec3(0, 0, kTowardCamera);
    const float length = glm::length(direction);
    // Dividing by the length keeps the streak's size independent of the vector given; a near-zero
    // one would divide by almost nothing, so the x axis stands in.
    flash.along_ = length > 1e-6f ? glm::vec3(direction / length, 0) : glm::vec3(1, 0, 0);
    flash.start_ = world.time().RealTime();
    flash.Draw(0);
    return flash;
}

void SlashFlash::Update() {
    const float progress = static_cast<float>(world().time().RealTime() - start_) / kSeconds;
    if (progress >= 1) {
        strength_ = 0;
        if (line_) line_->SetEnabled(false);
        world().Destroy(object());
        return;
    }
    Draw(progress);
}

void SlashFlash::Draw(float progress) {
    strength_ = 1 - std::clamp(progress, 0.0f, 1.0f);
    if (!line_) return;
    // At progress 0.5 the length is 2.2 + 0.6 * 0.5 = 2.5, so each end lies 1.25 from the centre.
    const float half = (kLength + (kEndLength - kLength) * progress) / 2;
    line_->SetPosition(0, centre_ + along_ * half);
    line_->SetPosition(1, centre_ - along_ * half);
    line_->SetWidth(kLeadWidth * (0.4f + 0.6f * strength_), kTailWidth);
    line_->SetColors({kLeadColor.r, kLeadColor.g, kLeadColor.b, kLeadColor.a * strength_},
                     {kTailColor.r, kTailColor.g, kTailColor.b, kTailColor.a * strength_});
}

}  // namespace Game
