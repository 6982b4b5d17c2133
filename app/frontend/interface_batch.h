#pragma once
// The interface as quads: images (a colour, or a shape drawn for the sprite's name, dressed as
// its look says), partial fills, and texts, in the interface's drawing order, in pixels.
//
// Sizes of the dressing are canvas units, so they scale with the interface:
//   rounded rects: corner radius 22 (at most half the shorter side), cards 28;
//   a raised button stands on an edge 8 deep below its rect, in its colour × 0.62, over a
//   shadow blurred 10; while pressed it and everything on it (texts, icons, children) sit 5.6
//   lower, so its edge shows 2.4, and when its button is not interactable it is grey;
//   a card has a shadow blurred 18 and lowered 8, and a rim 3 wide, lighter than its colour;
//   icons are square pictures, stretched to the rect unless the image keeps its aspect (then
//   the largest square centred in the rect).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/frontend/font.h"
#include "app/frontend/sprite_looks.h"
#include "engine/ui/ui_system.h"

namespace app {

/// The two faces the front end draws with, sharing one atlas that also holds the icons.
struct Fonts {
    /// Bakes the icons into the atlas.
    Fonts();

    GlyphAtlas atlas;
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;

    /// Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory` and bakes their digits, the
    /// regular face's letters and the bold capitals and full stop. A face that cannot be read is logged as a
    /// warning: bold falls back to regular, and without regular no text is drawn.
    void Load(const std::string& directory);
    /// Bakes the next of the printable ASCII characters of both faces not baked yet, so that a
    /// text's first frame need not: the letters of both faces first, then the other characters.
    /// False when every one is baked already (nothing is then baked).
    bool BakeAhead();

private:
    size_t bakedAhead_ = 0;  // characters of the order BakeAhead takes them in, looked at so far
};

struct TextStyle {
    float pixelHeight = 32;  ///< line height
    glm::vec4 color{1};
    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter;
    bool bold = false;
    float outlinePixels = 0;  ///< 0 for no outline
    glm::vec4 outlineColor{0, 0, 0, 1};
};

/// Turns texts into glyph quads.
class TextPainter {
public:
    explicit TextPainter(Fonts& fonts) : fonts_(fonts) {}
    /// Appends the glyphs of `text` laid out in `box` (wrapped at its width).
    void Paint(QuadBatch& batch, std::string_view text, const engine::PixelRect& box, const TextStyle& style);

private:
    Fonts& fonts_;
    std::vector<PlacedGlyph> placed_;
};

class InterfacePainter {
public:
    explicit InterfacePainter(Fonts& fonts) : text_(fonts) {}
    TextPainter& Text() { return text_; }
    /// Appends every element of `ui` in its drawing order: on each object its images, then its
    /// texts. Buttons show through the images and texts on them and their children.
    void Build(const engine::UiSystem& ui, QuadBatch& batch);

private:
    /// The button an image belongs to, for the look of a raised one.
    struct ButtonState {
        bool pressed = false;
        bool interactable = true;
    };
    /// `scale`: pixels per canvas unit.
    void AddImage(QuadBatch& batch, const engine::UIImage& image, engine::PixelRect rect, float scale,
                  ButtonState button);
    const SpriteLook& Look(const std::string& sprite);

    TextPainter text_;
    std::unordered_map<std::string, SpriteLook> looks_;
};

}  // namespace app
