/*
 * Names the saved fields of texts, images and buttons, and gives buttons their click and tint
 * behaviour. A click runs the actions from data in order, then raises OnClick. Tinting is
 * separate: each LateUpdate derives a colour from interactable_ and pressed_ and writes it to the
 * target image.
 */
#include "engine/ui/elements.h"

#include "engine/assets/fields.h"

namespace engine {

void UIText::Describe(FieldTable<UIText>& t) {
    t.Field("text", &UIText::text_)
        .Field("fontSize", &UIText::fontSize_)
        .Field("color", &UIText::color_)
        .Field("alignment", &UIText::alignment_)
        .Field("bold", &UIText::bold_)
        .Field("outline", &UIText::outline_)
        .Field("outlineColor", &UIText::outlineColor_)
        .Field("outlineWidth", &UIText::outlineWidth_);
}

void UIImage::Describe(FieldTable<UIImage>& t) {
    t.Field("sprite", &UIImage::sprite_)
        .Field("color", &UIImage::color_)
        .Field("fillMethod", &UIImage::fillMethod_)
        .Field("fillAmount", &UIImage::fillAmount_)
        .Field("raycastTarget", &UIImage::raycastTarget_)
        .Field("preserveAspect", &UIImage::preserveAspect_);
}

void UIButton::Describe(FieldTable<UIButton>& t) {
    t.Field("interactable", &UIButton::interactable_)
        .Field("transition", &UIButton::transition_)
        .Field("normalColor", &UIButton::normalColor_)
        .Field("pressedColor", &UIButton::pressedColor_)
        .Field("disabledColor", &UIButton::disabledColor_)
        .Field("targetGraphic", &UIButton::targetGraphic_)
        .Field("onClick", &UIButton::actions_);
}

bool UIButton::Click() {
    if (!CanClick()) return false;
    // A copy, so actions that add actions or rebuild the button do not disturb this click.
    const std::vector<ActionCall> actions = actions_;
    for (const ActionCall& action : actions) {
        // An earlier action may have destroyed the button. The remaining actions and OnClick are
        // then skipped, but the click did run, so the result is still true.
        if (IsDestroyed()) return true;
        Invoke(action);
    }
    if (!IsDestroyed()) world().Guard(&object(), "OnClick", [this] { OnClick.Raise(); });
    return true;
}

glm::vec4 UIButton::StateColor() const {
    // Disabled wins over pressed: a button made non-interactable while held shows disabledColor_
    // although pressed_ is still true.
    if (!interactable_) return disabledColor_;
    return pressed_ ? pressedColor_ : normalColor_;
}

void UIButton::SetStateColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled) {
    normalColor_ = normal;
    pressedColor_ = pressed;
    disabledColor_ = disabled;
}

UIImage* UIButton::TargetGraphic() const {
    return targetGraphic_ ? targetGraphic_.Get() : object().GetComponent<UIImage>();
}

void UIButton::LateUpdate() {
    if (transition_ != ButtonTransition::ColorTint) return;
    // The tint multiplies the image's own colour, so an image alpha of 0.5 under a disabled alpha
    // of 0.5 draws at 0.25.
    if (UIImage* image = TargetGraphic()) image->SetTint(StateColor());
}

}  // namespace engine
