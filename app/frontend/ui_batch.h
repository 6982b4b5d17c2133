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
// soft dot, soft shadow), or an icon, a picture in the atlas's icon grid (see GlyphAtlas). Named
// sprites are drawn that way: the game's assets carry no image files.
//
// Icons are drawn here (DrawIcon) and baked into the atlas once. Each texel of an icon holds a
// tone, texel value / 63.75: 0 clear, 1 outline (the colour × 0.3), 2 shade (× 0.7), 3 the
// colour, 4 light (the colour 80% of the way to white). So one picture takes any colour, keeps
// its dark outline on every background, and the shader sharpens the steps between tones at any
// size.
//
// Sprite names and their looks (LookForSprite; any case; the first row whose words all appear
// in the name wins; "colour" replaces the image's colour, its alpha kept, in the interface and
// the world alike):
//
//   words              look
//   storecard raised   card (Style::Panel), colour gold: the raised store card
//   storebuy coins     raised button, colour green: a coin purchase
//   storebuy idle      raised button, colour slate: the buy button of a card not raised
//   storebuy advert    raised button, colour violet: an advert offer
//   dojo clicker       raised button, colour orange: a dojo clicker
//   emoji dead         face with crossed-out eyes and a flat mouth
//   emoji happy        smiling face
//   emoji              worried face (raised inner brows, small frown)
//   coin               gold disc with a rim, a square mark and a glint
//   level completed    disc with a tick, colour green
//   level current      ring around a light centre, colour gold
//   level locked       disc with a small lock, colour grey
//   skull, boss mark   skull
//   boss sensei        old master with a long beard, colour skin
//   boss angry         hooded ninja with angry brows, colour dark grey
//   boss samurai       helmeted samurai with a crest, colour red
//   enemy day          ninja head, colour red (also "enemy" alone)
//   enemy night        ninja head, colour purple
//   enemy winter       ninja head, colour ice blue
//   day, sun           sun with eight rays
//   night, moon        crescent moon with two stars
//   winter, snow       snowflake
//   gear               gear
//   music off          beamed notes struck through, colour grey
//   music              beamed notes
//   sound off          loudspeaker struck through, colour grey
//   sound              loudspeaker with two waves
//   swords             two crossed swords
//   dojo               pagoda roof over a doorway
//   play               play triangle
//   pause              two bars
//   soon               gold pill with "SOON"
//   ad badge           gold pill with "AD"
//   duel arrow red     arrow pointing up, colour red (a duel's asked direction; the sprite's
//                      own rotation turns it)
//   duel arrow green   the same, colour green (answered right)
//   arrow              arrow pointing up ("right", "down", "left": turned that way)
//   finger, hand, pointer, tap   pointing hand
//   circle, dot, ball, ring      plain circle
//   button, btn        raised rounded button (Style::Button)
//   panel, frame, card, box      card with a soft shadow (Style::Panel)
//   bar, rounded       rounded bar
//   anything else      plain rectangle of the colour (also "")

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/screen/screen.h"

namespace app {

class GlyphAtlas;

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

/// The pictures of the atlas's icon cells, by cell number.
enum class Icon : int {
    Coin,
    LevelDone,
    LevelCurrent,
    LevelLocked,
    Skull,
    BossSensei,
    BossNinja,
    BossSamurai,
    Sun,
    Moon,
    Snowflake,
    Enemy,
    Gear,
    Music,
    MusicOff,
    Sound,
    SoundOff,
    Swords,
    Dojo,
    Play,
    Pause,
    Arrow,
    Finger,
    FaceWorried,
    FaceHappy,
    FaceDead,
    Count
};

constexpr Shape IconShape(Icon icon) {
    return static_cast<Shape>(kFirstIconShape + static_cast<int>(icon));
}

/// How the interface dresses an image beyond its shape.
enum class Style {
    Flat,
    /// Raised: a soft shadow, a darker bottom edge, a lighter top; pushed down and darker while
    /// its button is pressed, grey when that is not interactable.
    Button,
    /// A card: a soft drop shadow and a lighter rim.
    Panel,
};

/// How a sprite name is drawn (see the table above). The world's sprites use the shape and the
/// turns only.
struct SpriteLook {
    Shape shape = Shape::Solid;
    /// For arrows the direction, in quarter turns clockwise from pointing up.
    int quarterTurns = 0;
    Style style = Style::Flat;
    /// Replaces the image's colour (its alpha stays).
    std::optional<glm::vec3> color;
    /// Bold text drawn over the shape in its dark tone.
    std::string_view label;
    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

/// The look of a sprite by words in its name (the table above).
SpriteLook LookForSprite(std::string_view name);

/// Draws `icon` as tones (see above) into `out`: size × size values, row 0 at the top. Pictures
/// keep within 95% of the half side, so at the atlas's cell size the outermost two texels stay
/// clear and a cell never bleeds into its neighbours.
void DrawIcon(Icon icon, int size, std::vector<std::uint8_t>& out);

/// Draws every Icon into its cell of `atlas`.
void BakeIcons(GlyphAtlas& atlas);

struct QuadVertex {
    glm::vec3 position{0};  ///< pixels (z = 0) for the interface, world units for the world
    glm::vec2 local{0};     ///< −1..1 across the quad for shapes; atlas coordinates for glyphs
    glm::vec4 color{1};
    /// x: the Shape; y: radial fill amount in [0, 1] (−1 for none) or, for glyphs, the edge
    /// threshold of the distance field; z: width over height of the quad (rounded corners); w:
    /// the shape's size parameter (see Shape).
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
