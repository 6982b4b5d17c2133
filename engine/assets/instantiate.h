#pragma once
// Instantiate: copies of live object trees.
//
// The original may be a loaded template (see resources.h) or any scene object. The copy gets
// the names, tags, layers, active flags and local transforms of the original's objects and a
// fresh component for each registered component, whose set-up fields (the field tables of
// fields.h) are copied. References to objects and components inside the copied tree point to
// their copies; references to anything outside stay as they are. State a component keeps
// outside its fields is not copied. Awake and OnEnable of the copy run once everything is
// set, in tree order, parents first.
//
// A component whose type is not registered (or cannot be default-constructed) is not copied:
// that is logged as an error naming the type, and the copy gets everything else.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/object.h"

namespace engine {

/// Copies `original`'s tree into the active scene, or under `parent` keeping the original's
/// local transform. Returns the copy's root, or nullptr (logged) if the original was destroyed.
Object* Instantiate(const Object& original, Object* parent = nullptr);

/// As above, then places the copy's root at the world `position` (world units) and `rotation`.
Object* Instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent = nullptr);

}  // namespace engine
