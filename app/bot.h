#pragma once
// The autoplay bot: plays the game through the pointer, as a person at the screen would.
//
// It only looks (which interface buttons can be clicked, where the enemies, the hostage and the
// player are on the screen through the main camera, whether a zone's slow motion is on) and only
// acts by feeding pointer events into engine::Input, one per frame; it never calls the game's
// operations. Each frame, after the updates:
//   - a stroke in progress goes on by one step (down, moves, up);
//   - in a slow-motion zone, 0.6 s of real time after the slow motion began (the enemies have
//     thrown by then, which would break a line being drawn), it draws one stroke through every
//     enemy of the group not yet selected, in the order of a sweep along the group, keeping
//     clear of the hostage, of the group's crates (they stop the line's ray cast), of the player
//     and of enemies of other groups; when the group is
//     still incomplete after a stroke it draws again, a little higher or lower;
//   - in a boss duel, 0.6 s of real time after a red direction arrow appears, it swipes the way
//     the arrow points: it reads the arrow's position and the direction it points in through
//     the main camera and draws a straight swipe of 4.5 world units across the arrow, once per
//     arrow shown;
//   - otherwise it clicks what the interface offers: the next button of the win panel, the
//     restart button of the lose panel, the end-of-game button, the tap prompt, and (in the
//     window, where nobody else closes it) the close button of a desktop advert.
// It stops once the game has been won `levels` times.

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/ref.h"
#include "engine/object/world.h"

namespace engine {
class Input;
class UIButton;
class UiSystem;
}  // namespace engine
namespace Game {
class SlowMotionMode;
}

namespace app {

class BotShopper;
class GameTrace;

/// A point a stroke must pass, in screen pixels: `center`, or any point within `slack` pixels
/// of it up or down (the height of the body there).
struct StrokeTarget {
    glm::vec2 center{0};
    float slack = 0;
};

/// A round part of the screen a stroke keeps out of, pixels.
struct StrokeObstacle {
    glm::vec2 center{0};
    float radius = 0;
};

/// Plans one stroke (screen pixels) through every target: the targets in the order of a sweep
/// along the line that fits them best, entered from `lead` pixels before the first and left
/// `lead` pixels after the last, with detours around every obstacle a straight part would come
/// closer to than its radius, and each target's point moved within its slack out of an obstacle
/// covering it. Obstacles that a path cannot avoid (a target deep inside one) are crossed.
/// Points stay within the screen of `screenSize` pixels. Empty for no targets.
std::vector<glm::vec2> PlanStroke(const std::vector<StrokeTarget>& targets,
                                  const std::vector<StrokeObstacle>& obstacles, float lead,
                                  glm::vec2 screenSize);

/// The pointer positions of one stroke along `path`, one per frame: its corners and points at
/// most `step` pixels apart between them.
std::vector<glm::vec2> StrokeSteps(const std::vector<glm::vec2>& path, float step);

class Bot : public engine::Module {
public:
    /// Plays until `levels` levels are won, reading the tally and the zones from `watch` (which
    /// must be a module of the same world).
    /// With `shop`, it also buys the cheapest affordable store item after each win (BotShopper).
    Bot(engine::World& world, const GameTrace& watch, int levels, bool shop = false);
    ~Bot() override;

    /// Looks at the frame just run and queues the pointer events of the next one (phase 7).
    void AfterUpdate(engine::World& world) override;

    /// The bot has won its levels.
    bool Done() const;
    int LevelsToWin() const { return levels_; }

private:
    void PlayZone(Game::SlowMotionMode& zone, engine::World& world);
    /// Swipes for the red duel arrow on screen; false when none is shown.
    bool PlayDuel(engine::World& world);
    /// Clicks the first interface button that can be clicked now; returns whether it did.
    bool ClickOfferedButton();
    bool ClickButton(engine::UIButton* button);
    bool CloseAdvert(engine::World& world);

    const GameTrace& watch_;
    int levels_;
    engine::Input* input_;
    engine::UiSystem* ui_;
    /// Pointer positions of the stroke being drawn; the next one is `strokeStep_`.
    std::vector<glm::vec2> stroke_;
    size_t strokeStep_ = 0;
    /// Frames to leave the game alone after an action, so that it shows its answer.
    int idleFrames_ = 0;
    /// The zone being played, the real time its slow motion was first seen, and strokes drawn.
    engine::Ref<Game::SlowMotionMode> zone_;
    double zoneSince_ = 0;
    int strokes_ = 0;
    /// The duel arrow seen last, the real time it appeared, and whether it was answered.
    engine::Ref<engine::Object> arrow_;
    double arrowSince_ = 0;
    bool arrowAnswered_ = false;
    std::unique_ptr<BotShopper> shopper_;
};

}  // namespace app
