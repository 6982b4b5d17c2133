#include "app/frontend/interface_batch.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/frontend/skin_looks.h"
#include "engine/log/log.h"
#include "engine/object/object.h"

namespace app {

// Icons need no font file, so they are baked here and stay usable even when Load finds no face.
Fonts::Fonts() {
    BakeIcons(atlas);
}

void Fonts::Load(const std::string& directory) {
    std::string error;
    regular = Font::Load(directory + "/DejaVuSans.ttf", error);
    if (!regular) engine::LogWarning("{}: texts are not drawn", error);
    bold = Font::Load(directory + "/DejaVuSans-Bold.ttf", error);
    if (!bold && regular) engine::LogWarning("{}: bold texts use the regular face", error);
    // Counts change in play (coins, prices): baked now, a new digit does not cost its frame the
    // baking in the middle of a level. So are the letters the first frame's texts take, about
    // half a millisecond each: the regular face's (the advert banner) and the bold capitals and
    // full stop (the title screen), which would otherwise cost that frame 7 ms.
    for (Font* font : {regular.get(), bold.get()}) {
        if (!font) continue;
        for (char32_t digit = U'0'; digit <= U'9'; ++digit) font->Bake(digit, atlas);
    }
    if (regular) {
        for (char32_t letter = U'A'; letter <= U'Z'; ++letter) {
            regular->Bake(letter, atlas);
            regular->Bake(letter - U'A' + U'a', atlas);
        }
    }
    if (bold) {
        for (char32_t letter = U'A'; letter <= U'Z'; ++letter) bold->Bake(letter, atlas);
        bold->Bake(U'.', atlas);
    }
}

namespace {

// The order the faces' printable characters are baked ahead in: the letters of both faces
// (a text's words), then the rest of each (punctuation and signs). Faces by index, regular 0.
const std::vector<std::pair<int, char32_t>>& BakeAheadOrder() {
    static const std::vector<std::pair<int, char32_t>> order = [] {
        const auto letter = [](char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); };
        std::vector<std::pair<int, char32_t>> characters;
        for (const bool letters : {true, false}) {
            for (int face = 0; face < 2; ++face) {
                for (char32_t c = U' '; c <= U'~'; ++c) {
                    if (letter(c) == letters) characters.emplace_back(face, c);
                }
            }
        }
        return characters;
    }();
    return order;
}

}  // namespace

bool Fonts::BakeAhead() {
    const auto& order = BakeAheadOrder();
    for (; bakedAhead_ < order.size(); ++bakedAhead_) {
        const auto [face, c] = order[bakedAhead_];
        Font* font = face == 0 ? regular.get() : bold.get();
        if (!font || font->Baked(c)) continue;
        font->Bake(c, atlas);
        ++bakedAhead_;
        return true;
    }
    return false;
}

