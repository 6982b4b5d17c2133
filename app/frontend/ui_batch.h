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
// atlas, a shape drawn from its local coordinates (−1..1 across the quad: rounded rect, circle,
// soft dot, soft shadow), or an icon, a picture in the atlas's icon grid (see GlyphAtlas and
// icon_painter.h). Named sprites are drawn that way (sprite_looks.h): the game's assets carry
// no image files.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/screen/screen.h"

namespace app {

/// What the fragment shader draws in a quad (the numbers are the shader's). From
/// kFirstIconShape on, the number is that of an icon (IconShape).
enum class Shape : int {
    Solid = 0,
    Glyph = 1,
    /// QuadVertex::params.w: the corner radius as a fraction of the shorter half side.
    RoundedRect = 2,
    Circle = 3,
    /// A dot fading out from 35% of its radius to its edge (particles).
    SoftDot = 4,
    /// A rounded rect blurred over params.w (a fraction of the shorter half side) on both sides of
    /// an edge that lies that far inside the quad: drop shadows.
    Shadow = 5,
};
constexpr int kFirstIconShape = 16;

struct QuadVertex {
    glm::vec3 position{0};  ///< pixels (z = 0) for the interface, world units for the world
    glm::vec2 local{0};     ///< −1..1 across the quad for shapes; atlas coordinates for glyphs
    glm::vec4 color{1};
    /// x: the Shape; y: radial fill amount in [0, 1] (−1 for none) or, for glyphs, the edge
    /// threshold of the distance field; z: width over height of the quad (rounded corners); w:
    /// the shape's size parameter (see Shape).
    glm::vec4 params{0};
    friend bool operator==(const QuadVertex&, const QuadVertex&) = default;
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

    /// Corner radius of rounded rects drawn without one: 40% of the shorter half side.
    static constexpr float kDefaultCorner = 0.4f;

    /// Appends an axis-aligned rectangle in pixels. `local` spans only part of the shape when a
    /// fill cuts it; `radialFill` is −1 for none; `aspect` is the width over height of the whole
    /// shape (0: that of `rect`); `size` is the shape's size parameter (see Shape).
    void AddRect(const engine::PixelRect& rect, glm::vec4 color, Shape shape = Shape::Solid,
                 const std::array<glm::vec2, 4>& local = kFullQuad, float radialFill = -1, float aspect = 0,
                 float size = kDefaultCorner);

    /// Appends a rectangle whose colour runs from `bottom` to `top` (the sky).
    void AddVerticalGradient(const engine::PixelRect& rect, glm::vec4 bottom, glm::vec4 top);

private:
    std::vector<QuadVertex> vertices_;
};

/// The local coordinates of a whole quad rotated by `quarterTurns` clockwise, so a shape drawn
/// pointing up points right after one turn.
std::array<glm::vec2, 4> RotatedQuad(int quarterTurns);

}  // namespace app
