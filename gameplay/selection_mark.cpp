#include "gameplay/selection_mark.h"

#include <cmath>

#include "engine/object/object.h"
#include "engine/object/world.h"

namespace Game {

namespace {

// The halo sits behind the body's middle (z runs away from the camera), a little larger than a
// standing figure, world units.
constexpr glm::vec3 kHaloOffset{0, 0.9f, 0.45f};
constexpr glm::vec3 kHaloSize{1.3f, 2.3f, 1};
// A crossed hostage's halo is larger and throbs kWarningBeatsPerSecond times a second between
// two strengths.
constexpr float kWarningSize = 1.3f;
constexpr float kWarningBeatsPerSecond = 2.5f;
constexpr float kWarningAlphaLow = 0.45f, kWarningAlphaHigh = 0.95f;
// At its height a pulse makes the halo this much larger, at this alpha.
constexpr float kPulseGrowth = 0.45f;
constexpr float kPulseAlpha = 0.9f;
constexpr float kPi = 3.14159265f;

engine::Rgba HaloColor(SelectionMark::State state) {
    switch (state) {
        case SelectionMark::State::Target:
            return {0.95f, 0.2f, 0.15f, 0.3f};
        case SelectionMark::State::Selected:
            return {1.0f, 0.85f, 0.2f, 0.75f};
        case SelectionMark::State::Warning:
            return {0.72f, 0.3f, 1.0f, kWarningAlphaHigh};
        case SelectionMark::State::Hidden:
            break;
    }
    return {0, 0, 0, 0};
}

}  // namespace

SelectionMark& SelectionMark::Of(engine::Object& body) {
    if (SelectionMark* mark = body.GetComponent<SelectionMark>()) return *mark;
    return body.AddComponent<SelectionMark>();
}

void SelectionMark::Awake() {
    engine::Object& halo = world().CreateObject("SelectionHalo", &object());
    halo.SetLayer(engine::kIgnoreRaycastLayer);
    halo.transform().SetLocalPosition(kHaloOffset);
    auto& sprite = halo.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite("circle");
    halo_ = &sprite;
    // A mark added to an inactive body wakes when the body does, with the state given meanwhile.
    Show(state_);
}

void SelectionMark::LateUpdate() {
    if (state_ == State::Hidden || !halo_) return;
    const double now = world().time().RealTime();
    float growth = 1;
    engine::Rgba color = HaloColor(state_);
    if (state_ == State::Warning) {
        growth = kWarningSize;
        const float beat = 0.5f + 0.5f * std::sin(2 * kPi * kWarningBeatsPerSecond * static_cast<float>(now));
        color.a = kWarningAlphaLow + (kWarningAlphaHigh - kWarningAlphaLow) * beat;
    } else if (pulseStart_) {
        const float t = static_cast<float>(now - *pulseStart_) / kPulseSeconds;
        if (t >= 1) {
            pulseStart_.reset();
        } else {
            const float swell = std::sin(kPi * t);
            growth = 1 + kPulseGrowth * swell;
            color.a += (kPulseAlpha - color.a) * swell;
        }
    }
    halo_->SetColor(color);
    engine::Transform& t = halo_->transform();
    t.SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 parentScale = glm::max(glm::abs(object().transform().LossyScale()), glm::vec3(1e-4f));
    t.SetLocalScale(glm::vec3(kHaloSize.x * growth, kHaloSize.y * growth, kHaloSize.z) / parentScale);
}

void SelectionMark::Show(State state) {
    state_ = state;
    pulseStart_.reset();
    if (!halo_) return;
    halo_->SetColor(HaloColor(state));
    halo_->SetEnabled(state != State::Hidden);
    if (state != State::Hidden) LateUpdate();
}

void SelectionMark::Pulse() {
    if (state_ != State::Target || !halo_) return;
    pulseStart_ = world().time().RealTime();
}

}  // namespace Game
