#pragma once
// The duel rules of the level check: what the boss duels rely on in a level template.
//
//   - the lists a duel indexes by an exchange's choice have the lengths it reads: a Sensei
//     trigger 2 way points, arrows and directions and 1 or 2 Sensei points, the Sensei 4 points;
//   - every way point a trigger sends the player to lies inside exactly one duel trigger, and
//     for the Sensei exactly on one of that trigger's two Sensei points (the Sensei attacks
//     toward the point the player does not stand on);
//   - no somersault passes through a third trigger on its way (its contact would start an
//     exchange in mid-air);
//   - every trigger is reached from the trigger the running player meets first;
//   - in the angry-ninja and winter-boss duels, every trigger finds a destination for each
//     battle stage it can be entered in (all courses of right answers are played through);
//     the angry ninja has 4 points, the winter boss's triggers 2 middle points and as many
//     arrows and directions as destinations, the angry ninja's triggers 3 of everything.

#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace Game::Tools {

/// Reports (object at fault or nullptr for the level, message) each broken duel rule of the
/// level built under `root`.
void CheckDuels(const engine::Object& root,
                const std::function<void(const engine::Object*, std::string)>& report);

}  // namespace Game::Tools
