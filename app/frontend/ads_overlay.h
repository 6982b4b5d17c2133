#pragma once
// What the desktop ads kit shows: the full-screen advert (a dark panel with a title, a
// countdown, and close and skip buttons while they are offered) and the banner strip along
// the bottom of the screen. Layout is in pixels and scales with the screen (one unit is a
// pixel of a 540 × 960 window).

#include <string_view>

#include <glm/glm.hpp>

#include "app/frontend/interface_batch.h"
#include "engine/sdk/ads.h"

namespace app {

struct AdsOverlayLayout {
    float unit = 1;  ///< pixels per layout unit
    engine::PixelRect title, countdown, placement;
    engine::PixelRect closeButton, skipButton;
};

/// What the advert screen tells the player about the advert of `placement` (the game's name
/// for where it is shown): why it is there, or what it pays; empty for a placement the player
/// has no words for (it is then shown without).
std::string_view PlacementWording(std::string_view placement);

/// Where the parts of the advert go on a screen of `screenSize` pixels.
AdsOverlayLayout LayOutAdsOverlay(glm::vec2 screenSize);
/// The banner strip at the bottom of the screen.
engine::PixelRect BannerRect(glm::vec2 screenSize);

enum class OverlayButton { None, Close, Skip };
/// The offered button of `overlay` under `point` (pixels), if any.
OverlayButton OverlayButtonAt(const engine::sdk::AdOverlay& overlay, glm::vec2 screenSize, glm::vec2 point);

/// Appends the banner (when visible) and the advert (when showing) of `ads`, the advert on top.
void BuildAdsOverlay(const engine::sdk::DesktopAdsKit& ads, glm::vec2 screenSize, TextPainter& text,
                     QuadBatch& batch);

}  // namespace app
