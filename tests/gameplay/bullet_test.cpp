// Bullets: the homing flight, the kill on arrival while CanBeKilled is set, and vanishing once
// it is cleared.

#include "tests/gameplay/foes_fixture.h"

#include "gameplay/bullet.h"

namespace Game::test {
namespace {

class BulletTest : public FoesTest {
protected:
    /// Slow motion as in a zone: one second of flight is 600 frames of 1/60 s.
    static constexpr float kSlowMotion = 0.1f;
    static constexpr int kFlightFrames = 600;

    BulletTest() { world.time().SetTimeScale(kSlowMotion); }

    bool PlayerDead() const { return playerController->_playerRagdollModel->ActiveSelf(); }
};

TEST_F(BulletTest, AimedBulletsReachThePlayerAfterTheirFlightTimeAndOnlyTheFirstKills) {
    Enemy& near = SpawnEnemy({0, 0, 0});
    Enemy& far = SpawnEnemy({4, 0, 0});
    game->SetCanBeKilled(true);
    near.OpenFire();
    far.OpenFire();
    ASSERT_EQ(pool->ActiveItems().size(), 2u);
    Bullet* bullet = pool->ActiveItems()[0]->GetComponent<Bullet>();
    ASSERT_NE(bullet, nullptr);

    Step(kFlightFrames / 2);
    // Halfway between the hand and the player, whom it follows: the player moves on.
    const float halfway = bullet->transform().Position().x;
    EXPECT_LT(halfway, -0.45f);
    EXPECT_GT(halfway, kPlayerStart.x);
    const glm::vec3 moved = kPlayerStart + glm::vec3(2, 0, 0);
    MovePlayer(moved);

    Step(kFlightFrames / 2 - 5);
    EXPECT_FALSE(PlayerDead());
    EXPECT_EQ(LogCount("Kiillled"), 0);
    EXPECT_EQ(pool->ActiveItems().size(), 2u);

    Step(10);
    EXPECT_TRUE(PlayerDead());
    EXPECT_EQ(LogCount("Kiillled"), 1);
    EXPECT_FALSE(game->CanBeKilled());
    EXPECT_EQ(game->GameState(), GameState::Complete);
    EXPECT_TRUE(pool->ActiveItems().empty());
    EXPECT_LT(glm::distance(bullet->transform().Position(), moved), 1e-3f);
}

// Clearing CanBeKilled (the chain is complete) makes every bullet in flight vanish at its next
// frame: back in the pool, and the player lives on.
TEST_F(BulletTest, ClearingCanBeKilledSendsFlyingBulletsBackToThePool) {
    struct Case {
        const char* name;
        int clearAfterFrames;  // 0: never set at all
    };
    for (const Case& c : {Case{"never set", 0}, Case{"cleared in flight", kFlightFrames / 2}}) {
        SCOPED_TRACE(c.name);
        Enemy& enemy = SpawnEnemy();
        game->SetCanBeKilled(c.clearAfterFrames > 0);
        enemy.OpenFire();
        ASSERT_EQ(pool->ActiveItems().size(), 1u);
        if (c.clearAfterFrames > 0) {
            Step(c.clearAfterFrames);
            EXPECT_EQ(pool->ActiveItems().size(), 1u);
            game->SetCanBeKilled(false);
        }
        Step();
        EXPECT_TRUE(pool->ActiveItems().empty());
        EXPECT_EQ(pool->InactiveItems().size(), 1u);
        Step(kFlightFrames);
        EXPECT_FALSE(PlayerDead());
        EXPECT_EQ(LogCount("Kiillled"), 0);
        world.DestroyImmediate(enemy.object());
    }
}

// A pooled bullet thrown again starts a fresh flight from the new hand.
TEST_F(BulletTest, ReusedBulletStartsAFreshFlight) {
    Enemy& enemy = SpawnEnemy();
    game->SetCanBeKilled(false);
    enemy.OpenFire();
    Step();
    ASSERT_TRUE(pool->ActiveItems().empty());

    game->SetCanBeKilled(true);
    enemy.transform().SetPosition({3, 0, 0});
    enemy.OpenFire();
    ASSERT_EQ(pool->AllItems().size(), 1u);
    Bullet* bullet = pool->ActiveItems().at(0)->GetComponent<Bullet>();
    EXPECT_FALSE(bullet->Stopped());
    EXPECT_FLOAT_EQ(bullet->CurrentT(), 0);
    EXPECT_FLOAT_EQ(bullet->transform().Position().x, 3 - 0.45f);
    Step(kFlightFrames + 5);
    EXPECT_TRUE(PlayerDead());
}

}  // namespace
}  // namespace Game::test
