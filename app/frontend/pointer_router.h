#pragma once
// Sends the window's pointer events where they belong: to the engine's Input module, or to the
// desktop advert covering the screen (whose close and skip buttons take clicks), or nowhere
// (a press on the banner strip, which covers the game).
//
// A press picks its destination; its moves and its release go to the same one, so a press
// that began in the game is released there even if an advert opened meanwhile, and the game
// never sees a pointer it did not see go down. Moves while nothing is pressed (a hovering
// mouse) go to the game unless an advert is showing.

#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/sdk/ads.h"

namespace app {

class PointerRouter {
public:
    /// Where the events of one frame go; null members are absent.
    struct Targets {
        engine::World* world = nullptr;  ///< runs the advert's callbacks inside its Guard
        engine::Input* input = nullptr;
        engine::sdk::DesktopAdsKit* ads = nullptr;
        glm::vec2 screenSize{0};
    };

    /// A pointer went down, moved or went up at `position` (pixels, origin bottom-left).
    void Down(const Targets& targets, int pointerId, glm::vec2 position);
    void Move(const Targets& targets, int pointerId, glm::vec2 position);
    void Up(const Targets& targets, int pointerId, glm::vec2 position);

    /// Releases every held pointer where it is (the window lost the focus, so the releases will
    /// not come); presses on advert buttons end without a click.
    void ReleaseAll(const Targets& targets);

private:
    enum class Owner { Game, Advert, Banner };
    struct Held {
        int pointerId;
        Owner owner;
        int button;  // the advert button the press began on (OverlayButton)
        glm::vec2 position;
    };
    Held* Find(int pointerId);

    std::vector<Held> held_;
};

}  // namespace app