void TextPainter::Paint(QuadBatch& batch, std::string_view text, const engine::PixelRect& box,
                        const TextStyle& style) {
    Font* font = style.bold && fonts_.bold ? fonts_.bold.get() : fonts_.regular.get();
    // Rejecting a height of zero also keeps `scale` above zero, which the outline width is divided
    // by.
    if (!font || text.empty() || style.pixelHeight <= 0 || style.color.a <= 0) return;
    // Laid out once for both passes, so the outline sits exactly under the fill.
    LayOutText(*font, text, style.pixelHeight, box, style.alignment, true, placed_);
    // Glyph offsets and sizes are in pixels at kBakeHeight; this converts them to screen pixels.
    const float scale = style.pixelHeight / Font::kBakeHeight;
    const float edge = Font::kOnEdge / 255.0f;
    // The outline is the glyph again, under the fill, with its edge pushed outwards; the
    // distance field only reaches kPadding baked pixels out.
    const float outlineBaked =
        std::min(style.outlinePixels / scale, static_cast<float>(Font::kPadding) - 0.5f);
    const int passes = style.outlinePixels > 0 && style.outlineColor.a > 0 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool outline = passes == 2 && pass == 0;
        // The outline fades with the text, so a text faded out leaves no outline behind.
        const glm::vec4 color =
            outline ? glm::vec4(glm::vec3(style.outlineColor), style.outlineColor.a * style.color.a)
                    : style.color;
        // The stored distance changes by kPerPixel for each baked pixel, so lowering the threshold
        // by that much per pixel of outline moves the edge outwards. At a scale of 0.5, a 2-pixel
        // outline is 4 baked pixels.
        const float threshold = outline ? edge - outlineBaked * Font::kPerPixel / 255.0f : edge;
        for (const PlacedGlyph& g : placed_) {
            const Glyph* glyph = font->Bake(g.codepoint, fonts_.atlas);
            if (!glyph || !glyph->visible) continue;
            const glm::vec2 p0 = g.pen + glyph->offset * scale;
            const glm::vec2 p1 = p0 + glyph->size * scale;
            // Corners run bottom left, bottom right, top left, top right. The v coordinates are
            // swapped because screen y grows upwards while the bottom of a glyph lies at uvMax.y.
            batch.Add({glm::vec3{p0.x, p0.y, 0}, {p1.x, p0.y, 0}, {p0.x, p1.y, 0}, {p1.x, p1.y, 0}},
                      {glm::vec2{glyph->uvMin.x, glyph->uvMax.y},
                       glyph->uvMax,
                       glyph->uvMin,
                       {glyph->uvMax.x, glyph->uvMin.y}},
                      color, {static_cast<float>(Shape::Glyph), threshold, 1, 0});
        }
    }
}

namespace {

// Dressing sizes in canvas units (see interface_batch.h).
constexpr float kCorner = 22;
constexpr float kCardCorner = 28;
constexpr float kButtonEdge = 8;
constexpr float kPressedDepth = 0.7f;  // of the edge
constexpr float kButtonBlur = 10;
constexpr float kCardBlur = 18;
constexpr float kCardDrop = 8;
constexpr float kCardRim = 3;

// Climbs the parents from `o`, counting `root` as within itself, so a pressed button's own object
// keeps its push.
bool IsWithin(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* a = &o; a; a = a->Parent()) {
        if (a == &root) return true;
    }
    return false;
}

// Corner radius `pixels` as the size parameter of a rounded rect (a fraction of the shorter
// half side, at most 1).
float CornerOf(const engine::PixelRect& r, float pixels) {
    // A 200 × 60 rect with a 22-pixel corner gives 22 / 30 = 0.73; a 100 × 40 one is capped at 1.
    // An empty rect gives 0 rather than a division by zero.
    const float half = std::min(r.width, r.height) / 2;
    return half > 0 ? std::min(pixels / half, 1.0f) : 0;
}

// Keeps the centre; a negative `by` shrinks the rect, which is how a card's face is inset from its
// rim.
engine::PixelRect Grown(const engine::PixelRect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

engine::PixelRect Lowered(engine::PixelRect r, float by) {
    r.y -= by;
    return r;
}

// A soft shadow of `r` blurred over `blur` pixels on both sides of its edge.
void AddShadow(QuadBatch& batch, const engine::PixelRect& r, float blur, float alpha) {
    if (blur <= 0 || alpha <= 0) return;
    const engine::PixelRect quad = Grown(r, blur);
    // The blur is given as a fraction of the grown quad's shorter half side: a 100 × 40 rect
    // blurred by 10 becomes 120 × 60, so 10 / 30 = 0.33.
    batch.AddRect(quad, {0, 0, 0, alpha}, Shape::Shadow, kFullQuad, -1, 0,
                  std::min(blur / (std::min(quad.width, quad.height) / 2), 1.0f));
}

// Weighs the channels by brightness, then squeezes the result into 0.1 to 0.9 for channels in 0 to
// 1, so black turns dark grey and white turns light grey.
glm::vec4 Greyed(glm::vec4 c) {
    const float grey = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f)) * 0.8f + 0.1f;
    return {grey, grey, grey, c.a * 0.85f};
}

}  // namespace

