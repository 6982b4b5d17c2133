/*
 * Holds the rest skeleton as a constant table and turns a pose into object-space joint matrices.
 * JointLocalMatrix combines a joint's table offset with the pose's rotation, and JointMatrices
 * chains those results from parent to child. Input poses are only read; blending builds a new one.
 */
#include "engine/animation/rig.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr glm::vec3 kUp(0, 1, 0);
constexpr glm::vec3 kDown(0, -1, 0);
constexpr glm::vec3 kForward(0, 0, 1);

// Rows are indexed by the Joint value, so their order must match the enum. Offsets add up along
// the chain at rest: footL sits at height 0.95 - 0.02 - 0.44 - 0.43 = 0.06.
const std::array<JointInfo, kJointCount> kLayout = {{
    {"hips", std::nullopt, {0.00f, 0.95f, 0.00f}, kUp, 0.12f, 0.14f},
    {"spine", Joint::Hips, {0.00f, 0.10f, 0.00f}, kUp, 0.20f, 0.13f},
    {"chest", Joint::Spine, {0.00f, 0.20f, 0.00f}, kUp, 0.25f, 0.16f},
    {"neck", Joint::Chest, {0.00f, 0.25f, 0.00f}, kUp, 0.08f, 0.05f},
    {"head", Joint::Neck, {0.00f, 0.08f, 0.00f}, kUp, 0.22f, 0.11f},
    {"upperArmL", Joint::Chest, {-0.19f, 0.22f, 0.00f}, kDown, 0.28f, 0.05f},
    {"forearmL", Joint::UpperArmL, {0.00f, -0.28f, 0.00f}, kDown, 0.25f, 0.045f},
    {"handL", Joint::ForearmL, {0.00f, -0.25f, 0.00f}, kDown, 0.09f, 0.04f},
    {"upperArmR", Joint::Chest, {0.19f, 0.22f, 0.00f}, kDown, 0.28f, 0.05f},
    {"forearmR", Joint::UpperArmR, {0.00f, -0.28f, 0.00f}, kDown, 0.25f, 0.045f},
    {"handR", Joint::ForearmR, {0.00f, -0.25f, 0.00f}, kDown, 0.09f, 0.04f},
    {"thighL", Joint::Hips, {-0.10f, -0.02f, 0.00f}, kDown, 0.44f, 0.07f},
    {"shinL", Joint::ThighL, {0.00f, -0.44f, 0.00f}, kDown, 0.43f, 0.055f},
    {"footL", Joint::ShinL, {0.00f, -0.43f, 0.04f}, kForward, 0.18f, 0.05f},
    {"thighR", Joint::Hips, {0.10f, -0.02f, 0.00f}, kDown, 0.44f, 0.07f},
    {"shinR", Joint::ThighR, {0.00f, -0.44f, 0.00f}, kDown, 0.43f, 0.055f},
    {"footR", Joint::ShinR, {0.00f, -0.43f, 0.04f}, kForward, 0.18f, 0.05f},
    {"weapon", Joint::HandR, {0.00f, -0.07f, 0.00f}, kForward, 0.00f, 0.00f},
}};

}  // namespace

const JointInfo& JointLayout(Joint joint) {
    return kLayout[static_cast<int>(joint)];
}

std::string_view JointName(Joint joint) {
    return JointLayout(joint).name;
}

std::optional<Joint> JointFromName(std::string_view name) {
    // The match is exact and case-sensitive: "handL" is found, "HandL" gives nullopt.
    for (int i = 0; i < kJointCount; ++i) {
        if (kLayout[i].name == name) return static_cast<Joint>(i);
    }
    return std::nullopt;
}

Pose BlendPoses(const Pose& a, const Pose& b, float weight) {
    Pose out;
    for (int i = 0; i < kJointCount; ++i)
        out.rotations[i] = glm::slerp(a.rotations[i], b.rotations[i], weight);
    // The weight is not clamped, so values outside 0 to 1 extrapolate. With y offsets 0 and -0.2,
    // weight 0.25 gives -0.05.
    out.hipsOffset = glm::mix(a.hipsOffset, b.hipsOffset, weight);
    return out;
}

glm::mat4 JointLocalMatrix(const Pose& pose, Joint joint) {
    const JointInfo& info = JointLayout(joint);
    glm::vec3 offset = info.offset;
    // Only the parentless hips take the pose's offset; the other joints inherit it through the
    // chain, and adding it again would shift them twice.
    if (!info.parent) offset += pose.hipsOffset;
    // Translation stands on the left so the joint turns about its own position; swapped, the
    // rotation would also swing the offset.
    return glm::translate(glm::mat4(1), offset) * glm::mat4_cast(pose[joint]);
}

std::array<glm::mat4, kJointCount> JointMatrices(const Pose& pose) {
    std::array<glm::mat4, kJointCount> out;
    for (int i = 0; i < kJointCount; ++i) {
        const JointInfo& info = kLayout[i];
        const glm::mat4 local = JointLocalMatrix(pose, static_cast<Joint>(i));
        // Parents come earlier in the joint order, so their matrices are already final.
        out[i] = info.parent ? out[static_cast<int>(*info.parent)] * local : local;
    }
    return out;
}

}  // namespace engine
