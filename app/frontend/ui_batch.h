#pragma once
// Flat quads for the front end's quad shader: the sky, the world's flat things (sprites, line
// and trail ribbons, particles) and the interface (pixels, origin bottom-left).
//
// Each quad is four vertices in the order bottom-left, bottom-right, top-left, top-right (a
// ribbon segment: left then right side at its start, then at its end), drawn as the triangles
// (0, 1, 2) and (2, 1, 3) through one shared index buffer, so any number of quads from one batch
// is one draw call.
//
// The fragment shader picks the shape from the vertex: a plain colour, a glyph of the font
// atlas, or a shape drawn from its local coordinates (−1..1 across the quad): rounded rect,
// circle, arrow, pointing finger, soft dot. Named sprites are drawn that way: the game's assets
// carry no image files.

#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/screen/screen.h"

namespace app {

/// What the fragment shader draws in a quad (the numbers are the shader's).
enum class Shape : int {
    Solid = 0,
    Glyph = 1,
    RoundedRect = 2,
    Circle = 3,
    Arrow = 4,
    Finger = 5,
    SoftDot = 6
};

/// How a sprite name is drawn: the shape, and for arrows the direction in quarter turns
/// clockwise from pointing up.
struct SpriteLook {
    Shape shape = Shape::Solid;
    int quarterTurns = 0;
    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

/// The look of a sprite by words in its name (any case): "arrow" (with "left", "right" or
/// "down" for the direction), "finger"/"hand"/"pointer"/"tap", "circle"/"dot"/"coin"/"ball"/
/// "ring", "button"/"btn"/"frame"/"panel"/"rounded"/"card"; anything else (and "") is a plain
/// rectangle of the colour.
SpriteLook LookForSprite(std::string_view name);

struct QuadVertex {
    glm::vec3 position{0};  ///< pixels (z = 0) for the interface, world units for the world
    glm::vec2 local{0};     ///< −1..1 across the quad for shapes; atlas coordinates for glyphs
    glm::vec4 color{1};
    /// x: the Shape; y: radial fill amount in [0, 1] (−1 for none) or, for glyphs, the edge
    /// threshold of the distance field; z: width over height of the quad (rounded corners).
    glm::vec4 params{0};
};

/// Local coordinates of a whole quad, corner order as above.
constexpr std::array<glm::vec2, 4> kFullQuad{glm::vec2{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

class QuadBatch {
public:
    void Clear() { vertices_.clear(); }
    bool Empty() const { return vertices_.empty(); }
    size_t QuadCount() const { return vertices_.size() / 4; }
    const std::vector<QuadVertex>& Vertices() const { return vertices_; }

    /// Appends one quad and returns its four vertices to fill (valid until the next append).
    QuadVertex* Append();

    /// Appends a quad with the given corners (order above) and local coordinates, one colour.
    void Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& local, glm::vec4 color,
             glm::vec4 params);

    /// Appends an axis-aligned rectangle in pixels. `local` spans only part of the shape when a
    /// fill cuts it; `radialFill` is −1 for none; `aspect` is the width over height of the whole
    /// shape (0: that of `rect`).
    void AddRect(const engine::PixelRect& rect, glm::vec4 color, Shape shape = Shape::Solid,
                 const std::array<glm::vec2, 4>& local = kFullQuad, float radialFill = -1, float aspect = 0);

    /// Appends a rectangle whose colour runs from `bottom` to `top` (the sky).
    void AddVerticalGradient(const engine::PixelRect& rect, glm::vec4 bottom, glm::vec4 top);

private:
    std::vector<QuadVertex> vertices_;
};

/// The local coordinates of a whole quad rotated by `quarterTurns` clockwise, so a shape drawn
/// pointing up points right after one turn.
std::array<glm::vec2, 4> RotatedQuad(int quarterTurns);

}  // namespace app
