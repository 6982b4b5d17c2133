// Strokes swept across a group at many start points, speeds and heights: every enemy a stroke
// crosses must be selected, wherever the stroke's sampled points happen to fall (just outside a
// body, inside it, on the player) and however long its segments are.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "slash_fixture.h"

namespace Game::test {
namespace {

// Enemies shaped as the game's: a standing capsule trigger, radius 0.35 and 1.8 tall, feet at
// y = 0; the player stands left of them.
constexpr float kEnemyXs[] = {0.0f, 2.5f, 5.0f};
constexpr float kBodyRadius = 0.35f;
constexpr float kBodyHeight = 1.8f;
constexpr float kPlayerX = -2.0f;
constexpr float kStrokeEndX = 7.0f;

class SelectionSweepTest : public SlashTest,
                           public testing::WithParamInterface<std::tuple<float, float, float>> {
protected:
    SelectionSweepTest() {
        engine::Object& zoneObject = ZoneObject(kPlayerX);
        zone = zoneObject.GetComponent<SlowMotionMode>();
        for (float x : kEnemyXs) {
            Enemy& enemy = CapsuleEnemy("Enemy" + std::to_string(zone->_enemiesList.size()), {x, 0, 0});
            zone->_enemiesList.emplace_back(&enemy);
        }
        zone->_pathPoints = {Marker({kPlayerX, 1, 0}), Marker({kStrokeEndX, 1, 0})};
        // The player's body is solid and within reach of the line, as the ground is.
        Box("Ground", {0, -0.5f, 0}, {30, 1, 2}).SetTag("Ground");
        world.Step(kFrame);
    }

    Enemy& CapsuleEnemy(const std::string& name, const glm::vec3& feet) {
        engine::Object& o = world.CreateObject(name);
        o.SetTag("Enemy");
        o.transform().SetPosition(feet);
        auto& body = o.AddComponent<engine::CapsuleCollider>();
        body.SetTrigger(true);
        body.SetRadius(kBodyRadius);
        body.SetHeight(kBodyHeight);
        body.SetCenter({0, kBodyHeight / 2, 0});
        auto& attack = o.AddComponent<engine::BoxCollider>();
        attack.SetTrigger(true);
        attack.SetSize({1, 2, 1});
        attack.SetCenter({0, 1, 0});
        auto& enemy = o.AddComponent<Enemy>();
        enemy._enemyCollider = &body;
        enemy._enemyAttackCollider = &attack;
        enemy._shuriken = &world.CreateObject(name + "Shuriken", &o);
        return enemy;
    }

    SlowMotionMode* zone = nullptr;
};

// Parameters: where the stroke begins, as a fraction of a step left of the player's centre (0:
// on the player); the world units the finger moves per frame; the stroke's height.
TEST_P(SelectionSweepTest, AStrokeAcrossTheGroupSelectsEveryEnemy) {
    const auto [phase, step, height] = GetParam();
    EnterZone(kPlayerX);
    ASSERT_TRUE(zone->SlowMotionModeOn());

    // Through the player and the group, one point per frame; slow strokes go on past the
    // enemies' throw, which restarts the segment from the finger's next position.
    float x = kPlayerX - phase * step;
    Press({x, height, 0});
    while (x < kStrokeEndX) {
        x += step;
        MoveTo({x, height, 0});
    }
    Release();

    for (const engine::Ref<Enemy>& enemy : zone->_enemiesList) {
        EXPECT_TRUE(enemy->IsSelected()) << enemy->ObjectName() << " was crossed but not selected";
    }
    EXPECT_FALSE(game->CanBeKilled()) << "the complete group clears the bullets";
}

INSTANTIATE_TEST_SUITE_P(StartsSpeedsAndHeights, SelectionSweepTest,
                         testing::Combine(testing::Values(0.0f, 0.25f, 0.5f, 0.75f),
                                          testing::Values(0.12f, 0.3f, 0.55f, 1.1f, 2.6f, 4.5f),
                                          testing::Values(0.15f, 0.6f, 1.1f, 1.65f)));

}  // namespace
}  // namespace Game::test