void InterfacePainter::Build(const engine::UiSystem& ui, QuadBatch& batch) {
    // A pressed raised button: it and everything on it are drawn `pushed` pixels lower.
    const engine::Object* pressed = nullptr;
    float pushed = 0;
    for (const engine::Object* o : ui.ElementsInDrawOrder()) {
        const engine::UIRect* rect = o->GetComponent<engine::UIRect>();
        const engine::Canvas* canvas = rect ? nullptr : o->GetComponent<engine::Canvas>();
        if (!rect && !canvas) continue;
        engine::PixelRect box = rect ? rect->ScreenRect() : canvas->ScreenRect();
        const float scale = rect ? rect->Scale() : canvas->ScaleFactor();
        // Children come right after their parent, so leaving its subtree ends the push.
        if (pressed && !IsWithin(*o, *pressed)) pressed = nullptr;
        if (pressed) box.y -= pushed;

        // Walked in place rather than through GetComponents, which would allocate per object.
        // An image takes the state of a button on its object, or of its parent's button whose
        // face it is (a face drawn over something else the button holds).
        ButtonState state;
        const auto takeState = [&](const engine::Object& holder, bool asFace) {
            for (const auto& c : holder.Components()) {
                const auto* button = dynamic_cast<const engine::UIButton*>(c.get());
                if (!button || !button->Enabled() || button->IsDestroyed()) continue;
                if (asFace && (!button->TargetGraphic() || &button->TargetGraphic()->object() != o)) continue;
                state = {button->IsPressed(), button->Interactable()};
                return true;
            }
            return false;
        };
        if (!takeState(*o, false) && o->Parent()) takeState(*o->Parent(), true);
        for (const auto& c : o->Components()) {
            const auto* image = dynamic_cast<const engine::UIImage*>(c.get());
            if (!image || !image->Enabled() || image->IsDestroyed()) continue;
            AddImage(batch, *image, box, scale, state);
            if (state.pressed && state.interactable && Look(image->Sprite()).style == Style::Button &&
                !pressed) {
                pressed = o;
                pushed = kButtonEdge * kPressedDepth * scale;
                box.y -= pushed;
            }
        }
        for (const auto& c : o->Components()) {
            const auto* text = dynamic_cast<const engine::UIText*>(c.get());
            if (!text || !text->Enabled() || text->IsDestroyed()) continue;
            TextStyle style;
            style.pixelHeight = text->FontSize() * scale;
            style.color = text->Color();
            style.alignment = text->Alignment();
            style.bold = text->Bold();
            if (text->HasOutline()) {
                style.outlinePixels = text->OutlineWidth() * scale;
                style.outlineColor = text->OutlineColor();
            }
            text_.Paint(batch, text->Text(), box, style);
        }
    }
}

// Works out a sprite's look once per name. References into an unordered_map survive later
// insertions, so a caller may keep the result while other looks are added.
const SpriteLook& InterfacePainter::Look(const std::string& sprite) {
    auto it = looks_.find(sprite);
    if (it == looks_.end()) it = looks_.emplace(sprite, LookForSprite(sprite)).first;
    return it->second;
}

