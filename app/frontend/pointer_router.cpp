/*
 * Keeps one record in held_ per pressed pointer: Down makes it and settles its owner, Move and Up
 * look it up, and Up or ReleaseAll takes it away. Down tries the advert overlay first, then the
 * banner, and otherwise leaves the press to the game. Later events go by the stored owner rather
 * than by what is on the screen by then.
 */
#include "app/frontend/pointer_router.h"

#include <algorithm>

#include "app/frontend/ads_overlay.h"

namespace app {

// The pointer returned leads into held_, so it holds only until the vector next grows or shrinks.
PointerRouter::Held* PointerRouter::Find(int pointerId) {
    auto it =
        std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointerId == pointerId; });
    return it == held_.end() ? nullptr : &*it;
}

void PointerRouter::Down(const Targets& targets, int pointerId, glm::vec2 position) {
    // A press on a pointer we believe held means its release was lost: end it first.
    if (Find(pointerId)) Up(targets, pointerId, position);
    Held held{pointerId, Owner::Game, 0, position};
    if (targets.ads && targets.ads->Overlay().visible) {
        held.owner = Owner::Advert;
        // A press beside the buttons still belongs to the advert; Up then finds None and does
        // nothing.
        held.button = static_cast<int>(OverlayButtonAt(targets.ads->Overlay(), targets.screenSize, position));
    } else if (targets.ads && targets.ads->BannerVisible() &&
               BannerRect(targets.screenSize).Contains(position)) {
        held.owner = Owner::Banner;
    } else if (targets.input) {
        targets.input->FeedPointer({engine::PointerEventKind::Down, position, pointerId});
    }
    held_.push_back(held);
}

void PointerRouter::Move(const Targets& targets, int pointerId, glm::vec2 position) {
    if (Held* held = Find(pointerId)) {
        // Kept up to date because ReleaseAll has no position of its own to release at.
        held->position = position;
        if (held->owner == Owner::Game && targets.input) {
            targets.input->FeedPointer({engine::PointerEventKind::Move, position, pointerId});
        }
        return;
    }
    if (targets.ads && targets.ads->Overlay().visible) return;
    if (targets.input) targets.input->FeedPointer({engine::PointerEventKind::Move, position, pointerId});
}

void PointerRouter::Up(const Targets& targets, int pointerId, glm::vec2 position) {
    Held* found = Find(pointerId);
    if (!found) return;
    // Copied, since the erase below leaves `found` pointing at another record or past the end.
    // Erasing first also means the record is gone before a click runs its callbacks.
    const Held held = *found;
    held_.erase(held_.begin() + (found - held_.data()));
    if (held.owner == Owner::Game) {
        if (targets.input) targets.input->FeedPointer({engine::PointerEventKind::Up, position, pointerId});
        return;
    }
    // A press on the banner ends here, with neither a release to the game nor a click.
    if (held.owner != Owner::Advert || !targets.ads) return;
    // A click is a press and a release on the same offered button.
    const auto button = static_cast<OverlayButton>(held.button);
    if (button == OverlayButton::None ||
        OverlayButtonAt(targets.ads->Overlay(), targets.screenSize, position) != button) {
        return;
    }
    engine::sdk::DesktopAdsKit& ads = *targets.ads;
    const auto click = [&] { button == OverlayButton::Close ? ads.Close() : ads.Skip(); };
    if (targets.world) {
        targets.world->Guard(nullptr, button == OverlayButton::Close ? "advert close" : "advert skip", click);
    } else {
        click();
    }
}

void PointerRouter::ReleaseAll(const Targets& targets) {
    // Only the game hears of these releases: a press on an advert button is dropped unclicked.
    for (const Held& held : held_) {
        if (held.owner == Owner::Game && targets.input) {
            targets.input->FeedPointer({engine::PointerEventKind::Up, held.position, held.pointerId});
        }
    }
    held_.clear();
}

}  // namespace app
