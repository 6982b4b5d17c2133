/*
 * Follows the game controller and turns its state changes, duel exchanges, boss deaths and
 * slow-motion zones into trace lines and a tally of wins and deaths. OnState writes its line at
 * once but only raises stateChanged_; AfterUpdate then runs Tally, if the flag is up, and
 * WatchZones. Tally refills zones_ and slow_ together, so one index serves both. With a null trace
 * nothing is written, but the counting goes on. The free functions project world positions to
 * screen pixels for the trace lines.
 */
#include "app/game_trace.h"

#include "bosses/duel_support.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/wallet.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/camera.h"
#include "gameplay/enemy.h"
#include "gameplay/hostage.h"
#include "gameplay/slow_motion_mode.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

// Widened to double before rounding, so the JSON shows 12.3 and not the long digits of the nearest
// float: 12.34 becomes 123.4, then 123, then 12.3.
double Tenth(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

nlohmann::json PixelJson(glm::vec2 pixel) {
    return nlohmann::json::array({Tenth(pixel.x), Tenth(pixel.y)});
}

}  // namespace

const char* GameStateName(Game::GameState state) {
    switch (state) {
        case Game::GameState::WaitingInput:
            return "WaitingInput";
        case Game::GameState::Gameplay:
            return "Gameplay";
        case Game::GameState::Complete:
            return "Complete";
        case Game::GameState::Play:
            return "Play";
        case Game::GameState::Other:
            return "Other";
    }
    return "Unknown";
}

std::optional<glm::vec2> BodyOnScreen(const engine::Object& object, const engine::Collider* body) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    // The collider's centre is relative to its object, so it goes through the transform; an
    // object's position is already in world space.
    const glm::vec3 world =
        body ? object.transform().TransformPoint(body->Center()) : object.transform().Position();
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    // z is the depth in front of the camera. At or behind it the projected x and y point to no
    // real place on the screen.
    if (screen.z <= 0) return std::nullopt;
    return glm::vec2(screen);
}

// Projects the point and another one unit above it and measures the gap: (400, 300) and (400, 348)
// give 48 pixels per unit. Both ends must lie in front of the camera.
float PixelsPerUnitAt(const glm::vec3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return 0;
    const glm::vec3 a = camera->WorldToScreenPoint(world);
    const glm::vec3 b = camera->WorldToScreenPoint(world + glm::vec3(0, 1, 0));
    if (a.z <= 0 || b.z <= 0) return 0;
    return glm::length(glm::vec2(b) - glm::vec2(a));
}

// Subscriptions use this as their key, so the destructor can remove exactly these. The callbacks
// are added even without a trace and test for it when called.
GameTrace::GameTrace(engine::World& world, Trace* trace) : world_(world), trace_(trace) {
    Game::DuelExchanges(world).SubscribeKey(this, [this](const Game::DuelExchange& exchange) {
        if (!trace_) return;
        trace_->Write({{"kind", "duel"},
                       {"boss", exchange.boss},
                       {"asked", Game::DirectionName(exchange.asked)},
                       {"drawn", exchange.drawn ? nlohmann::json(Game::DirectionName(*exchange.drawn))
                                                : nlohmann::json(nullptr)},
                       {"health", exchange.health}});
    });
    Game::BossDeaths(world).SubscribeKey(this, [this](const std::string& boss) {
        if (trace_) trace_->Write({{"kind", "boss_death"}, {"boss", boss}});
    });
}

GameTrace::~GameTrace() {
    // The duel reports were added to the world before this module, so they are still there.
    Game::DuelExchanges(world_).UnsubscribeKey(this);
    Game::BossDeaths(world_).UnsubscribeKey(this);
    // The Ref comes back empty when the controller has already gone, and then there is nothing to
    // unsubscribe from.
    if (Game::GameController* controller = controller_.Get())
        controller->OnGameStateChanged.UnsubscribeKey(this);
}

void GameTrace::AfterUpdate(engine::World& world) {
    Game::GameController* controller = Game::GameController::Instance();
    if (!controller) return;
    // A new scene brings a new controller. The old one is unsubscribed only if it still exists,
    // then the new one is followed.
    if (controller_.Get() != controller) {
        if (Game::GameController* old = controller_.Get()) old->OnGameStateChanged.UnsubscribeKey(this);
        controller_ = controller;
        controller->OnGameStateChanged.SubscribeKey(this, [this](Game::GameState state) { OnState(state); });
        // The state the new scene's controller already entered before this frame ends.
        OnState(controller->GameState());
    }
    // Several state changes within one frame lead to a single Tally, which looks at the last state
    // only, so one finished run is not counted twice.
    if (stateChanged_) Tally(world);
    WatchZones();
}

