/*
 * Checks which contact reports reach which components, how often and in what order. Overlaps are
 * created by stepping, by moving transforms, or by switching colliders and objects on, and
 * ContactLog, Runner or Witness record the callbacks that follow. Enter and stay reports come out
 * of world.Step, whereas disabling a collider, or deactivating or destroying its object, delivers
 * the exit inside that call. Several checks therefore stand directly after such a call, with no
 * step between, and moving them past a Steps call would weaken them.
 */
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Kinds = std::vector<std::string>;

/// Runs right along X at a fixed speed and counts contacts with objects tagged "Ground".
class Runner : public engine::Component {
public:
    void FixedUpdate() override {
        auto* rb = object().GetComponent<engine::Rigidbody>();
        // The vertical speed is carried over so that gravity and the slope's push keep acting.
        // Writing 0 here would cancel the fall in every step and the runner might never land.
        rb->SetVelocity({speed, rb->Velocity().y, 0});
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        if (c.object->CompareTag("Ground")) ++enters;
    }
    void OnCollisionStay(const engine::Collision& c) override {
        if (!c.object->CompareTag("Ground")) return;
        ++stays;
        // A fatal assertion leaves just this callback, not the test. That is enough to protect the
        // contacts[0] access below, and the failure is still recorded.
        ASSERT_FALSE(c.contacts.empty());
        normal = c.contacts[0].normal;
    }
    void OnCollisionExit(const engine::Collision& c) override {
        if (c.object->CompareTag("Ground")) ++exits;
    }
    float speed = 3;
    int enters = 0, stays = 0, exits = 0;
    glm::vec3 normal{0};
};

TEST_F(PhysicsTest, CapsuleRunningUpASlopeStaysInContactEveryStep) {
    constexpr float kSlope = 20;
    auto& ground = Box("Ground", {0, 0, 0}, {40, 1, 6});
    ground.object().SetTag("Ground");
    ground.transform().SetEulerAngles({0, 0, kSlope});
    // Read after the rotation, so this is the tilted normal that the reported contact normal is
    // compared with.
    const glm::vec3 surfaceNormal = ground.transform().Up();

    engine::Object& player = world.CreateObject("Player");
    // Over the slope at x ≈ -9, a little above its surface.
    player.transform().SetPosition(ground.transform().TransformPoint({-10, 0.5f, 0}) + glm::vec3(0, 1.3f, 0));
    player.AddComponent<engine::CapsuleCollider>();
    auto& rb = Body(player, false, true);
    rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                      engine::RigidbodyConstraints::FreezePositionZ);
    auto& runner = player.AddComponent<Runner>();
    const glm::vec3 start = player.transform().Position();

    int landing = 0;
    // Waits for the first contact instead of assuming a landing step. The limit of 50 steps, one
    // second, keeps a missed slope from looping forever.
    while (runner.enters == 0 && landing < 50) {
        Steps(1);
        ++landing;
    }
    ASSERT_EQ(runner.enters, 1) << "never landed";
    for (int i = 1; i <= 100; ++i) {
        Steps(1);
        // The landing step reports enter without a stay, so the count starts at zero and must grow
        // by exactly one per step. A single lost contact fails at the step where it happens.
        ASSERT_EQ(runner.stays, i) << "step " << i;
    }
    EXPECT_EQ(runner.enters, 1);
    EXPECT_EQ(runner.exits, 0);
    // A dot product above 0.99 allows about 8 degrees between the unit vectors. It also fixes the
    // sign: the normal points out of the ground towards the runner.
    EXPECT_GT(glm::dot(runner.normal, surfaceNormal), 0.99f);

    // It went up the slope: about 6 m right and tan(20°) of that up, and never turned.
    const glm::vec3 moved = player.transform().Position() - start;
    EXPECT_GT(moved.x, 5.0f);
    // For 6 m to the right the rise is 6 * 0.364, about 2.2 m. The start position lies above the
    // slope, so the initial drop takes a little off the rise and the tolerance has to cover it.
    EXPECT_NEAR(moved.y, moved.x * std::tan(glm::radians(kSlope)), 0.4f);
    EXPECT_NEAR(player.transform().Position().z, 0, 1e-4f);
    // A quaternion and its negative describe the same rotation, hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(player.transform().Rotation(), glm::quat(1, 0, 0, 0))), 0.9999f);
}