void InterfacePainter::AddImage(QuadBatch& batch, const engine::UIImage& image, engine::PixelRect rect,
                                float scale, ButtonState button) {
    // A portrait drawn here replaces everything below, including the look's dressing and label.
    if (AddSkinPortrait(batch, image.Sprite(), rect, image.DrawColor().a)) return;
    const SpriteLook& look = Look(image.Sprite());
    glm::vec4 color = image.DrawColor();
    // A look with its own colour replaces the image's, but the tint still multiplies it and the
    // alpha still comes from the image.
    if (look.color) color = glm::vec4(*look.color * glm::vec3(image.Tint()), color.a);
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;

    // The drawn shapes are square pictures: keeping the aspect fits a square in the rect.
    if (image.PreserveAspect() && look.shape != Shape::Solid) {
        const float side = std::min(rect.width, rect.height);
        // A 120 × 80 rect becomes an 80 × 80 square moved 20 to the right.
        rect = {rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side};
    }
    const float aspect = rect.width / rect.height;
    float cornerPixels = (look.style == Style::Panel ? kCardCorner : kCorner) * scale;
    const float corner = CornerOf(rect, cornerPixels);

    if (look.style == Style::Button) {
        const float edge = kButtonEdge * scale;
        const bool pressed = button.pressed && button.interactable;
        if (!button.interactable) color = Greyed(color);
        AddShadow(batch, Lowered(rect, edge + scale), kButtonBlur * scale, 0.3f * color.a);
        batch.AddRect(Lowered(rect, edge), {glm::vec3(color) * 0.62f, color.a}, Shape::RoundedRect, kFullQuad,
                      -1, aspect, corner);
        // The edge quad above stays where it was, so only the face sinks and less of the edge
        // shows.
        rect = Lowered(rect, pressed ? edge * kPressedDepth : 0);
        if (pressed) color = {glm::vec3(color) * 0.88f, color.a};
    } else if (look.style == Style::Panel) {
        AddShadow(batch, Lowered(rect, kCardDrop * scale), kCardBlur * scale, 0.45f * color.a);
        batch.AddRect(rect, {glm::mix(glm::vec3(color), glm::vec3(1), 0.14f), color.a}, Shape::RoundedRect,
                      kFullQuad, -1, aspect, corner);
        const float rim = kCardRim * scale;
        rect = Grown(rect, -rim);
        // The inner radius shrinks with the inset, 28 to 25 canvas units, so the rim keeps an even
        // width around the corners.
        cornerPixels -= rim;
    }

    std::array<glm::vec2, 4> local = RotatedQuad(look.quarterTurns);
    const float amount = image.FillAmount();
    float radial = -1;
    engine::PixelRect drawn = rect;
    // The dressing is already in the batch, so an amount of zero still leaves a card or button
    // edge visible, but returns before the face, gloss and label.
    switch (image.Fill()) {
        case engine::FillMethod::None:
            break;
        case engine::FillMethod::Horizontal:
            if (amount <= 0) return;
            drawn.width *= amount;
            // Corners 0 and 1 span the width, as do 2 and 3. Cutting the local coordinates by the
            // same fraction as the quad crops the picture instead of squeezing it: at 0.25, a
            // 200-pixel bar draws its left 50 pixels.
            local[1] = glm::mix(local[0], local[1], amount);
            local[3] = glm::mix(local[2], local[3], amount);
            break;
        case engine::FillMethod::Vertical:
            if (amount <= 0) return;
            // Keeps the bottom part, since y is the lower side.
            drawn.height *= amount;
            local[2] = glm::mix(local[0], local[2], amount);
            local[3] = glm::mix(local[1], local[3], amount);
            break;
        case engine::FillMethod::Radial:
            if (amount <= 0) return;
            // The quad stays whole and the amount is passed along with it; -1 stands for no radial
            // fill.
            radial = amount;
            break;
    }
    // Aspect and corner come from the full rect, not `drawn`, so a partly filled bar keeps the
    // corner shape of the full one.
    batch.AddRect(drawn, color, look.shape, local, radial, rect.width / rect.height,
                  CornerOf(rect, cornerPixels));

    if (look.style == Style::Button) {
        // A gloss on the upper half of the face.
        const float inset = 4 * scale;
        // On a face 60 high at scale 1 this starts at the middle and is 26 high, leaving 4 clear
        // at the top and sides.
        const engine::PixelRect gloss{rect.x + inset, rect.y + rect.height / 2, rect.width - 2 * inset,
                                      rect.height / 2 - inset};
        if (gloss.width > 0 && gloss.height > 0) {
            batch.AddRect(gloss, {1, 1, 1, 0.14f * color.a}, Shape::RoundedRect, kFullQuad, -1, 0,
                          CornerOf(gloss, (kCorner - 4) * scale));
        }
    }
    if (!look.label.empty()) {
        TextStyle style;
        style.pixelHeight = rect.height * 0.62f;
        // Derived from the final face colour, so the label darkens or greys with its button.
        style.color = {glm::vec3(color) * 0.3f, color.a};
        style.bold = true;
        text_.Paint(batch, look.label, rect, style);
    }
}

}  // namespace app
