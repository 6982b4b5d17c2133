/*
 * Shows the player how to draw the line, using a moving finger, arrows, a text and highlights on
 * the enemies, while game time stands still. Entering the trigger reveals these and starts
 * TutorialSceneStart, which plays the highlights, moves the finger and calls itself again when the
 * sweep completes. Setting _stopTutorial ends that loop at the next sweep, and a restart clears
 * the flag and hides everything. Since the time scale is 0 meanwhile, tweens, waits and particles
 * here all run on real time.
 */
#include "gameplay/tutorial.h"

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"
#include "engine/tween/transform_tweens.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/game_time.h"
#include "ui/ui_manager.h"

namespace Game {

void Tutorial::Describe(engine::FieldTable<Tutorial>& t) {
    t.Field("_finger", &Tutorial::_finger)
        .Field("_enemyParticles", &Tutorial::_enemyParticles)
        .Field("_enemies", &Tutorial::_enemies)
        .Field("_arrows", &Tutorial::_arrows)
        .Field("_duration", &Tutorial::_duration)
        .Field("_pointsForFinger", &Tutorial::_pointsForFinger);
}

void Tutorial::Start() {
    GameController* game = GameController::Instance();
    if (game) game->OnGameRestart.Subscribe(this, &Tutorial::OnGameRestartedHandler);
    if (_finger) {
        // Remembered before anything moves the finger, because each sweep starts again from this
        // place.
        _fingerPos = _finger->transform().Position();
        _finger->SetActive(false);
        _finger->transform().SetPosition(_fingerPos);
    } else {
        engine::LogError("Tutorial on \"{}\": the finger is not set", ObjectName());
    }
    // Has to be set before the SetText call below, which would otherwise not reach the interface.
    UI = game ? game->UI() : nullptr;
    SetText(false, "");
    StopHighlights();
    ShowArrows(false);
}

void Tutorial::OnDestroy() {
    if (GameController* game = GameController::Instance()) {
        game->OnGameRestart.Unsubscribe(this, &Tutorial::OnGameRestartedHandler);
    }
}

void Tutorial::OnTriggerEnter(engine::Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // The number of highlights stands for the size of the group and picks the text; with none or
    // more than three, no text is shown.
    const size_t highlights = _enemyParticles.size();
    if (highlights == 1) {
        SetText(true, "draw a line");
    } else if (highlights == 2 || highlights == 3) {
        SetText(true, "connect enemies with a line");
    }
    if (_finger) _finger->SetActive(true);
    ShowArrows(true);
    // Freezes game time; nothing in this class raises the scale again.
    SetGameTimescale(0);
    TutorialSceneStart();
}

void Tutorial::LateUpdate() {
    const engine::Time& time = world().time();
    // Real time that game time missed this frame. At scale 0 a 0.016 s frame gives 0.016, at scale
    // 0.1 it gives 0.0144, and at scale 1 it gives 0, so the highlights get no extra step in
    // normal play.
    const float behind = time.UnscaledDeltaTime() - time.DeltaTime();
    if (behind <= 0) return;
    for (const auto& highlight : _enemyParticles) {
        if (highlight && highlight->IsActiveAndEnabled()) highlight->Simulate(behind);
    }
}

void Tutorial::TutorialSceneStart() {
    // Looked at only between sweeps, so a sweep under way finishes before the hints disappear.
    if (_stopTutorial) {
        HideAll();
        return;
    }
    if (!_finger) return;
    engine::Transform& finger = _finger->transform();
    finger.SetPosition(_fingerPos);
    // Started before the finger's points are checked, so the highlights play even if the finger
    // has to stay still. In that case they play once, as no sweep completes to call this method
    // again.
    StartRoutine(Particle());
    // Up to two highlights need one straight move and one point; three or more need a bend and so
    // a second point.
    const size_t needed = _enemyParticles.size() < 3 ? 1 : 2;
    if (_pointsForFinger.size() < needed) {
        engine::LogError("Tutorial on \"{}\": the finger needs {} points and has {}; it stays still",
                         ObjectName(), needed, _pointsForFinger.size());
        return;
    }
    for (size_t i = 0; i < needed; ++i) {
        if (!_pointsForFinger[i]) {
            engine::LogError("Tutorial on \"{}\": finger point {} is not set; it stays still", ObjectName(),
                             i);
            return;
        }
    }
    engine::TweenEngine& tweens = world().tweens();
    // The callback may run after this component is destroyed, so it holds a checked reference
    // instead of a bare this.
    const engine::Ref<Tutorial> self(this);
    auto nextSweep = [self] {
        if (self) self->TutorialSceneStart();
    };
    const glm::vec3 first = _pointsForFinger[0]->transform().Position();
    if (needed == 1) {
        // On the scaled clock this tween would stand still at time scale 0, and nextSweep would
        // not be reached.
        engine::TweenMoveX(tweens, finger, first.x, _duration)
            .SetClock(engine::TweenClock::Real)
            .OnComplete(nextSweep);
        return;
    }
    const glm::vec3 second = _pointsForFinger[1]->transform().Position();
    // Two legs of _duration each: first only x changes, then x and y move together towards the
    // second point. A _duration of 1 makes a sweep of 2 s.
    tweens.Sequence()
        .Append(engine::TweenMoveX(tweens, finger, first.x, _duration).SetEase(engine::Ease::Linear))
        .Append(engine::TweenMoveX(tweens, finger, second.x, _duration).SetEase(engine::Ease::Linear))
        .Join(engine::TweenMoveY(tweens, finger, second.y, _duration).SetEase(engine::Ease::Linear))
        .SetClock(engine::TweenClock::Real)
        .SetTarget(&finger)
        .SetLifeWatch(_finger->Watch())
        .OnComplete(nextSweep);
}

engine::Routine Tutorial::Particle() {
    // Entries of the two lists pair up by index, and the shorter list sets the limit. Highlights
    // of enemies not yet selected are stopped so that they start afresh with the new sweep.
    for (size_t i = 0; i < _enemies.size() && i < _enemyParticles.size(); ++i) {
        if (_enemies[i] && !_enemies[i]->IsSelected() && _enemyParticles[i]) _enemyParticles[i]->Stop();
    }
    switch (_enemyParticles.size()) {
        case 1:
            co_await engine::WaitRealSeconds{0.3f};
            PlayHighlight(0);
            break;
        case 2:
            co_await engine::WaitRealSeconds{0.2f};
            PlayHighlight(0);
            co_await engine::WaitRealSeconds{0.3f};
            PlayHighlight(1);
            break;
        // The waits add up: the highlights start 0.2, 0.5 and 1.2 s after the sweep begins,
        // roughly following the finger from enemy to enemy.
        case 3:
            co_await engine::WaitRealSeconds{0.2f};
            PlayHighlight(0);
            co_await engine::WaitRealSeconds{0.3f};
            PlayHighlight(1);
            co_await engine::WaitRealSeconds{0.7f};
            PlayHighlight(2);
            break;
        default:
            break;
    }
}

void Tutorial::OnGameRestartedHandler() {
    // Lets the hints run again the next time the player enters the trigger.
    _stopTutorial = false;
    HideAll();
}

void Tutorial::HideAll() {
    if (_finger) _finger->SetActive(false);
    SetText(false, "");
    ShowArrows(false);
    StopHighlights();
}

void Tutorial::SetText(bool active, const std::string& text) {
    if (UI) {
        // A missing interface is reported only when there is text to show; the hiding calls from
        // Start and HideAll pass silently.
        UI->SetTutorialText(active, text);
    } else if (active) {
        engine::LogError("Tutorial on \"{}\": there is no interface to show \"{}\"", ObjectName(), text);
    }
}

void Tutorial::ShowArrows(bool show) {
    for (const auto& arrow : _arrows) {
        if (arrow) arrow->SetActive(show);
    }
}

void Tutorial::StopHighlights() {
    for (const auto& highlight : _enemyParticles) {
        if (highlight) highlight->Stop();
    }
}

void Tutorial::PlayHighlight(size_t index) {
    // Tolerates an index past the end and an unset entry, so Particle can call it without checks
    // of its own.
    if (index < _enemyParticles.size() && _enemyParticles[index]) _enemyParticles[index]->Play();
}

}  // namespace Game
