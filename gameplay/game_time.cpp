/*
 * Looks up the time manager on each call and stores nothing, so a request made without one is
 * lost.
 */
#include "gameplay/game_time.h"

#include "core/time_manager.h"
#include "engine/log/log.h"

namespace Game {

void SetGameTimescale(float scale) {
    if (AppCore::ITimeManager* time = AppCore::TimeManager::Instance()) {
        time->SetTimescale(scale);
    } else {
        engine::LogError("there is no time manager; the time scale stays as it is (asked for {})", scale);
    }
}

}  // namespace Game
