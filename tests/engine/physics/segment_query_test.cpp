/*
 * Checks how far along a segment it first enters a capsule, box or sphere collider, against
 * distances worked out by hand. The tests build colliders on objects in the fixture's world and
 * hand a table of segments to one shared checker, which calls `SegmentEntry` for every row. A
 * distance of 0 stands for a segment that begins inside the shape or on its surface, an empty
 * optional for one that does not touch it.
 */
#include <cmath>
#include <optional>

#include "engine/physics/segment_query.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::SegmentEntry;

struct SegmentCase {
    const char* what;
    glm::vec3 from;
    glm::vec3 to;
    std::optional<float> entry;  // expected distance from `from`; nullopt for a miss
};

void ExpectEntries(const engine::Collider& collider, std::initializer_list<SegmentCase> cases) {
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<float> entry = SegmentEntry(collider, c.from, c.to);
        // A failure here leaves only this helper: the remaining rows are skipped while the calling
        // test goes on. Past it both optionals agree, so `c.entry` may be dereferenced below.
        ASSERT_EQ(entry.has_value(), c.entry.has_value());
        if (entry) {
            EXPECT_NEAR(*entry, *c.entry, 1e-4f);
        }
    }
}

TEST_F(PhysicsTest, SegmentEntryOfAnUprightCapsuleCountsSegmentsThatStartInsideOrOnIt) {
    // A standing figure: radius 0.35, 1.8 tall, its centre 0.9 above the feet at (3.5, 1.5).
    engine::Object& figure = world.CreateObject("Figure");
    figure.transform().SetPosition({3.5f, 1.5f, 0});
    auto& capsule = figure.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});

    // With the centre at y = 2.4 the sides stand at x = 3.15 and 3.85, so a segment from x = 2
    // enters after 1.15. The round top is centred at y = 2.95; a line at y = 3.2 passes 0.25 above
    // that, so its half chord is sqrt(0.06) ≈ 0.245 and it enters after about 0.255.
    ExpectEntries(capsule,
                  {
                      {"ends inside, starting just outside", {3.14f, 2.4f, 0}, {3.46f, 2.4f, 0}, 0.01f},
                      {"starts inside", {3.46f, 2.4f, 0}, {3.78f, 2.4f, 0}, 0.0f},
                      {"starts on the surface", {3.15f, 2.4f, 0}, {3.3f, 2.4f, 0}, 0.0f},
                      {"passes right through", {2, 2.4f, 0}, {5, 2.4f, 0}, 1.15f},
                      {"crosses from the right", {5, 2.4f, 0}, {2, 2.4f, 0}, 1.15f},
                      {"stops short", {2, 2.4f, 0}, {3.1f, 2.4f, 0}, std::nullopt},
                      {"through the round top",
                       {3, 3.2f, 0},
                       {4, 3.2f, 0},
                       0.5f - std::sqrt(0.35f * 0.35f - 0.25f * 0.25f)},
                      {"above the top", {3, 3.36f, 0}, {4, 3.36f, 0}, std::nullopt},
                      {"down the axis from above", {3.5f, 4, 0}, {3.5f, 2, 0}, 4 - 3.3f},
                      {"a point inside", {3.5f, 2, 0}, {3.5f, 2, 0}, 0.0f},
                      {"a point outside", {2, 2, 0}, {2, 2, 0}, std::nullopt},
                  });
}

TEST_F(PhysicsTest, SegmentEntryFollowsRotationAndLossyScale) {
    // A 1 × 1 box turned 45° about z and doubled along its own x: a diamond-like slab.
    engine::Object& slab = world.CreateObject("Slab");
    slab.transform().SetPosition({0, 0, 0});
    slab.transform().SetEulerAngles({0, 0, 45});
    slab.transform().SetLocalScale({2, 1, 1});
    auto& box = slab.AddComponent<engine::BoxCollider>();
    // Its long axis runs along (1, 1) with half length 1; across it the half width is 0.5.
    const float halfDiagonal = std::sqrt(2.0f);
    // The miss starts at (0.9, -0.2), inside an unturned 2 × 1 box, but lies (0.9 + 0.2) / √2 ≈
    // 0.78 across the turned one, beyond its half width of 0.5.
    ExpectEntries(box, {
                           {"along the long axis", {-2, -2, 0}, {0, 0, 0}, 2 * halfDiagonal - 1},
                           {"across the middle", {1, -1, 0}, {-1, 1, 0}, halfDiagonal - 0.5f},
                           {"beside the tip, where the unturned box would be",
                            {0.9f, -0.2f, 0},
                            {0.9f, -0.9f, 0},
                            std::nullopt},
                       });

    // A capsule lying along x on a parent scaled by 2: radius 0.5 → 1, length 3 → 6.
    engine::Object& parent = world.CreateObject("Parent");
    parent.transform().SetLocalScale({2, 2, 2});
    engine::Object& log = world.CreateObject("Log", &parent);
    log.transform().SetLocalPosition({0, 5, 0});
    auto& capsule = log.AddComponent<engine::CapsuleCollider>();
    capsule.SetDirection(0);
    capsule.SetHeight(3);
    // The parent's scale also moves the child, from local y = 5 to 10 in the world. The capsule
    // spans x = -3 to 3 there, so a segment from x = -5 enters after 2 and one at x = 3.5 misses.
    ExpectEntries(capsule, {
                               {"from its end", {-5, 10, 0}, {0, 10, 0}, 2.0f},
                               {"down through the side", {2, 13, 0}, {2, 9, 0}, 2.0f},
                               {"past the end", {3.5f, 13, 0}, {3.5f, 7, 0}, std::nullopt},
                           });

    auto& ball = log.AddComponent<engine::SphereCollider>();
    ball.SetRadius(0.25f);
    // 0.25 doubled is 0.5, so the ball's top is at y = 10.5, which is 1.5 below the start.
    ExpectEntries(ball, {{"radius by the largest scale", {0, 12, 0}, {0, 10, 0}, 1.5f}});
}

}  // namespace
}  // namespace physics_test
