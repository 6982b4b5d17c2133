/*
 * Turns the desktop ads kit's state into quads and text, and maps a point back to the button drawn
 * there. Drawing and hit testing both take their rectangles from the same layout function, so a
 * button is pressed exactly where it is seen, provided both get the same screen size. Nothing is
 * kept between calls: the layout is worked out anew from the screen size each time. Rectangles
 * start at their lower left corner, with y growing upward.
 */
#include "app/frontend/ads_overlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace app {

namespace {

engine::PixelRect Centered(glm::vec2 centre, glm::vec2 size) {
    return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

void Button(QuadBatch& batch, TextPainter& text, const engine::PixelRect& rect, float unit,
            const char* label) {
    batch.AddRect(rect, {0.95f, 0.95f, 0.95f, 1}, Shape::RoundedRect);
    text.Paint(batch, label, rect, {.pixelHeight = 26 * unit, .color = {0.1f, 0.1f, 0.12f, 1}, .bold = true});
}

}  // namespace

std::string_view PlacementWording(std::string_view placement) {
    struct Wording {
        std::string_view placement, text;
    };
    // Matched exactly, case included. The texts are literals, so the returned view stays valid
    // after the call.
    static constexpr Wording kWordings[] = {
        {"death", "A short break before you try again"},
        {"finish_current_level", "A short break before the next level"},
        {"skip_level", "Watch to skip this level"},
        {"coins", "Watch to double your coins"},
        {"get_store_item", "Watch to unlock this item"},
        {"get_room_item", "Watch to unlock this decoration"},
    };
    for (const Wording& w : kWordings) {
        if (w.placement == placement) return w.text;
    }
    return {};
}

AdsOverlayLayout LayOutAdsOverlay(glm::vec2 screen) {
    AdsOverlayLayout l;
    // The tighter side decides, so the layout fits any shape: 1080 × 2400 gives min(2, 2.5) = 2.
    // BannerRect and BuildAdsOverlay repeat this formula and must change with it.
    l.unit = std::min(screen.x / 540, screen.y / 960);
    const float u = l.unit;
    l.title = Centered({screen.x / 2, screen.y * 0.62f}, {screen.x, 60 * u});
    l.placement = Centered({screen.x / 2, screen.y * 0.62f - 50 * u}, {screen.x, 30 * u});
    l.countdown = Centered({screen.x / 2, screen.y * 0.45f}, {screen.x, 40 * u});
    // Pinned to the top right corner, 16 units from the right edge and 20 from the top: at 1080 ×
    // 1920 it starts at (768, 1760) and measures 280 × 120.
    l.closeButton = {screen.x - 156 * u, screen.y - 80 * u, 140 * u, 60 * u};
    l.skipButton = Centered({screen.x / 2, screen.y * 0.2f}, {200 * u, 64 * u});
    return l;
}

engine::PixelRect BannerRect(glm::vec2 screen) {
    const float unit = std::min(screen.x / 540, screen.y / 960);
    return {0, 0, screen.x, 70 * unit};
}

OverlayButton OverlayButtonAt(const engine::sdk::AdOverlay& overlay, glm::vec2 screen, glm::vec2 point) {
    if (!overlay.visible) return OverlayButton::None;
    const AdsOverlayLayout l = LayOutAdsOverlay(screen);
    // A button that is not offered is not drawn either, so a press on its place gives None.
    if (overlay.canClose && l.closeButton.Contains(point)) return OverlayButton::Close;
    if (overlay.canSkip && l.skipButton.Contains(point)) return OverlayButton::Skip;
    return OverlayButton::None;
}

void BuildAdsOverlay(const engine::sdk::DesktopAdsKit& ads, glm::vec2 screen, TextPainter& text,
                     QuadBatch& batch) {
    const float unit = std::min(screen.x / 540, screen.y / 960);
    if (ads.BannerVisible()) {
        const engine::PixelRect banner = BannerRect(screen);
        batch.AddRect(banner, {0.88f, 0.88f, 0.9f, 1});
        // A two-unit line along the strip's top edge, setting it off from the game above.
        batch.AddRect({banner.x, banner.y + banner.height - 2 * unit, banner.width, 2 * unit},
                      {0.6f, 0.6f, 0.65f, 1});
        text.Paint(batch, "Advertisement banner", banner,
                   {.pixelHeight = 24 * unit, .color = {0.25f, 0.25f, 0.3f, 1}});
    }
    const engine::sdk::AdOverlay& overlay = ads.Overlay();
    if (!overlay.visible) return;
    const AdsOverlayLayout l = LayOutAdsOverlay(screen);
    // Added after the banner so that it covers it; the title, texts and buttons must follow to
    // stay readable.
    batch.AddRect({0, 0, screen.x, screen.y}, {0.05f, 0.05f, 0.07f, 0.94f});
    text.Paint(batch, "Advertisement", l.title, {.pixelHeight = 52 * unit, .bold = true});
    if (const std::string_view wording = PlacementWording(overlay.placement); !wording.empty()) {
        text.Paint(batch, wording, l.placement, {.pixelHeight = 24 * unit, .color = {0.7f, 0.7f, 0.75f, 1}});
    }
    // Rounded up, so 4.2 seconds left reads 5 and the count reaches 0 only when no time remains.
    // An advert without a reward then has an empty countdown.
    const int seconds = static_cast<int>(std::ceil(overlay.secondsLeft));
    std::string countdown;
    if (seconds > 0) {
        countdown = fmt::format("{} in {} s", overlay.rewarded ? "Reward" : "Close", seconds);
    } else if (overlay.rewarded) {
        countdown = "Reward earned";
    }
    text.Paint(batch, countdown, l.countdown, {.pixelHeight = 32 * unit, .color = {0.9f, 0.9f, 0.9f, 1}});
    if (overlay.canClose) Button(batch, text, l.closeButton, unit, "Close");
    if (overlay.canSkip) Button(batch, text, l.skipButton, unit, "Skip");
}

}  // namespace app
