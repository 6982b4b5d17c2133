/*
 * Checks clip loading and sampling against small JSON clips. The sampling cases load a shared
 * clip, sample it at one time, and compare the right upper arm, the hips offset and an untracked
 * joint with expected values. The malformed cases feed in JSON with a defect and check both the
 * file prefix and the entry named in the error. Rotations are compared by the angle between them,
 * not by components, because a quaternion and its negation mean the same rotation.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/clip.h"
#include "tests/engine/animation/sample_assets.h"

namespace {

using animation_test::kAttackClip;
using animation_test::kIdleClip;
using engine::Joint;

// Angle in degrees of the rotation taking `a` to `b` (precise near zero, unlike acos).
double DegreesBetween(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the conjugate is the inverse, so d is the rotation left over between
    // the two.
    const glm::quat d = glm::conjugate(a) * b;
    // The vector part has length sin(angle/2) and w is cos(angle/2), so atan2 gives half the
    // angle. Taking abs(w) treats d and -d alike and keeps the result within 0 to 180 degrees.
    return glm::degrees(2.0 * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

glm::quat AboutX(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0));
}

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A failed load
// is therefore reported here but still returns null, and the sampling test asserts the pointer
// before using it.
std::shared_ptr<engine::AnimationClip> Load(const nlohmann::json& j) {
    std::string error;
    auto clip = engine::LoadAnimationClip(j, "Anim/Test", error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

struct SampleCase {
    const char* what;
    // Points at one of the shared sample clips, which live for the whole program, so copying a
    // case does not copy the JSON.
    const nlohmann::json* clip;
    float time;
    float armDegreesAboutX;  // expected upperArmR rotation
    float hipsY;             // expected hips offset
};

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, InterpolatesKeys) {
    const SampleCase& c = GetParam();
    const auto clip = Load(*c.clip);
    ASSERT_TRUE(clip);
    const engine::Pose pose = clip->Sample(c.time);
    // The tolerance is in degrees; 0.05 absorbs float rounding yet is far below the roughly 2
    // degrees that separate slerp from a linear blend in the quarter-way case.
    EXPECT_NEAR(DegreesBetween(pose[Joint::UpperArmR], AboutX(c.armDegreesAboutX)), 0, 0.05) << c.what;
    EXPECT_NEAR(pose.hipsOffset.y, c.hipsY, 1e-5) << c.what;
    // Joints without a track stay at rest.
    EXPECT_NEAR(DegreesBetween(pose[Joint::Head], glm::quat(1, 0, 0, 0)), 0, 1e-4) << c.what;
}

// Times are in seconds, not fractions of the clip. In Idle, 0.125 is a quarter of the way from the
// key at 0 to the key at 0.5, giving 90 / 4 = 22.5 degrees. In Attack, 0.3125 is a quarter of the
// way from 0.25 to 0.5, giving -120 * 0.75 = -90. The hips have no key after 0.25, so they keep
// -0.1 up to the end while the arm goes on moving.
INSTANTIATE_TEST_SUITE_P(Keys, ClipSampling,
                         ::testing::Values(SampleCase{"first key", &kIdleClip, 0.0f, 0, 0},
                                           SampleCase{"middle key (Euler)", &kIdleClip, 0.5f, 90, 0},
                                           SampleCase{"last key", &kIdleClip, 1.0f, 0, 0},
                                           SampleCase{"halfway up", &kIdleClip, 0.25f, 45, 0},
                                           SampleCase{"a quarter up", &kIdleClip, 0.125f, 22.5f, 0},
                                           SampleCase{"halfway down", &kIdleClip, 0.75f, 45, 0},
                                           SampleCase{"before the start clamps", &kIdleClip, -1.0f, 0, 0},
                                           SampleCase{"past the end clamps", &kIdleClip, 3.0f, 0, 0},
                                           SampleCase{"negative key", &kAttackClip, 0.25f, -120, -0.1f},
                                           // Slerp, not a normalised linear blend: a quarter of the way from
                                           // -120 to 0 is exactly -90 (a linear blend would give about -92).
                                           SampleCase{"quarter towards quaternion key", &kAttackClip, 0.3125f,
                                                      -90, -0.1f},
                                           SampleCase{"hips between keys", &kAttackClip, 0.125f, -60, -0.05f},
                                           SampleCase{"hips hold last key", &kAttackClip, 0.5f, 0, -0.1f}));

// The Attack JSON has no "loop" member, so the check on its flag also fixes the default as false;
// Idle sets it to true explicitly.
TEST(ClipLoad, ReadsHeaderAndEvents) {
    const auto clip = Load(kAttackClip);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Attack");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_FALSE(clip->loop);
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].name, "Hit");
    EXPECT_TRUE(Load(kIdleClip)->loop);
}

struct BadClip {
    const char* json;
    const char* error;  // expected after "Anim/Bad: "
};

class MalformedClip : public ::testing::TestWithParam<BadClip> {};

TEST_P(MalformedClip, NamesFileAndEntry) {
    std::string error;
    // The text parses as JSON in each case, so a failure comes from the clip loader's own checks
    // and not from syntax.
    EXPECT_FALSE(engine::LoadAnimationClip(nlohmann::json::parse(GetParam().json), "Anim/Bad", error));
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test.
    EXPECT_EQ(error.rfind("Anim/Bad: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The misspelt "lenght" case also lacks a length, yet the error must mention the unknown member,
// which points at the typo. Indices in the paths count from 0: with keys at 0.5 and then 0.2, the
// error names head[1], the key that goes back in time, and not the one before it.
INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedClip,
    ::testing::Values(
        BadClip{R"([1, 2])", "expected an object"}, BadClip{R"({"name": "X"})", "length: missing"},
        BadClip{R"({"name": "X", "lenght": 1})", "lenght: unknown member"},
        BadClip{R"({"name": "X", "length": 0})", "length: must be greater than 0"},
        BadClip{R"({"name": "X", "length": "1"})", "length: expected a number"},
        BadClip{R"({"name": "X", "length": 1, "joints": {"elbowR": [{"t": 0, "euler": [0, 0, 0]}]}})",
                "joints.elbowR: unknown joint"},
        BadClip{R"({"name": "X", "length": 1, "joints": {"head": [{"t": 0, "euler": [0, 0, 0]},
                    {"t": 2, "euler": [0, 0, 0]}]}})",
                "joints.head[1].t: key time outside [0, length]"},
        BadClip{R"({"name": "X", "length": 1, "joints": {"head": [{"t": 0.5, "euler": [0, 0, 0]},
                    {"t": 0.2, "euler": [0, 0, 0]}]}})",
                "joints.head[1].t: key times must not decrease"},
        BadClip{R"({"name": "X", "length": 1, "joints": {"head": [{"t": 0, "euler": [0, 0]}]}})",
                "joints.head[0].euler: expected an array of 3 numbers"},
        BadClip{R"({"name": "X", "length": 1, "joints": {"head": [{"t": 0, "euler": [0, 0, 0],
                                                                 "quat": [1, 0, 0, 0]}]}})",
                "joints.head[0]: needs exactly one of"},
        BadClip{R"({"name": "X", "length": 1, "joints": {"head": [{"t": 0, "quat": [0, 0, 0, 0]}]}})",
                "joints.head[0].quat: quaternion has zero length"},
        BadClip{R"({"name": "X", "length": 1, "hips": [{"t": 0, "pos": [0, "a", 0]}]})",
                "hips[0].pos[1]: expected a number"},
        BadClip{R"({"name": "X", "length": 1, "events": [{"t": 0.5}]})", "events[0].name: missing"}));

}  // namespace
