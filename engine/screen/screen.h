#pragma once
// The screen: size in pixels, the safe area, and the frame-rate target.
//
// Pixel coordinates have the origin at the bottom-left corner, x to the right, y up. The
// front end writes the size when the window changes; headless runs set it once (720×1280,
// a portrait phone, unless told otherwise). The frame-rate target lives in Time.

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/object/world.h"

namespace engine {

/// A rectangle in pixels: position of the bottom-left corner and size.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

/// Added to the World as a module: world.AddModule<Screen>(); reached with GetModule<Screen>().
class Screen : public Module {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    glm::vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// Sets the size; the safe area follows unless it was set explicitly.
    void SetSize(int width, int height);

    /// Part of the screen not covered by notches or rounded corners: the rectangle set with
    /// SetSafeArea, else the whole screen less the insets (none by default).
    PixelRect SafeArea() const {
        if (safeAreaSet_) return safeArea_;
        return {0, insetBottom_, float(width_), std::max(0.0f, float(height_) - insetBottom_ - insetTop_)};
    }
    /// Fixes the safe area to `area`, whatever the size becomes.
    void SetSafeArea(PixelRect area) {
        safeArea_ = area;
        safeAreaSet_ = true;
    }
    /// Goes back to the whole screen less the insets.
    void ResetSafeArea() { safeAreaSet_ = false; }
    /// Pixels cut off at the bottom and at the top (a notch, a home bar) by the safe area of
    /// every size; a fixed SetSafeArea takes precedence.
    void SetSafeAreaInsets(float bottom, float top) {
        insetBottom_ = std::max(0.0f, bottom);
        insetTop_ = std::max(0.0f, top);
    }

    /// Dots per inch, for sizes that should feel the same on every device.
    float Dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }

private:
    int width_ = 720;
    int height_ = 1280;
    PixelRect safeArea_;
    bool safeAreaSet_ = false;
    float insetBottom_ = 0;
    float insetTop_ = 0;
    float dpi_ = 320;
};

}  // namespace engine
