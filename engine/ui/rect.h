#pragma once
// Interface layout: canvases and the rectangles of interface elements.
//
// A Canvas is the root of an interface: it covers the whole screen (the Screen module's size)
// and scales its elements with the screen. Every element below it has a UIRect, laid out
// inside the rect of the nearest ancestor that has a UIRect or a Canvas (objects in between
// without either are skipped). Screen rects are pixels with the origin at the bottom-left.
//
// Layout of a UIRect inside its parent rect P (all offsets are canvas units, which are screen
// pixels times the canvas scale factor):
//   the anchors are the points P.min + anchorMin × P.size and P.min + anchorMax × P.size;
//   size = (anchor max − anchor min) + sizeDelta;
//   the pivot lands at lerp(anchor min, anchor max, pivot) + anchoredPosition,
//   and the rect is placed so that its own pivot point (pivot × size from its corner) is there.
// So with both anchors at one point sizeDelta is the size; with anchors at the parent's corners
// sizeDelta is how much bigger than the parent the element is. The object's local scale (x, y)
// then scales that size about the pivot, children included (1 by default).
//
// Drawing order (and so which element is on top for clicks): canvases by sorting order, then
// creation order; within a canvas, depth first, parents under children, earlier siblings under
// later ones. A Canvas below another Canvas is a root of its own, sorted by its own order.

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/world.h"
#include "engine/screen/screen.h"

namespace engine {

enum class CanvasScaleMode {
    /// One canvas unit is scaleFactor screen pixels.
    ConstantPixelSize,
    /// The canvas scales so the reference resolution fits the screen (see matchWidthOrHeight).
    ScaleWithScreenSize,
    /// The reference resolution fits whole inside the screen's safe area: the scale is the
    /// smaller of the safe area's width and height over the reference's, so the canvas reaches
    /// past the reference along the screen's longer side (a tall phone gets a taller canvas of
    /// the reference's width, a landscape window a wider one) and nothing laid out for the
    /// reference is cut off at any shape.
    FitSafeArea,
};

class Canvas : public Component {
public:
    static void Describe(FieldTable<Canvas>& t);

    /// Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    /// The whole screen, in pixels.
    PixelRect ScreenRect() const;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    /// Canvas size in units the layout was designed for (ScaleWithScreenSize).
    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution) { referenceResolution_ = resolution; }
    /// 0 scales with the screen width, 1 with its height, between blends them (geometrically).
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
    /// Scale of the ConstantPixelSize mode.
    void SetConstantScaleFactor(float factor) { scaleFactor_ = factor; }

    /// Keep the world's UiSystem's list of enabled canvases in step.
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 ScreenSize() const;

    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{720.0f, 1280.0f};
    float matchWidthOrHeight_ = 0.5f;
    float scaleFactor_ = 1.0f;
    int sortingOrder_ = 0;
};

class UIRect : public Component {
public:
    static void Describe(FieldTable<UIRect>& t);

    /// The element's rect on the screen, in pixels (origin bottom-left); on a Canvas object,
    /// the canvas's rect.
    PixelRect ScreenRect() const;
    /// Screen pixels per canvas unit of the canvas this element is in (1 with no canvas).
    float Scale() const;

    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    /// Anchors as fractions (0..1) of the parent rect, min at the bottom-left.
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    glm::vec2 Pivot() const { return pivot_; }
    /// Fraction of the element's own size (0..1) that sits at the anchored position.
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    /// Offset of the pivot from the anchors' reference point, in canvas units.
    void SetAnchoredPosition(glm::vec2 position) { anchoredPosition_ = position; }
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    /// Size beyond the span of the anchors, in canvas units.
    void SetSizeDelta(glm::vec2 size) { sizeDelta_ = size; }

    /// Offset of the rect's bottom-left corner from the anchor min point, in canvas units.
    glm::vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    /// Offset of the rect's top-right corner from the anchor max point, in canvas units.
    glm::vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (1.0f - pivot_); }
    /// Moves the bottom-left corner to `offset` from the anchor min point, keeping the top-right
    /// corner and the pivot (sets the size delta and the anchored position).
    void SetOffsetMin(glm::vec2 offset) { SetOffsets(offset, OffsetMax()); }
    /// Moves the top-right corner to `offset` from the anchor max point, keeping the bottom-left
    /// corner and the pivot.
    void SetOffsetMax(glm::vec2 offset) { SetOffsets(OffsetMin(), offset); }

private:
    struct Layout {
        PixelRect rect;
        float scale;
    };
    Layout ComputeLayout() const;
    void SetOffsets(glm::vec2 min, glm::vec2 max) {
        sizeDelta_ = max - min;
        anchoredPosition_ = min + sizeDelta_ * pivot_;
    }

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
