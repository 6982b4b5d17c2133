/*
 * Turns anchors, offsets and canvas settings into pixel rects. A canvas takes its size and scale
 * from the Screen module; a UIRect climbs to its nearest ancestor with a rect or canvas, computes
 * that layout first and places itself inside it. Nothing is cached, so each query repeats the
 * climb and reflects the current screen size and fields. Canvases also enter and leave the
 * UiSystem's list as they are enabled and disabled.
 */
#include "engine/ui/rect.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::OnEnable() {
    // Without a UiSystem yet this does nothing; its constructor lists the canvases that are
    // already enabled, so either order of creation works.
    if (UiSystem* ui = world().GetModule<UiSystem>()) ui->ListCanvas(*this, true);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = world().GetModule<UiSystem>()) ui->ListCanvas(*this, false);
}

void Canvas::Describe(FieldTable<Canvas>& t) {
    t.Field("scaleMode", &Canvas::scaleMode_)
        .Field("referenceResolution", &Canvas::referenceResolution_)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("sortingOrder", &Canvas::sortingOrder_);
}

namespace {

glm::vec2 ScreenSizeFor(const Component& element) {
    if (const Screen* screen = element.world().GetModule<Screen>()) return screen->Size();
    // Static, so the warning appears once per process, not once per element, world or frame.
    static bool warned = false;
    if (!warned) {
        warned = true;
        LogWarning(
            "interface element \"{}\": the world has no Screen module; laying out for a default screen",
            element.ObjectName());
    }
    return Screen().Size();
}

glm::vec2 SafeAreaSizeFor(const Component& element) {
    const Screen* screen = element.world().GetModule<Screen>();
    const PixelRect safe = screen ? screen->SafeArea() : Screen().SafeArea();
    return {safe.width, safe.height};
}

PixelRect WholeScreen(const Component& element) {
    const glm::vec2 size = ScreenSizeFor(element);
    return {0, 0, size.x, size.y};
}

}  // namespace

glm::vec2 Canvas::ScreenSize() const {
    return ScreenSizeFor(*this);
}

PixelRect Canvas::ScreenRect() const {
    return WholeScreen(*this);
}

float Canvas::ScaleFactor() const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_;
    const glm::vec2 screen = ScreenSize();
    // Guards the divisions and logarithms below, which need positive sizes; a zero reference or
    // screen side gives scale 1 instead of infinity or NaN.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    if (scaleMode_ == CanvasScaleMode::FitSafeArea) {
        const glm::vec2 safe = SafeAreaSizeFor(*this);
        if (safe.x <= 0 || safe.y <= 0) return 1;
        // The smaller ratio makes both sides fit: a 1080x2100 safe area over a 720x1280 reference
        // gives min(1.5, 1.64) = 1.5.
        return std::min(safe.x / referenceResolution_.x, safe.y / referenceResolution_.y);
    }
    // Blending the two ratios in log space keeps the scale symmetric: a screen twice as wide
    // and half as high as the reference gives 1 at match 0.5.
    const float byWidth = std::log2(screen.x / referenceResolution_.x);
    const float byHeight = std::log2(screen.y / referenceResolution_.y);
    const float match = glm::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    // A 1440x1280 screen with a 720x1280 reference has logs 1 and 0; match 0.5 gives 2^0.5, about
    // 1.41, while match 0 gives 2 and match 1 gives 1.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void UIRect::Describe(FieldTable<UIRect>& t) {
    t.Field("anchorMin", &UIRect::anchorMin_)
        .Field("anchorMax", &UIRect::anchorMax_)
        .Field("pivot", &UIRect::pivot_)
        .Field("anchoredPosition", &UIRect::anchoredPosition_)
        .Field("sizeDelta", &UIRect::sizeDelta_);
}

UIRect::Layout UIRect::ComputeLayout() const {
    // Ends the recursion: on a canvas object the UIRect's own anchors, offsets and local scale
    // play no part.
    if (const Canvas* canvas = object().GetComponent<Canvas>())
        return {canvas->ScreenRect(), canvas->ScaleFactor()};

    // Kept when no ancestor has a canvas or a rect: the element is laid out on the whole screen at
    // one pixel per unit.
    Layout parent{WholeScreen(*this), 1.0f};
    for (const Object* o = object().Parent(); o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            parent = {canvas->ScreenRect(), canvas->ScaleFactor()};
            break;
        }
        if (const UIRect* rect = o->GetComponent<UIRect>()) {
            parent = rect->ComputeLayout();
            break;
        }
    }

    const glm::vec2 parentMin{parent.rect.x, parent.rect.y};
    const glm::vec2 parentSize{parent.rect.width, parent.rect.height};
    const glm::vec2 anchorMin = parentMin + anchorMin_ * parentSize;
    const glm::vec2 anchorMax = parentMin + anchorMax_ * parentSize;
    // The object's own scale grows or shrinks the rect about its pivot (pulsing buttons).
    const glm::vec2 ownScale{transform().LocalScale().x, transform().LocalScale().y};
    // The anchor span is already in pixels, so only sizeDelta_ is multiplied by the canvas scale.
    // With both anchors at the centre of a 1440x2560 parent at scale 2, a sizeDelta of 100x100
    // gives 200x200 pixels.
    const glm::vec2 size = (anchorMax - anchorMin + sizeDelta_ * parent.scale) * ownScale;
    const glm::vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * pivot_ + anchoredPosition_ * parent.scale;
    // Uses the size after the object's own scale, which is what holds the pivot still. Continuing
    // the example with a centred pivot and no offset, the pivot is at (720, 1280) and the corner
    // at (620, 1180).
    const glm::vec2 corner = pivotAt - size * pivot_;
    return {{corner.x, corner.y, size.x, size.y}, parent.scale};
}

PixelRect UIRect::ScreenRect() const {
    return ComputeLayout().rect;
}

float UIRect::Scale() const {
    return ComputeLayout().scale;
}

}  // namespace engine
