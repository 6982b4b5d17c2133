/*
 * Casts rays and overlap spheres into small hand-placed scenes and compares the colliders found
 * and their distances with values derived from position, size and scale. Most scenes are rows of
 * boxes along +X, where the expected distance is the shape's centre minus its half extent. Queries
 * pick up pending changes by themselves, so many tests query without stepping, and where Steps
 * does appear it shows that a step leaves the answer unchanged or sets a state to move away from.
 * The last two tests cover components built from JSON and colliders older than the physics module.
 */
#include <algorithm>
#include <functional>

#include "engine/assets/fields.h"
#include "engine/assets/loader.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::RaycastHit;

// Keeps the order of the hits, so comparing the result with a list checks the sorting as well as
// the selection.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->ObjectName());
    return out;
}

constexpr int kEnemyLayer = 8;

class RaycastTest : public PhysicsTest {
protected:
    // Along +X from the origin: enemies at 3 and 6, a box on the ignore-ray-cast layer between
    // them, a wall at 10; a box behind the origin and one above the line must never be hit.
    RaycastTest() {
        // Box returns references to components owned by the world, so their addresses stay valid
        // after the list is built.
        for (auto* e : {&Box("Enemy1", {3, 0, 0}), &Box("Enemy2", {6, 0, 0})}) {
            e->object().SetTag("Enemy");
            e->object().SetLayer(kEnemyLayer);
        }
        Box("Ignored", {4.5f, 0, 0}).object().SetLayer(engine::kIgnoreRaycastLayer);
        Box("Wall", {10, 0, 0}, {1, 4, 4});
        Box("Behind", {-3, 0, 0});
        Box("Above", {5, 3, 0});
    }
};

TEST_F(RaycastTest, AllHitsAlongTheSegmentComeNearestFirstAndSkipTheIgnoreLayer) {
    // No step has run yet: queries bring the world up to date themselves.
    const auto hits = physics.RaycastAll({0, 0, 0}, {2, 0, 0}, 20);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Enemy1", "Enemy2", "Wall"}));
    const float expected[] = {2.5f, 5.5f, 9.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, expected[i], 1e-3f) << i;
        EXPECT_NEAR(hits[i].point.x, expected[i], 1e-3f) << i;
        // The normal faces back along the ray, since the rays enter through the sides that look
        // towards -X.
        EXPECT_NEAR(glm::dot(hits[i].normal, glm::vec3(-1, 0, 0)), 1.0f, 1e-3f) << i;
        EXPECT_EQ(hits[i].rigidbody, nullptr);
    }
    // A limit of 8 ends between the second enemy's face at 5.5 and the wall's at 9.5.
    EXPECT_EQ(Names(physics.RaycastAll({0, 0, 0}, {1, 0, 0}, 8)),
              (std::vector<std::string>{"Enemy1", "Enemy2"}));

    const auto nearest = physics.Raycast({0, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->collider->ObjectName(), "Enemy1");
    // The nearest face is at 2.5, so a ray of length 2 ends in front of it and the result is
    // empty.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 2));
}

TEST_F(RaycastTest, LayerMaskAndTriggerFilters) {
    // The trigger's face at x = 1 makes it the nearest candidate, so whether triggers count
    // decides the first hit whenever the mask lets it through.
    Box("Mist", {1.5f, 0, 0}).SetTrigger(true);
    struct Case {
        std::uint32_t mask;
        bool triggers;
        // Name of the nearest object expected, or null when the ray must hit nothing.
        const char* first;
    } cases[] = {
        {engine::kAllLayers, true, "Mist"},
        {engine::kAllLayers, false, "Enemy1"},
        {engine::kAllLayers & ~(1u << kEnemyLayer), false, "Wall"},
        {1u << kEnemyLayer, true, "Enemy1"},
        // Asking for the ignore layer explicitly still skips it.
        {1u << engine::kIgnoreRaycastLayer, true, nullptr},
    };
    for (const auto& c : cases) {
        const auto hit = physics.Raycast({0, 0, 0}, {1, 0, 0}, 20, c.mask, c.triggers);
        if (!c.first) {
            EXPECT_FALSE(hit) << c.mask;
            continue;
        }
        ASSERT_TRUE(hit) << c.first;
        EXPECT_EQ(hit->collider->ObjectName(), c.first);
    }
}

