#pragma once
// How the front end draws a named sprite: a shape or an icon, a style and a colour.
//
// The looks are a table in the asset folder, Data/SpriteLooks.json, so new store and boss art
// is a row in that file:
//
//   {"looks": [
//     {"words": "boss sensei", "icon": "BossSensei", "color": [0.96, 0.78, 0.6]},
//     {"words": "arrow right", "icon": "Arrow", "turns": 1},
//     {"words": "soon", "shape": "rounded", "color": [1.0, 0.82, 0.2], "label": "SOON"},
//     {"words": "button", "shape": "rounded", "style": "button"}, ...]}
//
// A sprite takes the look of the first row whose words (lower case, separated by spaces) all
// appear in its name, in any case; a name no row matches, and "", is a plain rectangle of the
// image's colour. A row's keys:
//   words   required, what the name must contain
//   icon    an Icon by its name in icon_painter.h ("Coin", "BossSamurai", ...), or
//   shape   "solid" (the default), "rounded" or "circle"
//   style   "flat" (the default), "button" (Style::Button) or "panel" (Style::Panel)
//   color   [r, g, b] in 0..1: replaces the image's colour, its alpha kept, in the interface and
//           the world alike
//   turns   quarter turns clockwise from pointing up (arrows)
//   label   bold text drawn over the shape
// A row that cannot be read (an unknown key, icon or style, a colour out of range, no words) is
// reported and keeps its place with the plain look, so a broken row never hands its sprites to
// a looser row further down.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "app/frontend/icon_painter.h"
#include "app/frontend/ui_batch.h"

namespace app {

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
    std::string label;
    friend bool operator==(const SpriteLook&, const SpriteLook&) = default;
};

/// The rows of a sprite-look table (format above), in order.
class SpriteLookTable {
public:
    /// Reads the rows of `document`. Each problem is appended to `errors` as one line naming
    /// the row ("row 3 (\"boss sensei\"): unknown icon \"Sensei\""); a bad row keeps the plain
    /// look, and a document without a "looks" array gives an empty table.
    static SpriteLookTable FromJson(const nlohmann::json& document, std::vector<std::string>& errors);

    /// Reads the table file `file` through the outside-data reader, logging every problem as an
    /// error; a missing or unreadable file gives an empty table, so every sprite is plain.
    static SpriteLookTable Load(const std::filesystem::path& file);

    /// The look of the first row whose words all appear in `name` (any case); the plain look
    /// when none does.
    SpriteLook Find(std::string_view name) const;

    size_t RowCount() const { return rows_.size(); }

private:
    struct Row {
        std::string words;
        SpriteLook look;
    };
    std::vector<Row> rows_;
};

/// The table of the asset folder (Data/SpriteLooks.json under engine::Resources::Root()), read
/// on first use and kept for the run.
const SpriteLookTable& SpriteLooks();

/// The look of a sprite from SpriteLooks().
SpriteLook LookForSprite(std::string_view name);

}  // namespace app