TEST_F(PhysicsTest, TriggerDisabledAndReEnabledWhileOverlappingEntersAgain) {
    auto& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.SetTrigger(true);
    auto& zoneLog = zone.object().AddComponent<ContactLog>();
    auto& visitor = Box("Visitor", {0.5f, 0, 0});
    Body(visitor.object());
    auto& visitorLog = visitor.object().AddComponent<ContactLog>();

    Steps(3);
    EXPECT_EQ(zoneLog.Kinds(), (Kinds{"trigger enter Visitor"}));
    EXPECT_EQ(visitorLog.Kinds(), (Kinds{"trigger enter Zone"}));

    // Switching the collider off ends its contacts at once; with its object still active, the
    // components beside it hear the exit as well as the other side.
    zone.SetEnabled(false);
    EXPECT_EQ(zoneLog.Kinds(), (Kinds{"trigger enter Visitor", "trigger exit Visitor"}));
    EXPECT_EQ(visitorLog.Kinds(), (Kinds{"trigger enter Zone", "trigger exit Zone"}));
    Steps(3);
    // Further steps must not repeat the exit for a collider that has already left.
    EXPECT_EQ(zoneLog.entries.size(), 2u);

    zone.SetEnabled(true);
    // Unlike the exit, the new enter needs a step, because that is when the overlap is found
    // again.
    Steps(1);
    EXPECT_EQ(zoneLog.Count("trigger enter"), 2);
    EXPECT_EQ(visitorLog.Count("trigger enter"), 2);

    // Deactivating the zone's object: only the visitor hears about it.
    zone.object().SetActive(false);
    EXPECT_EQ(visitorLog.Count("trigger exit"), 2);
    EXPECT_EQ(zoneLog.Count("trigger exit"), 1);
    Steps(2);
    // Two enter and exit pairs make four entries for the visitor. The zone has three, as its
    // second exit went unheard.
    EXPECT_EQ(visitorLog.entries.size(), 4u);
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformMeetsTriggers) {
    // A pair is reported when at least one side is a trigger. Two solids that are both static or
    // kinematic report nothing, even while they overlap.
    struct Case {
        const char* name;
        bool zoneTrigger;
        bool zoneBody;  // the zone is a kinematic body too
        bool moverTrigger;
        bool reported;
    } cases[] = {
        {"kinematic into static trigger", true, false, false, true},
        {"kinematic into kinematic trigger", true, true, false, true},
        {"kinematic trigger into static solid", false, false, true, true},
        {"kinematic into static solid", false, false, false, false},
        {"kinematic into kinematic solid", false, true, false, false},
    };
    float z = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& zone = Box("Zone", {0, 0, z}, {2, 2, 2});
        zone.SetTrigger(c.zoneTrigger);
        if (c.zoneBody) Body(zone.object(), true);
        auto& log = zone.object().AddComponent<ContactLog>();
        auto& mover = Box("Mover", {-5, 0, z});
        mover.SetTrigger(c.moverTrigger);
        Body(mover.object(), true);

        // The zone spans -1 to 1 and the mover is 1 wide, so -3 is clear, -1 and 0 overlap, and -3
        // is clear again. The repeated 0 leaves the mover at rest inside for a step, which must
        // cause neither an exit nor a second enter.
        for (float x : {-3.0f, -1.0f, 0.0f, 0.0f, -3.0f, -5.0f}) {
            mover.transform().SetPosition({x, 0, z});
            Steps(1);
            // Exact equality also holds for the solid zones: they neither stop nor push back a
            // kinematic body.
            EXPECT_EQ(mover.transform().Position(), glm::vec3(x, 0, z));
        }
        const Kinds expected = c.reported ? Kinds{"trigger enter Mover", "trigger exit Mover"} : Kinds{};
        EXPECT_EQ(log.Kinds(), expected);
        // Zones and movers from earlier cases stay in the world, so the next case needs a lane out
        // of their reach.
        z += 10;
    }
}

TEST_F(PhysicsTest, ReportsReachTheColliderObjectAndItsBodyObject) {
    auto& pickup = Box("Pickup", {0, 0, 0});
    pickup.SetTrigger(true);
    auto& pickupLog = pickup.object().AddComponent<ContactLog>();

    engine::Object& player = world.CreateObject("Player");
    player.transform().SetPosition({0, 1, 0});
    Body(player, true);
    auto& playerLog = player.AddComponent<ContactLog>();
    // Positions are local to the player at y = 1. The feet end up at 0, inside the pickup, and the
    // head at 2, well clear of it, so one collider of the body touches.
    auto& feet = Box("Feet", {0, -1, 0}, glm::vec3(0.5f), &player);
    auto& feetLog = feet.object().AddComponent<ContactLog>();
    Box("Head", {0, 1, 0}, glm::vec3(0.5f), &player);
    Steps(1);

    EXPECT_EQ(feet.attachedRigidbody(), player.GetComponent<engine::Rigidbody>());
    EXPECT_EQ(pickupLog.Kinds(), (Kinds{"trigger enter Feet"}));
    EXPECT_EQ(feetLog.Kinds(), (Kinds{"trigger enter Pickup"}));
    // The player object has no collider of its own and hears the report through its body. The
    // pickup, in turn, is told about the collider's object, Feet, not about the player.
    EXPECT_EQ(playerLog.Kinds(), (Kinds{"trigger enter Pickup"}));
}

