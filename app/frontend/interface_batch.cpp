#include "app/frontend/interface_batch.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/object/object.h"

namespace app {

void Fonts::Load(const std::string& directory) {
    std::string error;
    regular = Font::Load(directory + "/DejaVuSans.ttf", error);
    if (!regular) engine::LogWarning("{}: texts are not drawn", error);
    bold = Font::Load(directory + "/DejaVuSans-Bold.ttf", error);
    if (!bold && regular) engine::LogWarning("{}: bold texts use the regular face", error);
}

void TextPainter::Paint(QuadBatch& batch, std::string_view text, const engine::PixelRect& box,
                        const TextStyle& style) {
    Font* font = style.bold && fonts_.bold ? fonts_.bold.get() : fonts_.regular.get();
    if (!font || text.empty() || style.pixelHeight <= 0 || style.color.a <= 0) return;
    LayOutText(*font, text, style.pixelHeight, box, style.alignment, true, placed_);
    const float scale = style.pixelHeight / Font::kBakeHeight;
    const float edge = Font::kOnEdge / 255.0f;
    // The outline is the glyph again, under the fill, with its edge pushed outwards; the
    // distance field only reaches kPadding baked pixels out.
    const float outlineBaked =
        std::min(style.outlinePixels / scale, static_cast<float>(Font::kPadding) - 0.5f);
    const int passes = style.outlinePixels > 0 && style.outlineColor.a > 0 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool outline = passes == 2 && pass == 0;
        const glm::vec4 color = outline ? style.outlineColor : style.color;
        const float threshold = outline ? edge - outlineBaked * Font::kPerPixel / 255.0f : edge;
        for (const PlacedGlyph& g : placed_) {
            const Glyph* glyph = font->Bake(g.codepoint, fonts_.atlas);
            if (!glyph || !glyph->visible) continue;
            const glm::vec2 p0 = g.pen + glyph->offset * scale;
            const glm::vec2 p1 = p0 + glyph->size * scale;
            batch.Add({glm::vec3{p0.x, p0.y, 0}, {p1.x, p0.y, 0}, {p0.x, p1.y, 0}, {p1.x, p1.y, 0}},
                      {glm::vec2{glyph->uvMin.x, glyph->uvMax.y},
                       glyph->uvMax,
                       glyph->uvMin,
                       {glyph->uvMax.x, glyph->uvMin.y}},
                      color, {static_cast<float>(Shape::Glyph), threshold, 1, 0});
        }
    }
}

void InterfacePainter::Build(const engine::UiSystem& ui, QuadBatch& batch) {
    for (const engine::Object* o : ui.ElementsInDrawOrder()) {
        const engine::UIRect* rect = o->GetComponent<engine::UIRect>();
        const engine::Canvas* canvas = rect ? nullptr : o->GetComponent<engine::Canvas>();
        if (!rect && !canvas) continue;
        const engine::PixelRect box = rect ? rect->ScreenRect() : canvas->ScreenRect();
        const float scale = rect ? rect->Scale() : canvas->ScaleFactor();
        // Walked in place rather than through GetComponents, which would allocate per object.
        for (const auto& c : o->Components()) {
            const auto* image = dynamic_cast<const engine::UIImage*>(c.get());
            if (image && image->Enabled() && !image->IsDestroyed()) AddImage(batch, *image, box);
        }
        for (const auto& c : o->Components()) {
            const auto* text = dynamic_cast<const engine::UIText*>(c.get());
            if (!text || !text->Enabled() || text->IsDestroyed()) continue;
            TextStyle style;
            style.pixelHeight = text->FontSize() * scale;
            style.color = text->Color();
            style.alignment = text->Alignment();
            if (text->HasOutline()) {
                style.outlinePixels = text->OutlineWidth() * scale;
                style.outlineColor = text->OutlineColor();
            }
            text_.Paint(batch, text->Text(), box, style);
        }
    }
}

void InterfacePainter::AddImage(QuadBatch& batch, const engine::UIImage& image, engine::PixelRect rect) {
    const glm::vec4 color = image.DrawColor();
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    auto it = looks_.find(image.Sprite());
    if (it == looks_.end()) it = looks_.emplace(image.Sprite(), LookForSprite(image.Sprite())).first;
    const SpriteLook look = it->second;

    // The drawn shapes are square pictures: keeping the aspect fits a square in the rect.
    if (image.PreserveAspect() && look.shape != Shape::Solid) {
        const float side = std::min(rect.width, rect.height);
        rect = {rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side};
    }
    const float aspect = rect.width / rect.height;
    std::array<glm::vec2, 4> local = RotatedQuad(look.quarterTurns);
    const float amount = image.FillAmount();
    float radial = -1;
    switch (image.Fill()) {
        case engine::FillMethod::None:
            break;
        case engine::FillMethod::Horizontal:
            if (amount <= 0) return;
            rect.width *= amount;
            local[1] = glm::mix(local[0], local[1], amount);
            local[3] = glm::mix(local[2], local[3], amount);
            break;
        case engine::FillMethod::Vertical:
            if (amount <= 0) return;
            rect.height *= amount;
            local[2] = glm::mix(local[0], local[2], amount);
            local[3] = glm::mix(local[1], local[3], amount);
            break;
        case engine::FillMethod::Radial:
            if (amount <= 0) return;
            radial = amount;
            break;
    }
    batch.AddRect(rect, color, look.shape, local, radial, aspect);
}

}  // namespace app
