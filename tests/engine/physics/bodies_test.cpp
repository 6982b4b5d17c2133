#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;

TEST_F(PhysicsTest, FreeFallCoversAboutFourPointNineMetresInOneSecond) {
    auto& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 100, 0});
    ball.AddComponent<engine::SphereCollider>();
    auto& rb = Body(ball, false, true);
    Steps(50);
    // 50 steps of 0.02 s make one second, and 9.81 / 2 = 4.905. The tolerance leaves room for
    // stepwise integration: updating velocity before position would give 9.81 * 0.02 * 0.02 * 1275
    // = 5.003, still within 0.15.
    EXPECT_NEAR(100 - ball.transform().Position().y, 4.905f, 0.15f);
    EXPECT_NEAR(rb.Velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(ball.transform().Position().x, 0);
}

// A body left at rest goes to sleep after a while (it is no longer stepped); whatever moves it
// wakes it: a velocity, a force, a change of its settings.
TEST_F(PhysicsTest, ABodyLeftAtRestWakesToWhateverMovesIt) {
    const auto asleepAfterAWhile = [&](engine::Rigidbody& rb) {
        Steps(200);  // four seconds: long past the two it takes at rest
        const glm::vec3 at = rb.transform().Position();
        Steps(5);
        return rb.transform().Position() == at && rb.Velocity() == glm::vec3(0);
    };
    auto& o = world.CreateObject("Puck");
    o.AddComponent<engine::SphereCollider>();
    auto& rb = Body(o);
    EXPECT_TRUE(asleepAfterAWhile(rb));
    rb.SetVelocity({1, 0, 0});
    Steps(5);
    EXPECT_NEAR(rb.transform().Position().x, 5 * kStep, 1e-4f) << "woken by a velocity";
    rb.SetVelocity({0, 0, 0});
    EXPECT_TRUE(asleepAfterAWhile(rb));
    rb.AddForce({10, 0, 0}, engine::ForceMode::Force);
    Steps(1);
    EXPECT_GT(rb.Velocity().x, 0) << "woken by a force";
    rb.SetVelocity({0, 0, 0});
    EXPECT_TRUE(asleepAfterAWhile(rb));
    rb.SetUseGravity(true);
    Steps(5);
    EXPECT_LT(rb.Velocity().y, 0) << "woken by a change of its settings";
}

