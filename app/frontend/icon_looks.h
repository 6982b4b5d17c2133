#pragma once
// The pictures of the icons as data: each Icon (icon_painter.h) is a list of layers of shapes in
// a table in the asset folder, Data/IconLooks.json, so tuning an icon or adding one made of the
// shapes below is an edit of that file:
//
//   {"shapes": {"disc": {"circle": [0, 0, 0.84]}, ...},
//    "parts":  {"face": [{"sticker": "base", "shape": "disc"}, {"glint": [0, 0, 0.68]}], ...},
//    "icons":  {"Coin": [{"sticker": "shade", "shape": "disc"},
//                        {"fill": "shade", "shape": {"box": [0, 0, 0.22, 0.22, 0.05], "ring": 0.05}},
//                        {"glint": [0, 0, 0.76]}], ...}}
//
// The cell spans −1..1 on both axes, y up. Layers are painted in order:
//   {"sticker": TONE, "shape": S}   the shape in TONE inside a dark outline
//   {"fill": TONE, "shape": S}      the shape in TONE alone
//   {"glint": [cx, cy, r]}          a light arc at the upper left of a round part
//   {"part": NAME}                  the layers of a part in "parts"
// TONE is "outline", "shade", "base" or "light" (icon_painter.h). A shape S is the name of one
// in "shapes" or an object with exactly one of
//   "circle": [cx, cy, r]                 "box": [cx, cy, half width, half height, corner]
//   "capsule": [ax, ay, bx, by, r]        "ellipse": [cx, cy, half width, half height]
//   "polygon": [[x, y], ...] (in order)   "half": [nx, ny, c], where nx·x + ny·y < c
//   "streak": [dx, dy, half length, half width, offset]: a blade's streak along (dx, dy),
//             widest in the middle and tapering to points
//   "union": [S, ...]   "intersect": [S, ...]   "cut": [S, T] (S without T)
//   "repeat": n with "turn": degrees and "of": S (S turned n times by the angle, all together)
// and, optionally, what is done to the point before (in this order) and to the distance after:
//   "move": [x, y] (the shape moved by it), "turn": degrees (turned anticlockwise),
//   "mirror": true (the right half mirrored to the left), "flip": true (mirrored left to right),
//   "scale": s; then "ring": w (an outline of half width w), "grow": g (g wider all round),
//   "within": [cx, cy, from, to] (only the part seen from (cx, cy) between the two directions,
//   degrees anticlockwise from +x).
// An icon that is missing or cannot be read is reported naming the file and the icon, and is
// painted as a plain disc. A name in "icons" that is no Icon enumerator is one more icon, in the
// atlas's next free cell (IconNamed finds it), so a new picture needs no code while cells last.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "app/frontend/icon_painter.h"

namespace app {

/// A shape of an icon (see above) as a signed distance: negative inside, in cell units.
struct IconForm {
    enum class Kind { Circle, Box, Capsule, Ellipse, Polygon, Half, Streak, Union, Intersect, Cut, Repeat };
    Kind kind = Kind::Circle;
    std::vector<float> numbers;      ///< the primitive's numbers, in the order above
    std::vector<glm::vec2> corners;  ///< a polygon's
    std::vector<IconForm> children;  ///< union, intersect, cut, repeat
    int repeat = 0;
    float repeatTurn = 0;
    glm::vec2 move{0};
    float turn = 0;
    bool mirror = false;
    bool flip = false;
    float scale = 1;
    float ring = 0;
    float grow = 0;
    std::optional<glm::vec4> within;

    float Distance(glm::vec2 p) const;
};

/// One layer of an icon's picture, parts already spread out.
struct IconLayer {
    enum class Kind { Sticker, Fill, Glint };
    Kind kind = Kind::Sticker;
    float tone = 3;            ///< for a sticker or fill (icon_painter.h's tones)
    IconForm form;             ///< for a sticker or fill
    glm::vec3 glint{0, 0, 1};  ///< for a glint: its centre and radius
};

/// The pictures of every Icon (format above).
class IconLookTable {
public:
    /// Reads `document`; each problem is appended to `errors` as one line naming the icon
    /// ("icon Coin: layer 2: unknown tone \"gold\""), and that icon is the plain disc.
    static IconLookTable FromJson(const nlohmann::json& document, std::vector<std::string>& errors);

    /// Reads the table file `file` through the outside-data reader, logging every problem as an
    /// error naming the file; a missing or unreadable file paints every icon as the plain disc.
    static IconLookTable Load(const std::filesystem::path& file);

    /// The layers of `icon`'s picture (an enumerator or a further icon's cell number).
    const std::vector<IconLayer>& Layers(Icon icon) const;

    /// The further icon named `name` (not an enumerator); nullopt for none.
    std::optional<Icon> Further(std::string_view name) const;

    /// How many atlas cells the pictures take: every enumerator's, then the further icons'.
    int CellCount() const { return static_cast<int>(icons_.size()); }

    /// The picture of an icon that could not be read: a plain disc in an outline.
    static std::vector<IconLayer> PlainDisc();

private:
    IconLookTable();
    std::vector<std::vector<IconLayer>> icons_;
    /// The further icons' names, from cell Icon::Count on.
    std::vector<std::string> further_;
};

/// The table of the asset folder (Data/IconLooks.json under engine::Resources::Root()), read on
/// first use and kept for the run.
const IconLookTable& IconLooks();

}  // namespace app