void GameTrace::OnState(Game::GameState state) {
    if (trace_) {
        nlohmann::json line{{"kind", "state"}, {"state", GameStateName(state)}};
        const Game::GameController* controller = controller_.Get();
        // The camera field is left out of the line when there is no controller or no main camera.
        if (const engine::Object* camera = controller ? controller->MainCamera() : nullptr) {
            const glm::vec3 at = camera->transform().Position();
            line["camera"] = nlohmann::json::array({Tenth(at.x), Tenth(at.y), Tenth(at.z)});
        }
        trace_->Write(std::move(line));
    }
    // Raised with or without a trace, since the tally and the bot's zone list depend on it.
    stateChanged_ = true;
}

// Relies on controller_ being alive: AfterUpdate has just matched it to the current controller.
void GameTrace::Tally(engine::World& world) {
    stateChanged_ = false;
    Game::GameController& controller = *controller_;
    if (controller.GameState() == Game::GameState::Gameplay) {
        // Read at the build, before a win moves the stored index on.
        levelNumber_ = engine::PrefsModule::Store().GetInt("levelIndex") + 1;
    }
    if (controller.GameState() == Game::GameState::Complete) {
        // The result shows as the panel the controller opened when it booked the run.
        if (const Game::UIManager* ui = controller.UI()) {
            // The win panel is tested first, so a run adds to one count at most. With neither
            // panel active, nothing is counted.
            if (engine::IsActiveInHierarchy(ui->_winPanel)) {
                ++levelsWon_;
                Narrate(world, true);
            } else if (engine::IsActiveInHierarchy(ui->_losePanel)) {
                ++deaths_;
                Narrate(world, false);
            }
        }
    }
    zones_.clear();
    slow_.clear();
    for (Game::SlowMotionMode* zone : world.FindComponents<Game::SlowMotionMode>()) {
        zones_.emplace_back(zone);
        // Starts from the zone's present state, so a zone already slow now does not look newly
        // entered to the WatchZones call that follows.
        slow_.push_back(zone->SlowMotionModeOn());
    }
    arrows_.clear();
    for (engine::Object* arrow : Game::DuelArrows(world)) arrows_.emplace_back(arrow);
}

void GameTrace::Narrate(engine::World& world, bool won) {
    if (!narrator_) return;
    const double now = world.time().RealTime();
    if (won) {
        narrator_(fmt::format("level {}: won at {:.1f} s, {} enemies cut, money {}", levelNumber_, now,
                              controller_->EnemyCountOnLevel(),
                              AppCore::Wallet(engine::PrefsModule::Store()).Balance()));
    } else {
        narrator_(fmt::format("level {}: lost at {:.1f} s, back to the checkpoint", levelNumber_, now));
    }
}

void GameTrace::WatchZones() {
    for (size_t i = 0; i < zones_.size(); ++i) {
        Game::SlowMotionMode* zone = zones_[i].Get();
        // A zone that has been destroyed reads as not slow. Only the step from off to on writes a
        // line: off, on, on, off, on gives two.
        const bool slow = zone && zone->SlowMotionModeOn();
        if (slow && !slow_[i]) WriteZone(*zone);
        slow_[i] = slow;
    }
}

void GameTrace::WriteZone(Game::SlowMotionMode& zone) {
    if (!trace_) return;
    nlohmann::json enemies = nlohmann::json::array();
    for (const Game::Enemy* enemy : zone.StandingEnemies()) {
        // Enemies that cannot be projected are skipped, so the array may be shorter than the list
        // of standing enemies.
        if (auto pixel = BodyOnScreen(enemy->object(), enemy->_enemyCollider.Get()))
            enemies.push_back(PixelJson(*pixel));
    }
    // Stays null both when the zone has no hostage and when the hostage cannot be projected.
    nlohmann::json hostage = nullptr;
    if (zone._hostage) {
        const engine::Object& object = zone._hostage->object();
        if (auto pixel = BodyOnScreen(object, object.GetComponent<engine::Collider>()))
            hostage = PixelJson(*pixel);
    }
    trace_->Write({{"kind", "zone"}, {"enemies", std::move(enemies)}, {"hostage", std::move(hostage)}});
}

// Returns the first slow zone in list order. The Ref test comes first because a zone may have been
// destroyed since the last Tally.
Game::SlowMotionMode* GameTrace::ActiveZone() const {
    for (const engine::Ref<Game::SlowMotionMode>& zone : zones_) {
        if (zone && zone->SlowMotionModeOn()) return zone.Get();
    }
    return nullptr;
}

}  // namespace app
