/*
 * Places an object at an animated joint by chaining three poses in LateUpdate: the figure in the
 * world, the joint in the figure, and the set offset in the joint.
 */
#include "gameplay/joint_follower.h"

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/object/object.h"
#include "engine/object/transform.h"

namespace Game {

void JointFollower::Describe(engine::FieldTable<JointFollower>& t) {
    t.Field("_animator", &JointFollower::_animator);
    t.Field("_joint", &JointFollower::_joint);
    t.Field("_localOffset", &JointFollower::_localOffset);
    t.Field("_localEuler", &JointFollower::_localEuler);
}

void JointFollower::LateUpdate() {
    const int joint = static_cast<int>(_joint);
    if (!_animator || joint < 0 || joint >= engine::kJointCount) return;
    const engine::Transform& figure = _animator->transform();
    // Joint matrices hold only a rotation and a translation, in the figure's object space.
    const glm::mat4& jointInFigure = _animator->JointMatrix(_joint);
    const glm::quat rotation = figure.Rotation() * glm::quat_cast(glm::mat3(jointInFigure));
    const glm::vec3 position = figure.TransformPoint(glm::vec3(jointInFigure[3]));
    // The offset turns with the joint: if the combined rotation is 90 degrees about z, an offset
    // of (1, 0, 0) puts the object one unit above the joint.
    transform().SetPosition(position + rotation * _localOffset);
    transform().SetRotation(rotation * engine::Transform::EulerToQuat(_localEuler));
}

}  // namespace Game
