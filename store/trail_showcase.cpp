/*
 * Counts the idle time of the demonstration character on one store page and asks the store for a
 * swing when the interval is full. OnEnable and Update share the counter, which restarts whenever
 * the page or the animation interrupts the wait.
 */
#include "store/trail_showcase.h"

#include "engine/object/world.h"
#include "gameplay/game_controller.h"
#include "store/store.h"
#include "ui/ui_manager.h"

namespace Game {

void TrailShowcase::Describe(engine::FieldTable<TrailShowcase>& t) {
    t.Field("_animator", &TrailShowcase::_animator)
        .Field("_interval", &TrailShowcase::_interval)
        .Field("_firstDelay", &TrailShowcase::_firstDelay);
}

void TrailShowcase::OnEnable() {
    // Starts the count part-way: with 1.2 and 0.2 it begins at 1.0, leaving 0.2 seconds to wait.
    _idleSeconds = _interval - _firstDelay;
}

void TrailShowcase::Update() {
    const GameController* controller = GameController::Instance();
    const UIManager* ui = controller ? controller->UI() : nullptr;
    Store* store = Store::Instance();
    const engine::Animator* animator = _animator.Get();
    if (!ui || !store || !animator) return;
    if (ui->CurrentShopPage() != ShopPage::SwordTail || !ui->NextClick()) {
        // Elsewhere or sliding: the first swing on the page comes _firstDelay after it is in.
        _idleSeconds = _interval - _firstDelay;
        return;
    }
    if (!animator->IsInState("Idle") || animator->IsInTransition()) {
        // A swing in progress clears the count, so the full interval is measured from its end.
        _idleSeconds = 0;
        return;
    }
    // Unscaled time keeps the wait the same when the game's time scale changes.
    _idleSeconds += world().time().UnscaledDeltaTime();
    if (_idleSeconds < _interval) return;
    _idleSeconds = 0;
    store->DemonstrationTrails();
}

}  // namespace Game
