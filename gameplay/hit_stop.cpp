#include "gameplay/hit_stop.h"

#include "core/time_manager.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/tween/tween.h"
#include "gameplay/game_time.h"

namespace Game {

void HitStop(float realSeconds) {
    AppCore::ITimeManager* time = AppCore::TimeManager::Instance();
    if (!time) {
        engine::LogError("there is no time manager; the hit-stop is left out");
        return;
    }
    const float before = time->LastTimeScale();
    if (before <= 0 || !engine::World::HasCurrent()) return;
    SetGameTimescale(0);
    engine::World::Current().tweens().DelayedCall(
        realSeconds,
        [before] {
            AppCore::ITimeManager* now = AppCore::TimeManager::Instance();
            if (now && now->LastTimeScale() == 0) SetGameTimescale(before);
        },
        engine::TweenClock::Real);
}

}  // namespace Game
