/*
 * Checks the joint hierarchy and the matrices computed from a pose. Positions are read from those
 * matrices, first for the rest pose and then with the shoulder turned and the hips lowered, to
 * show that a change carries down to child joints.
 */
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/rig.h"

namespace {

using engine::Joint;

glm::vec3 PositionOf(const engine::Pose& pose, Joint j) {
    // glm matrices are indexed by column, and column 3 holds the translation.
    return glm::vec3(engine::JointMatrices(pose)[static_cast<int>(j)][3]);
}

TEST(Rig, JointNamesRoundTripAndParentsComeFirst) {
    for (int i = 0; i < engine::kJointCount; ++i) {
        const auto j = static_cast<Joint>(i);
        EXPECT_EQ(engine::JointFromName(engine::JointName(j)), j);
        // A parent's index must be lower than its child's, so a pass in index order meets the
        // parent first.
        if (auto parent = engine::JointLayout(j).parent) {
            EXPECT_LT(static_cast<int>(*parent), i);
        }
    }
    EXPECT_FALSE(engine::JointFromName("tail"));
}

TEST(Rig, RestFigureStandsOnTheGround) {
    const engine::Pose rest;
    // A joint's position is where it starts, so the head's length is added to reach the top of the
    // figure at 1.8.
    EXPECT_NEAR(PositionOf(rest, Joint::Head).y + engine::JointLayout(Joint::Head).length, 1.8f, 1e-4);
    const glm::vec3 ankle = PositionOf(rest, Joint::FootL);
    EXPECT_NEAR(ankle.y - engine::JointLayout(Joint::FootL).radius, 0.01f, 1e-4);
    EXPECT_GT(PositionOf(rest, Joint::HandR).x, 0);  // right side is +X
}

TEST(Rig, RotatingTheShoulderSwingsTheArmAndWeapon) {
    engine::Pose pose;
    const glm::vec3 shoulder = PositionOf(pose, Joint::UpperArmR);
    // -90° about X lifts the hanging arm forward (+Z).
    pose[Joint::UpperArmR] = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    const glm::vec3 hand = PositionOf(pose, Joint::HandR);
    EXPECT_NEAR(hand.y, shoulder.y, 1e-4);
    // The arm is now level, so its whole reach from shoulder to hand, 0.28 + 0.25 = 0.53, lies
    // along Z.
    EXPECT_NEAR(hand.z - shoulder.z, 0.28f + 0.25f, 1e-4);
    pose.hipsOffset = glm::vec3(0, -0.2f, 0);
    EXPECT_NEAR(PositionOf(pose, Joint::Weapon).y, shoulder.y - 0.2f, 1e-4);
}

}  // namespace
