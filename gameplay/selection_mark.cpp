#include "gameplay/selection_mark.h"

#include "engine/object/object.h"
#include "engine/object/world.h"

namespace Game {

namespace {

// The halo sits behind the body's middle (z runs away from the camera), a little larger than a
// standing figure, world units.
constexpr glm::vec3 kHaloOffset{0, 0.9f, 0.45f};
constexpr glm::vec3 kHaloSize{1.3f, 2.3f, 1};

engine::Rgba HaloColor(SelectionMark::State state) {
    switch (state) {
        case SelectionMark::State::Target:
            return {0.95f, 0.2f, 0.15f, 0.3f};
        case SelectionMark::State::Selected:
            return {1.0f, 0.85f, 0.2f, 0.75f};
        case SelectionMark::State::Warning:
            return {1.0f, 0.1f, 0.1f, 0.7f};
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
    engine::Transform& t = halo_->transform();
    t.SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 parentScale = glm::max(glm::abs(object().transform().LossyScale()), glm::vec3(1e-4f));
    t.SetLocalScale(kHaloSize / parentScale);
}

void SelectionMark::Show(State state) {
    state_ = state;
    if (!halo_) return;
    halo_->SetColor(HaloColor(state));
    halo_->SetEnabled(state != State::Hidden);
    if (state != State::Hidden) LateUpdate();
}

}  // namespace Game
