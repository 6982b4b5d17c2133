#pragma once
// The interface as quads: images (a colour, or a shape drawn for the sprite's name), partial
// fills, and texts, in the interface's drawing order, in pixels.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/frontend/font.h"
#include "app/frontend/ui_batch.h"
#include "engine/ui/ui_system.h"

namespace app {

/// The two faces the front end draws with, sharing one atlas.
struct Fonts {
    GlyphAtlas atlas;
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;

    /// Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory`. A face that cannot be
    /// read is logged as a warning: bold falls back to regular, and without regular no text
    /// is drawn.
    void Load(const std::string& directory);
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
    void AddImage(QuadBatch& batch, const engine::UIImage& image, engine::PixelRect rect);

    TextPainter text_;
    std::unordered_map<std::string, SpriteLook> looks_;
};

}  // namespace app
