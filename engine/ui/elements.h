#pragma once
// Interface elements: text, images and buttons. Each sits on an object with a UIRect (see
// rect.h) that gives its place on the screen; the front end draws them in the canvas drawing
// order. Colours are RGBA in 0..1; sizes are canvas units (see Canvas::ScaleFactor).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/action.h"
#include "engine/assets/fields_fwd.h"
#include "engine/event/event.h"
#include "engine/object/world.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class UIText : public Component {
public:
    static void Describe(FieldTable<UIText>& t);

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Height of a line, in canvas units.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    /// Drawn in the bold face; off by default.
    bool Bold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }

    /// An outline drawn around the glyphs; off by default.
    bool HasOutline() const { return outline_; }
    void SetOutline(bool on) { outline_ = on; }
    glm::vec4 OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(glm::vec4 color) { outlineColor_ = color; }
    /// Thickness of the outline, in canvas units.
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float width) { outlineWidth_ = width; }

private:
    std::string text_;
    float fontSize_ = 32;
    glm::vec4 color_{1.0f};
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool bold_ = false;
    bool outline_ = false;
    glm::vec4 outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth_ = 2;
};

/// How much of an image a partial fill shows: none (always whole), from the left edge, from the
/// bottom edge, or clockwise around the centre from the top.
enum class FillMethod { None, Horizontal, Vertical, Radial };

class UIImage : public Component {
public:
    static void Describe(FieldTable<UIImage>& t);

    /// Name of the sprite to draw; empty draws a plain rectangle of the colour.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    /// Colour multiplier a button's transition sets (white when none); not saved.
    glm::vec4 Tint() const { return tint_; }
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    /// The colour to draw with: Color() times Tint().
    glm::vec4 DrawColor() const { return color_ * tint_; }

    FillMethod Fill() const { return fillMethod_; }
    void SetFill(FillMethod method) { fillMethod_ = method; }
    /// Part of the image shown by the fill, 0..1 (clamped).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = glm::clamp(amount, 0.0f, 1.0f); }

    /// Whether the image catches presses: an image on top hides what is under it from clicks.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    /// Draw the sprite at its own aspect ratio, fitted inside the rect.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

private:
    std::string sprite_;
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1;
    bool raycastTarget_ = true;
    bool preserveAspect_ = false;
};

/// What a button shows for its state: nothing, or a colour tint on its target image.
enum class ButtonTransition { None, ColorTint };

/// A clickable element. A click is a press and a release over the same button (see UiSystem);
/// it runs the button's actions from data, then its OnClick handlers.
class UIButton : public Component {
public:
    static void Describe(FieldTable<UIButton>& t);

    /// A button that is not interactable takes no clicks and still hides what is under it.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Interactable, enabled and on an active object.
    bool CanClick() const { return interactable_ && IsActiveAndEnabled(); }

    /// Actions from data, run in order on each click.
    const std::vector<ActionCall>& Actions() const { return actions_; }
    void AddAction(ActionCall action) { actions_.push_back(std::move(action)); }

    /// Raised on each click, after the actions; for components that subscribe in code.
    Event<> OnClick;

    /// Runs a click now when CanClick(): every action, each inside World::Guard (an exception
    /// is logged and the next action still runs), then OnClick inside one more Guard (a
    /// throwing handler is logged and ends the raise). Stops early if an action destroys the
    /// button. Returns whether the click ran.
    bool Click();

    /// A press that began on this button is held.
    bool IsPressed() const { return pressed_; }
    /// The tint of the current state: disabled, pressed or normal colour.
    glm::vec4 StateColor() const;
    void SetTransition(ButtonTransition transition) { transition_ = transition; }
    void SetStateColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled);
    /// Image the transition tints, the button's face; the UIImage on this object when unset.
    void SetTargetGraphic(UIImage* image) { targetGraphic_ = image; }
    /// The face: the target graphic when set, else the UIImage on this object (or nullptr).
    UIImage* TargetGraphic() const;

    /// Applies the transition's tint to the target image (after the frame's Updates, so state
    /// changes made by game code show in the same frame).
    void LateUpdate() override;

private:
    friend class UiSystem;

    bool interactable_ = true;
    ButtonTransition transition_ = ButtonTransition::ColorTint;
    glm::vec4 normalColor_{1.0f};
    glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<UIImage> targetGraphic_;
    std::vector<ActionCall> actions_;
    bool pressed_ = false;
};

}  // namespace engine