TEST_F(PhysicsTest, RaycastSeesCollidersMovedThisFrame) {
    auto& box = Box("Crate", {5, 0, 0});
    Steps(1);
    box.transform().SetPosition({3, 0, 0});
    auto hit = physics.Raycast({0, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    // The centre at 3 minus half the width gives 2.5. An answer from the stepped position would be
    // 4.5.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

    box.SetSize({3, 1, 1});
    hit = physics.Raycast({0, 0, 0}, {1, 0, 0}, 20);
    ASSERT_TRUE(hit);
    // Resizing counts as a change too: 3 - 3 / 2 = 1.5, again without a step.
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, QueriesSeeEveryKindOfMoveSinceTheLastLook) {
    // A static box under a parent, and a body with a solid child; each move below changes the
    // distance a ray along +X at the shape's height meets it at.
    engine::Object& stand = world.CreateObject("Stand");
    auto& crate = Box("Crate", {5, 0, 0}, glm::vec3(1), &stand);
    engine::Object& cart = world.CreateObject("Cart");
    cart.transform().SetPosition({8, 3, 0});
    Body(cart, true);
    auto& load = Box("Load", {0, 0, 0}, glm::vec3(1), &cart);
    Steps(1);
    // The moves add up: each case starts from the state the one before it left, so reordering or
    // removing a case changes the distances after it. The crate is probed at y = 0 and the load at
    // y = 3, and the two never reach into each other's ray.
    struct Case {
        const char* name;
        std::function<void()> move;
        float y;
        float distance;
    } cases[] = {
        {"nothing moved", [] {}, 0, 4.5f},
        {"the parent moved",
         [&] {
             // The crate's world centre goes from 5 to 3, and its face to 2.5.
             stand.transform().SetPosition({-2, 0, 0});
         },
         0, 2.5f},
        {"the parent grew",
         [&] {
             // The local offset of 5 doubles along with the box: -2 + 10 = 8 for the centre, and a
             // half width of 1 puts the face at 7.
             stand.transform().SetLocalScale({2, 2, 2});
         },
         0, 7},
        {"the centre moved",
         [&] {
             // The offset is scaled by the parent as well, so 1 becomes 2 and the face moves from
             // 7 to 9.
             crate.SetCenter({1, 0, 0});
         },
         0, 9},
        {"the body's child moved",
         [&] {
             // The load moves inside its body while the body stays at 8: 8 - 2 - 0.5 = 5.5.
             load.transform().SetLocalPosition({-2, 0, 0});
         },
         3, 5.5f},
        {"the child's centre moved",
         [&] {
             // Nothing is scaled here, so the face shifts by exactly 1, to 6.5.
             load.SetCenter({1, 0, 0});
         },
         3, 6.5f},
        {"the body moved",
         [&] {
             // The child's offsets ride along with the body: 10 - 2 + 1 - 0.5 = 8.5.
             cart.transform().SetPosition({10, 3, 0});
         },
         3, 8.5f},
    };
    for (const Case& c : cases) {
        c.move();
        for (int look = 0; look < 2; ++look) {  // a second look finds nothing new
            const auto hit = physics.Raycast({0, c.y, 0}, {1, 0, 0}, 50);
            ASSERT_TRUE(hit) << c.name;
            EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.name;
        }
        // A step must not undo or repeat the change. The cart is kinematic and the crate has no
        // body, so neither drifts.
        Steps(1);
        const auto hit = physics.Raycast({0, c.y, 0}, {1, 0, 0}, 50);
        ASSERT_TRUE(hit) << c.name << " after a step";
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.name << " after a step";
    }
}

TEST_F(PhysicsTest, ShapesFollowTheLossyScale) {
    // A box scales per axis, position offset included. A sphere keeps its shape and takes the
    // largest axis: 0.5 * 3 = 1.5, so its face is at 8.5. A capsule along y widens with the x
    // scale, from 0.5 to 1, which gives 9.
    struct Case {
        const char* name;
        glm::vec3 parentScale;
        void (*make)(engine::Object&);
        float distance;  // from a ray along +X to a shape centred at x = 10
    } cases[] = {
        {"box", {2, 2, 2}, [](engine::Object& o) { o.AddComponent<engine::BoxCollider>(); }, 9},
        {"box centre",
         {2, 1, 1},
         [](engine::Object& o) {
             // Scaled by 2 in x, the offset puts the centre at 8, and the half width of 1 brings
             // the face to 7.
             o.AddComponent<engine::BoxCollider>().SetCenter({-1, 0, 0});
         },
         7},
        {"sphere", {1, 3, 1}, [](engine::Object& o) { o.AddComponent<engine::SphereCollider>(); }, 8.5f},
        {"capsule along x",
         {1, 1, 1},
         [](engine::Object& o) {
             auto& c = o.AddComponent<engine::CapsuleCollider>();
             // Direction 0 lays the capsule along x. The height of 3 includes the rounded ends, so
             // the tip is at 10 - 1.5 = 8.5.
             c.SetDirection(0);
             c.SetHeight(3);
         },
         8.5f},
        {"capsule along y",
         {2, 1, 1},
         [](engine::Object& o) { o.AddComponent<engine::CapsuleCollider>(); },
         9},
    };
    float z = 0;
    for (const auto& c : cases) {
        // Each case on its own lane; the scale comes from a parent to exercise the lossy scale.
        engine::Object& parent = world.CreateObject("Parent");
        parent.transform().SetLocalScale(c.parentScale);
        parent.transform().SetPosition({10, 0, z});
        engine::Object& shape = world.CreateObject(c.name, &parent);
        c.make(shape);
        const auto hit = physics.Raycast({0, 0, z}, {1, 0, 0}, 20);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->ObjectName(), c.name);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f) << c.name;
        // Earlier shapes stay in the world, so the next ray needs a lane of its own.
        z += 20;
    }
}

