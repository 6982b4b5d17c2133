/*
 * Passes a component's queries on to its object and world, and turns changes of its enabled flag
 * into World notifications. Routines are started with the component as owner, which is how
 * StopAllRoutines finds them again.
 */
#include "engine/object/component.h"

#include "engine/object/object.h"
#include "engine/object/world.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const std::string& Component::ObjectName() const {
    return object_->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored at this point. On an inactive object nothing is notified, and
    // RefreshActiveState reads the flag when the object becomes active.
    if (destroyed_ || !object_ || !object_->ActiveInHierarchy()) return;
    if (enabled) {
        world().NotifyEnabled(*this);
    } else {
        world().NotifyDisabled(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) {
        LogError("cannot start a routine on '{}': it is inactive or disabled", ObjectName());
        return RoutineHandle();
    }
    return world().routines().Start(std::move(routine), RoutineOwner{this, Watch(), ObjectName()});
}

void Component::StopRoutine(const RoutineHandle& handle) {
    world().routines().Stop(handle);
}
void Component::StopAllRoutines() {
    world().routines().StopOwnedBy(this);
}

}  // namespace engine
