// World values of transforms in a hierarchy: kept between reads, they must still follow every
// change above them, and the version must tell whether anything moved.

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/world.h"

namespace {

// The local-to-world matrix worked out from the local values alone, up the parent chain.
glm::mat4 Composed(const engine::Object& o) {
    const engine::Transform& t = o.transform();
    // Read from right to left: a point is scaled first, then turned, then moved.
    const glm::mat4 local = glm::translate(glm::mat4(1), t.LocalPosition()) *
                            glm::mat4_cast(t.LocalRotation()) * glm::scale(glm::mat4(1), t.LocalScale());
    // The parent's matrix goes on the left, because local values are given in the parent's space.
    // The recursion ends at an object without a parent.
    return o.Parent() ? Composed(*o.Parent()) * local : local;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    // Compares each axis separately with a tolerance meant for float rounding, and names the axis
    // that is off.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " [" << i << "]";
}

// Root, middle and leaf, each away from the origin, turned and scaled.
class TransformChain : public ::testing::Test {
protected:
    TransformChain() {
        root.transform().SetLocalPosition({1, 2, 3});
        root.transform().SetLocalEulerAngles({0, 90, 0});
        middle.transform().SetLocalPosition({0, 1, 0});
        // The scale is equal on all axes here, so the starting chain has no shear. A later case
        // makes it uneven.
        middle.transform().SetLocalScale({2, 2, 2});
        leaf.transform().SetLocalPosition({1, 0, 0});
        leaf.transform().SetLocalEulerAngles({0, 0, 30});
    }

    // Every world value of the leaf agrees with the one composed from the local values.
    void ExpectLeafMatches(const std::string& what) {
        const glm::mat4 composed = Composed(leaf);
        const engine::Transform& t = leaf.transform();
        // The fourth column of the matrix holds the translation, which is the world position.
        ExpectNear(t.Position(), glm::vec3(composed[3]), what + ": position");
        ExpectNear(t.TransformPoint({0, 1, 0}), glm::vec3(composed * glm::vec4(0, 1, 0, 1)),
                   what + ": point");
        // Takes the composed world point back through the inverse and must arrive at the local
        // point it came from.
        ExpectNear(t.InverseTransformPoint(glm::vec3(composed * glm::vec4(0, 1, 0, 1))), {0, 1, 0},
                   what + ": inverse point");
        // Rotation and scale compose on their own (no shear from non-uniform scales).
        glm::quat rotation(1, 0, 0, 0);
        glm::vec3 scale(1);
        for (const engine::Object* o = &leaf; o; o = o->Parent()) {
            // Walking upwards, each parent's rotation is applied on the left, while the scales are
            // simply multiplied axis by axis.
            rotation = o->transform().LocalRotation() * rotation;
            scale *= o->transform().LocalScale();
        }
        // A quaternion and its negative describe the same rotation, so the absolute dot product
        // must be 1 whatever the sign.
        EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), rotation)), 1.0f, 1e-5f) << what << ": rotation";
        ExpectNear(t.LossyScale(), scale, what + ": scale");
    }

    // Must be declared before the references below: members are initialised in this order, and the
    // objects are created in this world. They all exist by the time the constructor body sets
    // their poses.
    engine::World world;
    engine::Object& root = world.CreateObject("Root");
    engine::Object& middle = world.CreateObject("Middle", &root);
    engine::Object& leaf = world.CreateObject("Leaf", &middle);
    engine::Object& other = world.CreateObject("Other");
};

TEST_F(TransformChain, WorldValuesFollowEveryChangeAboveThemAfterBeingRead) {
    struct Case {
        const char* name;
        // The changes run in this order on one chain, each building on the state left by those
        // before it. Reordering them would change what the later ones test.
        std::function<void()> change;
    } cases[] = {
        {"root moves",
         [&] {
             root.transform().SetPosition({-4, 0, 1});
         }},
        {"root turns",
         [&] {
             root.transform().SetRotation(engine::Transform::EulerToQuat({30, 0, 0}));
         }},
        {"middle scales",
         [&] {
             middle.transform().SetLocalScale({1, 3, 1});
         }},
        {"middle moves in world",
         [&] {
             middle.transform().Translate({0, 0, 5});
         }},
        {"leaf turns towards a point",
         [&] {
             leaf.transform().LookAt({10, 10, 10});
         }},
        {"leaf joins another parent, keeping its local pose", [&] { leaf.SetParent(&other, false); }},
        {"the new parent moves",
         [&] {
             other.transform().SetLocalPosition({0, -7, 0});
         }},
        {"leaf goes back under the middle", [&] { leaf.SetParent(&middle); }},
        {"middle becomes a root", [&] { middle.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        // Without this read nothing would be stored yet, and the check after the change would pass
        // even if stale values were never renewed.
        ExpectLeafMatches(std::string("before: ") + c.name);  // the leaf's values are now kept
        c.change();
        ExpectLeafMatches(c.name);
    }
}

TEST_F(TransformChain, ReparentingKeepsTheWorldPoseWhenAsked) {
    const glm::vec3 position = leaf.transform().Position();
    const glm::quat rotation = leaf.transform().Rotation();
    // Moves the future parent away from the origin first, so the leaf's local values have to
    // change for its world pose to stay put.
    other.transform().SetPosition({5, 5, 5});
    // Without a second argument the world pose is kept; passing false, as the cases above do,
    // keeps the local one instead.
    leaf.SetParent(&other);
    ExpectNear(leaf.transform().Position(), position, "position");
    EXPECT_NEAR(std::abs(glm::dot(leaf.transform().Rotation(), rotation)), 1.0f, 1e-5f);
    ExpectLeafMatches("after the move");
}

TEST_F(TransformChain, TheVersionChangesExactlyWhenTheWorldValuesMay) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a read", [&] { (void)leaf.transform().Position(); }, false},
        {"an unrelated object moves",
         [&] {
             other.transform().SetPosition({3, 3, 3});
         },
         false},
        {"a child of the leaf moves",
         [&] {
             // Changes below an object do not affect it, so adding and moving a child must leave
             // the leaf's version alone.
             world.CreateObject("Tip", &leaf).transform().SetLocalPosition({1, 1, 1});
         },
         false},
        {"the leaf moves",
         [&] {
             leaf.transform().SetLocalPosition({2, 0, 0});
         },
         true},
        {"the root turns",
         [&] {
             root.transform().SetLocalEulerAngles({0, 45, 0});
         },
         true},
        {"the root and then the middle change",
         [&] {
             // Two changes with no read in between: the second one meets world values that are
             // already out of date, and the leaf must still end up with a new version.
             root.transform().SetLocalScale({2, 2, 2});
             middle.transform().SetLocalPosition({0, 3, 0});
         },
         true},
        {"the leaf gets a new parent", [&] { leaf.SetParent(&other); }, true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = leaf.transform().Version();
        c.change();
        EXPECT_EQ(leaf.transform().Version() != before, c.moves) << c.name;
    }
}

}  // namespace