TEST_F(PhysicsTest, QueriesNameTheChildColliderOfACompoundBody) {
    engine::Object& root = world.CreateObject("Ship");
    root.transform().SetPosition({5, 0, 0});
    auto& rb = Body(root);
    Box("Hull", {0, 0, 0}, glm::vec3(1), &root);
    Box("Mast", {0, 3, 0}, glm::vec3(1), &root);
    Steps(1);

    for (const auto& [y, name] : {std::pair(0.0f, "Hull"), std::pair(3.0f, "Mast")}) {
        const auto hit = physics.Raycast({0, y, 0}, {1, 0, 0}, 20);
        ASSERT_TRUE(hit) << name;
        EXPECT_EQ(hit->collider->ObjectName(), name);
        // Neither child has a body, so both the hit and the collider name the ship's body on the
        // parent, while the collider itself still tells hull from mast.
        EXPECT_EQ(hit->rigidbody, &rb);
        EXPECT_EQ(hit->collider->attachedRigidbody(), &rb);
    }

    std::vector<std::string> overlapping;
    // The mast's top is at 3.5, 0.4 below the sphere's centre and within its radius of 0.6. The
    // hull's top at 0.5 is far out of reach.
    for (Collider* c : physics.OverlapSphere({5, 3.9f, 0}, 0.6f)) overlapping.push_back(c->ObjectName());
    EXPECT_EQ(overlapping, (std::vector<std::string>{"Mast"}));
    // The gap between hull and mast runs from 0.5 to 2.5, so its middle is 1 m from both: a radius
    // of 1.2 touches the two boxes and 0.9 touches none.
    EXPECT_EQ(physics.OverlapSphere({5, 1.5f, 0}, 1.2f).size(), 2u);
    EXPECT_TRUE(physics.OverlapSphere({5, 1.5f, 0}, 0.9f).empty());
}

TEST_F(PhysicsTest, ComponentsBuildFromAssetFields) {
    const auto entry = engine::Json::parse(R"({
        "name": "Barrel", "position": [10, 0, 0],
        "components": [
            {"type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true, "constraints": 56},
            {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0, 0]}
        ],
        "children": [
            {"name": "Lid", "position": [0, 3, 0],
             "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 4, "direction": 0}]},
            {"name": "Sensor", "position": [0, -3, 0],
             "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true, "center": [-1, 0, 0]}]}
        ]})");
    std::string error;
    engine::Object* barrel = engine::BuildObject(world, entry, "barrel.json", nullptr, &error);
    // Has to be fatal, because the following lines dereference the pointer. On failure the
    // loader's message is printed.
    ASSERT_NE(barrel, nullptr) << error;
    auto* rb = barrel->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->Mass(), 3);
    EXPECT_TRUE(rb->IsKinematic());
    // Ties the number 56 in the JSON to the named constant, so renumbering the flags would break
    // existing asset data and fail here.
    EXPECT_EQ(rb->Constraints(), engine::RigidbodyConstraints::FreezeRotation);

    // The faces follow from the fields: the barrel is 2 wide, 10 - 1 = 9; the lid is 4 long along
    // x, 10 - 2 = 8; the sensor's centre is shifted to 9 and its radius is 1, which gives 8.
    struct Probe {
        float y;
        const char* name;
        float distance;
    } probes[] = {{0, "Barrel", 9}, {3, "Lid", 8}, {-3, "Sensor", 8}};
    for (const auto& p : probes) {
        const auto hit = physics.Raycast({0, p.y, 0}, {1, 0, 0});
        ASSERT_TRUE(hit) << p.name;
        EXPECT_EQ(hit->collider->ObjectName(), p.name);
        EXPECT_NEAR(hit->distance, p.distance, 2e-3f) << p.name;
        // The children declare no Rigidbody, so their colliders belong to the barrel's body.
        EXPECT_EQ(hit->rigidbody, rb);
    }
    // The same ray hit the sensor above with default arguments, so excluding triggers is what
    // empties the result.
    EXPECT_FALSE(physics.Raycast({0, -3, 0}, {1, 0, 0}, 20, engine::kAllLayers, false))
        << "the sensor is a trigger";
}

// Uses a plain TEST because the fixture adds the physics module before a test body can create
// anything. Here the collider has to exist first, so the module must find it later instead of
// being told when it is enabled.
TEST(PhysicsModule, CollidersEnabledBeforeTheModuleJoinAtTheFirstStep) {
    engine::World world;
    world.CreateObject("Early").AddComponent<engine::BoxCollider>();
    auto& physics = world.AddModule<engine::Physics>();
    world.Step(world.time().FixedDeltaTime());
    const auto hit = physics.Raycast({-5, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->ObjectName(), "Early");
}

}  // namespace
}  // namespace physics_test
