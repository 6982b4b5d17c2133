/*
 * Changes the time scale for a stretch of real time and lets a delayed callback undo it, provided
 * nobody asked for another scale meanwhile.
 */
#include "gameplay/hit_stop.h"

#include "core/time_manager.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/tween/tween.h"
#include "gameplay/game_time.h"

namespace Game {

void HoldTimescale(float scale, float realSeconds) {
    AppCore::ITimeManager* time = AppCore::TimeManager::Instance();
    if (!time) {
        engine::LogError("there is no time manager; the time scale is not held at {}", scale);
        return;
    }
    const float before = time->LastTimeScale();
    if (before == scale || !engine::World::HasCurrent()) return;
    SetGameTimescale(scale);
    // The delay runs on the real clock because at scale 0 a scaled one would never elapse; from 1,
    // HitStop sets 0 and the callback restores 1.
    engine::World::Current().tweens().DelayedCall(
        realSeconds,
        [scale, before] {
            AppCore::ITimeManager* now = AppCore::TimeManager::Instance();
            if (now && now->LastTimeScale() == scale) SetGameTimescale(before);
        },
        engine::TweenClock::Real);
}

void HitStop(float realSeconds) {
    HoldTimescale(0, realSeconds);
}

}  // namespace Game