TEST_F(PhysicsTest, DeactivatingAnObjectTakesItsBodyOutOfTheWorld) {
    auto& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto& groundLog = ground.object().AddComponent<ContactLog>();
    auto& crate = Box("Crate", {0, 2, 0});
    Body(crate.object(), false, true);
    auto& crateLog = crate.object().AddComponent<ContactLog>();

    Steps(60);
    ASSERT_EQ(groundLog.Count("collision enter"), 1);
    // The crate falls 1.5 m, which takes about 28 of the 60 steps and leaves about 32 stays. Fewer
    // steps or a higher start would break this bound.
    ASSERT_GT(groundLog.Count("collision stay"), 30);
    // A fall of 1.5 m ends at about sqrt(2 * 9.81 * 1.5) = 5.4 m/s, so -4 leaves a margin. Each
    // side sees the other's velocity relative to its own, hence the opposite signs in the next
    // check.
    EXPECT_LT(crateLog.entries[0].relativeVelocity.y, -4) << "the crate was falling onto the ground";
    EXPECT_EQ(groundLog.entries[0].relativeVelocity, -crateLog.entries[0].relativeVelocity);
    EXPECT_GT(crateLog.entries[0].normal.y, 0.99f)
        << "normals point from the other side towards the receiver";
    EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.02f);
    auto hit = physics.Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &crate);

    crate.object().SetActive(false);
    EXPECT_EQ(groundLog.entries.back().kind, "collision exit");
    EXPECT_EQ(crateLog.Count("collision exit"), 0) << "its own components are disabled";
    const size_t reports = groundLog.entries.size();
    Steps(10);
    EXPECT_EQ(groundLog.entries.size(), reports);
    // No longer stopped by the crate's top at y = 1, the same ray now reaches the ground.
    hit = physics.Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &ground);

    crate.object().SetActive(true);
    Steps(2);
    EXPECT_EQ(groundLog.Count("collision enter"), 2);
    hit = physics.Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &crate);
}

/// Destroys whatever enters its trigger, from inside the report.
class Incinerator : public engine::Component {
public:
    // The call ends the lifetime of the object that owns `other`, so nothing may use the reference
    // afterwards.
    void OnTriggerEnter(engine::Collider& other) override { world().DestroyImmediate(other.object()); }
};

/// Counts reports into storage that outlives the object.
class Witness : public engine::Component {
public:
    explicit Witness(int* reports) : reports_(reports) {}
    void OnTriggerEnter(engine::Collider&) override { ++*reports_; }
    void OnTriggerExit(engine::Collider&) override { ++*reports_; }

private:
    int* reports_;
};

TEST_F(PhysicsTest, ContactCallbacksMayDestroyTheOtherSide) {
    auto& zone = Box("Furnace", {0, 0, 0}, {4, 4, 4});
    zone.SetTrigger(true);
    zone.object().AddComponent<Incinerator>();
    auto& log = zone.object().AddComponent<ContactLog>();
    int visitorReports = 0;
    for (const char* name : {"Log1", "Log2"}) {
        auto& v = Box(name, {0, 0, 0});
        // Both visitors are kinematic, so sharing one position causes no contact between them.
        Body(v.object(), true);
        v.object().AddComponent<Witness>(&visitorReports);
    }

    Steps(1);
    // Each enter finishes on the furnace's side before the exit the destruction caused.
    EXPECT_EQ(log.Kinds(),
              (Kinds{"trigger enter Log1", "trigger exit Log1", "trigger enter Log2", "trigger exit Log2"}));
    // The furnace hears each enter first and destroys the visitor there, so the visitor's own
    // components hear neither the enter nor the exit.
    EXPECT_EQ(visitorReports, 0);
    EXPECT_EQ(world.Find("Log1"), nullptr);
    Steps(2);
    EXPECT_EQ(log.entries.size(), 4u);
}

}  // namespace
}  // namespace physics_test
