#pragma once
// The humanoid rig every animated character shares, and the Pose that animation produces.
//
// Axes follow Transform: the figure faces +Z (Forward), its right side is toward +X (Right),
// up is +Y. Units are world units (metres). The object's origin is on the ground between the
// feet.
//
// Joints and their rest layout (offset = where the joint sits in its parent's frame at rest;
// the bone of a joint runs from the joint along `axis` for `length`, with `radius` for a
// capsule or box of that size):
//
//   joint       parent      offset               axis   length  radius
//   hips        -           ( 0.00, 0.95, 0.00)  +Y     0.12    0.14
//   spine       hips        ( 0.00, 0.10, 0.00)  +Y     0.20    0.13
//   chest       spine       ( 0.00, 0.20, 0.00)  +Y     0.25    0.16
//   neck        chest       ( 0.00, 0.25, 0.00)  +Y     0.08    0.05
//   head        neck        ( 0.00, 0.08, 0.00)  +Y     0.22    0.11
//   upperArmL   chest       (-0.19, 0.22, 0.00)  -Y     0.28    0.05
//   forearmL    upperArmL   ( 0.00,-0.28, 0.00)  -Y     0.25    0.045
//   handL       forearmL    ( 0.00,-0.25, 0.00)  -Y     0.09    0.04
//   upperArmR   chest       ( 0.19, 0.22, 0.00)  -Y     0.28    0.05
//   forearmR    upperArmR   ( 0.00,-0.28, 0.00)  -Y     0.25    0.045
//   handR       forearmR    ( 0.00,-0.25, 0.00)  -Y     0.09    0.04
//   thighL      hips        (-0.10,-0.02, 0.00)  -Y     0.44    0.07
//   shinL       thighL      ( 0.00,-0.44, 0.00)  -Y     0.43    0.055
//   footL       shinL       ( 0.00,-0.43, 0.04)  +Z     0.18    0.05
//   thighR      hips        ( 0.10,-0.02, 0.00)  -Y     0.44    0.07
//   shinR       thighR      ( 0.00,-0.44, 0.00)  -Y     0.43    0.055
//   footR       shinR       ( 0.00,-0.43, 0.04)  +Z     0.18    0.05
//   weapon      handR       ( 0.00,-0.07, 0.00)  +Z     0.00    0.00   (attachment, not drawn)
//
// At rest the figure stands upright with its arms hanging down; the weapon attachment's +Z
// points forward out of the right fist, so a sword mesh modelled along +Z is held blade-forward.

#include <array>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// The joints, parents before children (so one pass in this order computes world poses).
enum class Joint : int {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    ForearmL,
    HandL,
    UpperArmR,
    ForearmR,
    HandR,
    ThighL,
    ShinL,
    FootL,
    ThighR,
    ShinR,
    FootR,
    Weapon,
};

constexpr int kJointCount = 18;

/// Rest layout of one joint (see the table above).
struct JointInfo {
    std::string_view name;        ///< name used in clip files, e.g. "upperArmR"
    std::optional<Joint> parent;  ///< none for the hips
    glm::vec3 offset;             ///< rest position in the parent's frame (object frame for hips), metres
    glm::vec3 axis;               ///< unit direction of the bone in the joint's own frame
    float length;                 ///< bone length in metres (0: an attachment point)
    float radius;                 ///< suggested thickness for drawing, metres
};

/// Rest layout of a joint.
const JointInfo& JointLayout(Joint joint);
/// Name of a joint as written in clip files.
std::string_view JointName(Joint joint);
/// Joint with this clip-file name, or none.
std::optional<Joint> JointFromName(std::string_view name);

/// A posture of the rig: the local rotation of each joint relative to its rest orientation,
/// and an offset of the hips from their rest position (object frame, metres).
struct Pose {
    std::array<glm::quat, kJointCount> rotations;
    glm::vec3 hipsOffset{0};

    /// The rest pose: every rotation identity, no hips offset.
    Pose() { rotations.fill(glm::quat(1, 0, 0, 0)); }

    glm::quat& operator[](Joint j) { return rotations[static_cast<int>(j)]; }
    const glm::quat& operator[](Joint j) const { return rotations[static_cast<int>(j)]; }
};

/// Pose between `a` (weight 0) and `b` (weight 1): rotations slerped, hips offset lerped.
Pose BlendPoses(const Pose& a, const Pose& b, float weight);

/// Object-space matrix of every joint for `pose` (index = joint): translation is where the
/// joint sits relative to the object's origin, rotation its orientation. Multiply by the
/// object's Transform::LocalToWorld() for world space.
std::array<glm::mat4, kJointCount> JointMatrices(const Pose& pose);
/// Matrix of one joint in its parent joint's frame (the object's frame for the hips) for
/// `pose`: JointMatrices multiplies these down the chain.
glm::mat4 JointLocalMatrix(const Pose& pose, Joint joint);

}  // namespace engine
