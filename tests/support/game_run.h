#pragma once
// Driving a whole game (app::GameApp) on the fixed test frame: stepping until something holds,
// clicking an interface button the way a player does, and reading the lose panel's reason.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/game_app.h"
#include "engine/input/input.h"
#include "engine/ui/elements.h"
#include "engine/ui/ui_system.h"
#include "gameplay/game_controller.h"
#include "tests/support/frames.h"
#include "ui/lose_reason.h"
#include "ui/ui_manager.h"

namespace test_support {

/// Steps `game` one fixed frame at a time until `done` holds, at most `seconds` of real time;
/// whether it holds.
inline bool RunUntil(app::GameApp& game, const std::function<bool()>& done, double seconds) {
    const int limit = FramesIn(static_cast<float>(seconds));
    for (int frame = 0; !done(); ++frame) {
        if (frame >= limit) return false;
        game.Step(kFrame);
    }
    return true;
}

/// Steps `game` for `seconds` of real time.
inline void RunFor(app::GameApp& game, double seconds) {
    RunUntil(
        game, [] { return false; }, seconds);
}

/// Waits (at most 5 s of real time) until a press at the centre of the interface element `name`
/// goes to that element's own button, then clicks there: down in one frame, up in the next.
/// False when the button was never offered.
inline bool ClickWhenOffered(app::GameApp& game, std::string_view name) {
    auto* ui = game.world().GetModule<engine::UiSystem>();
    std::optional<glm::vec2> centre;
    const bool offered = RunUntil(
        game,
        [&] {
            centre = ui->FindElementCenter(name);
            const engine::UIButton* button = centre ? ui->ButtonAt(*centre) : nullptr;
            return button && button->object().Name() == name && button->CanClick();
        },
        5);
    if (!offered) return false;
    game.world().GetModule<engine::Input>()->Click(*centre);
    RunFor(game, 2 * kFrame);
    return true;
}

/// A stroke through the pointer along the screen points `steps`: down at the first, a move at
/// each next, one frame each, then up at the last and one more frame.
inline void DrawStroke(app::GameApp& game, const std::vector<glm::vec2>& steps) {
    auto* input = game.world().GetModule<engine::Input>();
    for (size_t i = 0; i < steps.size(); ++i) {
        input->FeedPointer(
            {i == 0 ? engine::PointerEventKind::Down : engine::PointerEventKind::Move, steps[i]});
        game.Step(kFrame);
    }
    input->FeedPointer({engine::PointerEventKind::Up, steps.back()});
    game.Step(kFrame);
}

/// The line the running game's lose panel gives as the reason for the loss.
inline std::string LoseReasonLine() {
    const Game::GameController* game = Game::GameController::Instance();
    const Game::UIManager* ui = game ? game->UI() : nullptr;
    const engine::Object* panel = ui ? ui->_losePanel.Get() : nullptr;
    const auto* reason = panel ? panel->GetComponentInChildren<Game::LoseReason>(true) : nullptr;
    const auto* text = reason ? reason->object().GetComponent<engine::UIText>() : nullptr;
    return text ? text->Text() : "(no reason line)";
}

}  // namespace test_support