TEST_F(PhysicsTest, ForceModes) {
    // A 2 kg body without gravity, pushed once with 10 along X before the first step.
    struct Case {
        // Mass and step length each enter in two of the four modes. With 2 kg and a push of 10,
        // Force gives 10 / 2 * 0.02 = 0.1, Acceleration 10 * 0.02 = 0.2, Impulse 10 / 2 = 5 and
        // VelocityChange 10.
        ForceMode mode;
        float atOnce;     // velocity right after AddForce
        float afterward;  // velocity after 1 and after 5 steps
    } cases[] = {
        {ForceMode::Force, 0, 10 * kStep / 2},
        {ForceMode::Acceleration, 0, 10 * kStep},
        {ForceMode::Impulse, 5, 5},
        {ForceMode::VelocityChange, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& o = world.CreateObject("Puck");
        o.AddComponent<engine::SphereCollider>();
        auto& rb = Body(o);
        rb.SetMass(2);
        Steps(1);
        rb.AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(rb.Velocity().x, c.atOnce, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb.Velocity().x, c.afterward, 1e-5f);
        // A push lasts one step. If it were kept, Force would reach 0.5 after these extra steps
        // instead of staying at 0.1.
        Steps(4);
        EXPECT_NEAR(rb.Velocity().x, c.afterward, 1e-5f);
        // The pucks share one starting position, so a slow one left behind would overlap the next
        // and disturb its velocity.
        world.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, KinematicCanBeSwitchedAtAnyTime) {
    auto& o = world.CreateObject("Crate");
    o.transform().SetPosition({0, 10, 0});
    o.AddComponent<engine::BoxCollider>();
    auto& rb = Body(o, false, true);
    Steps(10);
    const float fallen = o.transform().Position().y;
    EXPECT_LT(fallen, 10);

    rb.SetKinematic(true);
    Steps(10);
    EXPECT_EQ(o.transform().Position().y, fallen);
    rb.MovePosition({0, 20, 0});
    Steps(1);
    EXPECT_EQ(o.transform().Position().y, 20);
    // A kinematic body reports the velocity that its move implies: from about 9.8 to 20 in one
    // 0.02 s step is roughly 510 m/s.
    EXPECT_NEAR(rb.Velocity().y, (20 - fallen) / kStep, 1e-2f);

    // Released after a step at rest, it falls from there; released while moving, it keeps going.
    Steps(1);
    rb.SetKinematic(false);
    Steps(10);
    EXPECT_LT(o.transform().Position().y, 20);
    rb.SetKinematic(true);
    // The crate has fallen to about 19.8, so this move implies roughly 20 m/s upwards. Released
    // with that speed, it climbs about 0.4 m in the next step and passes 20.2.
    rb.MovePosition({0, 20.2f, 0});
    Steps(1);
    rb.SetKinematic(false);
    Steps(1);
    EXPECT_GT(o.transform().Position().y, 20.2f);
}

TEST_F(PhysicsTest, KinematicBodyPushesDynamicOnes) {
    auto& pusher = Box("Pusher", {-2, 0, 0});
    Body(pusher.object(), true);
    auto& pusherLog = pusher.object().AddComponent<ContactLog>();
    auto& crate = Box("Crate", {0, 0, 0});
    auto& crateBody = Body(crate.object());
    auto& crateLog = crate.object().AddComponent<ContactLog>();

    for (int i = 1; i <= 50; ++i) {
        // The facing sides start 1 m apart, so contact comes after about 25 steps. After 50 the
        // pusher is centred on 0, where the crate began.
        pusher.transform().SetPosition({-2 + 0.04f * i, 0, 0});  // 2 m/s
        Steps(1);
    }
    EXPECT_GT(crate.transform().Position().x, 0.5f);
    EXPECT_GT(crateBody.Velocity().x, 1.0f);
    EXPECT_EQ(pusherLog.Count("collision enter"), 1);
    EXPECT_EQ(crateLog.Count("collision enter"), 1);
    EXPECT_EQ(crateLog.entries[0].other, "Pusher");

    // The pusher stops; the crate slides on and the contact ends for both.
    Steps(20);
    EXPECT_EQ(pusherLog.Count("collision exit"), 1);
    EXPECT_EQ(crateLog.entries.back().kind, "collision exit");
    EXPECT_EQ(crateLog.entries.back().points, 0u);
}

TEST_F(PhysicsTest, SettingADynamicBodysTransformTeleportsIt) {
    auto& o = world.CreateObject("Ball");
    o.AddComponent<engine::SphereCollider>();
    auto& rb = Body(o);
    rb.SetVelocity({1, 0, 0});
    Steps(5);
    o.transform().SetPosition({0, 50, 0});
    Steps(1);
    // The teleport discards the 0.1 m travelled so far but keeps the velocity, so one step at 1
    // m/s ends at x = 0.02.
    EXPECT_NEAR(o.transform().Position().x, kStep, 1e-5f);
    EXPECT_EQ(o.transform().Position().y, 50);
    EXPECT_NEAR(rb.Velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, ChildCollidersWithTheirOwnBodyStayOutOfTheParentsBody) {
    engine::Object& cart = world.CreateObject("Cart");
    auto& cartBody = Body(cart);
    auto& chassis = Box("Chassis", {0, 0, 0}, glm::vec3(1), &cart);
    auto& passenger = Box("Passenger", {0, 3, 0}, glm::vec3(1), &cart);
    auto& passengerBody = Body(passenger.object());
    Steps(1);
    EXPECT_EQ(chassis.attachedRigidbody(), &cartBody);
    EXPECT_EQ(passenger.attachedRigidbody(), &passengerBody);

    // Only the cart moves; the passenger is simulated on its own.
    cartBody.SetVelocity({1, 0, 0});
    Steps(10);
    EXPECT_NEAR(chassis.transform().Position().x, 10 * kStep, 1e-4f);
    // The passenger is a child of the cart, yet its world position stays put while the parent
    // moves 0.2 m, because its own body decides where it is.
    EXPECT_NEAR(passenger.transform().Position().x, 0, 1e-4f);

    // Without its body the passenger's box joins the cart.
    passengerBody.SetEnabled(false);
    // The box is handed over to the cart's body during a step, so attachedRigidbody() is read
    // after one.
    Steps(1);
    EXPECT_EQ(passenger.attachedRigidbody(), &cartBody);
    const auto hit = physics.Raycast({-5, 3, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &cartBody);
}

}  // namespace
}  // namespace physics_test
