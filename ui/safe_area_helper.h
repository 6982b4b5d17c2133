#pragma once
// SafeAreaHelper: fits the interface inside the screen's safe area (clear of a notch at the top
// and a home bar at the bottom) once, when it starts.
//
// It sits on a full-screen rect (its own UIRect, `_rt`) whose child `_screenRect` holds what
// must stay clear: the heads-up display and the panels. Backgrounds that should reach the
// screen's edges sit outside `_screenRect` or reach past it.
//
// The fit, with S the screen height in pixels and the Screen's safe area (pixels, origin bottom
// left) running from b up to t (its top edge, truncated towards zero):
//   k = height of `_rt` in interface units / S;
//   `_screenRect` becomes a vertical stretch of its parent: anchors y 0..1 (its x anchors and
//   offsets stay as set up), its bottom k × b above the parent's bottom edge and its top
//   k × (S − t) below the parent's top edge, so its height is k × (S − (b + (S − t))).
// The insets are offsets in interface units from the parent's edges rather than a fixed size:
// the rect has exactly that inset and height when the fit is made and still follows a window
// resized later, when this component is long gone.

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/rect.h"

namespace Game {

class SafeAreaHelper : public engine::Component {
public:
    static void Describe(engine::FieldTable<SafeAreaHelper>& t);

    /// Takes the UIRect of its own object as `_rt`.
    void Awake() override;
    /// RecalculateCheck(), then removes this component from its object (at the end of the frame).
    void Start() override;

    /// Does nothing when the screen's pixel size equals `_lastScreenSize`; otherwise stores it and
    /// calls Recalculate().
    void RecalculateCheck();
    /// Fits `_screenRect` as described above. Logs an error and changes nothing when `_screenRect`
    /// or `_rt` is missing, or the world has no Screen.
    void Recalculate();

    /// Set-up: the rect to fit.
    engine::Ref<engine::UIRect> _screenRect;
    /// This object's own rect, taken when the component is created.
    engine::Ref<engine::UIRect> _rt;
    /// Screen size (pixels) of the last fit; (0, 0) before the first.
    glm::ivec2 _lastScreenSize{0, 0};
};

}  // namespace Game
