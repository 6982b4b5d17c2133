#pragma once
// The screen: size in pixels, the safe area, and the frame-rate target.
//
// Pixel coordinates have the origin at the bottom-left corner, x to the right, y up. The
// front end writes the size when the window changes; headless runs set it once (720×1280,
// a portrait phone, unless told otherwise). The frame-rate target lives in Time.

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

    /// Part of the screen not covered by notches or rounded corners; the whole screen by default.
    PixelRect SafeArea() const { return safeAreaSet_ ? safeArea_ : PixelRect{0, 0, float(width_), float(height_)}; }
    void SetSafeArea(PixelRect area) {
        safeArea_ = area;
        safeAreaSet_ = true;
    }
    void ResetSafeArea() { safeAreaSet_ = false; }

    /// Dots per inch, for sizes that should feel the same on every device.
    float Dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }

private:
    int width_ = 720;
    int height_ = 1280;
    PixelRect safeArea_;
    bool safeAreaSet_ = false;
    float dpi_ = 320;
};

}  // namespace engine
