#pragma once
// JointFollower: holds its object at one joint of an animated figure, so a sword stays in the
// fist and a headband on the head while the animator poses the rig.
//
// Every LateUpdate the object's world pose becomes the joint's pose (rig.h) on the animator's
// object, times `_localOffset` (position in metres and Euler degrees in the joint's frame).
// The animator poses its figure after LateUpdate, so the follower shows the pose of the frame
// before; at 60 frames a second that is not visible.

#include <glm/glm.hpp>

#include "engine/animation/rig.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class Animator;
}

namespace Game {

class JointFollower : public engine::Component {
public:
    static void Describe(engine::FieldTable<JointFollower>& t);

    void LateUpdate() override;

    /// The animator whose pose places this object (scene).
    engine::Ref<engine::Animator> _animator;
    /// The joint followed (scene; default the weapon attachment in the right fist).
    engine::Joint _joint = engine::Joint::Weapon;
    /// Position (metres) and rotation (Euler degrees) of this object in the joint's frame.
    glm::vec3 _localOffset{0};
    glm::vec3 _localEuler{0};
};

}  // namespace Game
