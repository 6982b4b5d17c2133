#pragma once
// Components of which one instance lives at a time and outlasts scene changes (the game's
// services and managers): the first to wake takes the place, and a copy woken later removes its
// own object.

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/world.h"

namespace engine {

/// How a copy that finds the place taken removes its object.
enum class CopyRemoval {
    EndOfFrame,  ///< World::Destroy: the object goes at the end of this frame.
    Now,         ///< World::DestroyImmediate: OnDisable and OnDestroy run at once.
};

/// Call from `self`'s Awake. When `instance` holds another live component, removes `self`'s
/// object as `removal` says and returns false; otherwise makes `self` the instance, keeps its
/// object across scene changes and returns true.
template <typename T>
bool ClaimSingleInstance(Ref<T>& instance, T& self, CopyRemoval removal) {
    if (instance && instance.Get() != &self) {
        if (removal == CopyRemoval::Now) {
            self.world().DestroyImmediate(self.object());
        } else {
            self.world().Destroy(self.object());
        }
        return false;
    }
    instance = &self;
    self.world().KeepAcrossScenes(self.object());
    return true;
}

}  // namespace engine
