// Enemies: aiming and throwing, selection, the player's attack through the real contact, the cut
// for each attack type, the kill count, the knock-out by a cube and the reset.

#include "tests/gameplay/foes_fixture.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particles.h"

namespace Game::test {
namespace {

class EnemyTest : public FoesTest {
protected:
    /// Runs the player into `enemy` and waits for the blow to land (the intact model hidden).
    bool AttackedByPlayer(Enemy& enemy) {
        MovePlayer(enemy.transform().Position() + glm::vec3(-0.3f, 0, 0));
        return StepUntil([&] { return !enemy._mainModel->ActiveSelf(); }, 300);
    }
};

TEST_F(EnemyTest, AimingShowsTheAimAndFiringThrowsOneBulletFromTheHand) {
    Enemy& enemy = SpawnEnemy();
    engine::Animator* animator = enemy._mainModel->GetComponent<engine::Animator>();
    enemy.ActiveShuriken(true);
    enemy.EnemyTracking();
    Step(30);
    EXPECT_TRUE(enemy._shuriken->ActiveSelf());
    EXPECT_EQ(animator->CurrentStateName(), "Aim");
    EXPECT_FALSE(animator->GetBool("NeedIdle"));

    enemy.OpenFire();
    ASSERT_EQ(pool->ActiveItems().size(), 1u);
    EXPECT_EQ(pool->ActiveItems()[0]->transform().Position(), enemy._bulletPoint->transform().Position());
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "Throw");

    enemy.ResetEnemy();
    Step(30);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(enemy._shuriken->ActiveSelf());
}

TEST_F(EnemyTest, SelectionSwapsTheCollidersAndPlaysTheEffect) {
    Enemy& enemy = SpawnEnemy();
    // The zone's line casts hit the body collider.
    auto hit = physics->Raycast({-3, 1, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), &enemy.object());

    enemy.EnemySelected();
    EXPECT_TRUE(enemy.IsSelected());
    EXPECT_FALSE(enemy._enemyCollider->Enabled());
    EXPECT_TRUE(enemy._enemyAttackCollider->Enabled());
    EXPECT_TRUE(enemy._effectOfSelection->IsPlaying());

    Step(10);
    enemy.StopSelectionParticle();
    EXPECT_FALSE(enemy._effectOfSelection->IsAlive());
}

// The player who reaches a selected enemy cuts it with the cut version of its attack type; the
// two pieces fly apart along the directions of that cut.
TEST_F(EnemyTest, AttackedEnemyIsReplacedByTheCutVersionOfItsAttackType) {
    struct Case {
        AttackType type;
        const char* cut;  // the name of the cut version's object
        glm::vec3 first, second;
    };
    const Case cases[] = {
        {AttackType::ComboAttackFirst, "CutAfterComboAttack", {0, 0, 1}, {0, 0, 1}},
        {AttackType::ComboAttackSecond, "CutAfterComboAttack", {0, 0, -1}, {0, 0, -1}},
        {AttackType::ComboAttackThird, "CutAfterComboAttack", {0, 0, -1}, {0, 0, -1}},
        {AttackType::AttackFromTop, "CutThird", {0, 0, -1}, {0, 0, 1}},
        {AttackType::SingleAttackFirst, "CutAfterSingleAttack", {-1, 0, 0}, {1, 0, 0}},
        {AttackType::SingleAttackSecond, "CutAfterComboAttack", {0, 0, -1}, {0, 0, -1}},
        {AttackType::SingleAttackThird, "CutAfterComboAttack", {0, 0, -1}, {0, 0, -1}},
    };
    int kills = 0;
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Enemy& enemy = SpawnEnemy({x, 0, 0});
        x += 10;
        enemy.SetAttackType(c.type);
        enemy.EnemySelected();
        MovePlayer(enemy.transform().Position() + glm::vec3(-0.3f, 0, 0));
        ASSERT_TRUE(StepUntil([&] { return game->EnemyCountOnLevel() == kills + 1; }, 5));
        ++kills;
        engine::Animator* animator = enemy._mainModel->GetComponent<engine::Animator>();
        const bool counterBlow =
            animator->CurrentStateName() == "Attack_2" || animator->NextStateName() == "Attack_2";
        EXPECT_EQ(counterBlow, c.type == AttackType::SingleAttackFirst);

        ASSERT_TRUE(StepUntil([&] { return !enemy._mainModel->ActiveSelf(); }, 300));
        const std::vector<engine::Ref<engine::Rigidbody>>* bones = nullptr;
        for (auto [cut, pieces] : {std::pair{enemy._cutAfterComboAttack.Get(), &enemy._bonesComboAttack},
                                   std::pair{enemy._cutAfterSingleAttack.Get(), &enemy._bonesSingleAttack},
                                   std::pair{enemy._cutThird.Get(), &enemy._bonesCutThird}}) {
            EXPECT_EQ(cut->ActiveSelf(), cut->Name() == c.cut) << cut->Name();
            if (cut->Name() == c.cut) bones = pieces;
        }
        ASSERT_NE(bones, nullptr);
        Step(2);
        // 200 N·s on a 40 kg piece: 5 m/s along the cut's direction.
        EXPECT_GT(glm::dot((*bones)[0]->Velocity(), c.first), 4.0f);
        EXPECT_GT(glm::dot((*bones)[1]->Velocity(), c.second), 4.0f);
        EXPECT_EQ(game->EnemyCountOnLevel(), kills);
        MovePlayer(kPlayerStart);
        Step();
    }
}

// A piece that falls off the level is put away once it is far below the enemy (it would fall,
// and be stepped, for the rest of the level); the next reset brings it back.
TEST_F(EnemyTest, APieceFallenFarBelowIsPutAwayUntilTheReset) {
    Enemy& enemy = SpawnEnemy();
    enemy.EnemySelected();
    ASSERT_TRUE(AttackedByPlayer(enemy));
    engine::Object& piece = enemy._bonesComboAttack[0]->object();
    Step();
    EXPECT_TRUE(piece.ActiveSelf()) << "near the enemy";
    piece.transform().SetPosition(enemy.transform().Position() - glm::vec3(0, Enemy::kFallenDepth + 1, 0));
    Step();
    EXPECT_FALSE(piece.ActiveSelf());
    EXPECT_TRUE(enemy._bonesComboAttack[1]->object().ActiveSelf()) << "the other piece lies on";

    MovePlayer(kPlayerStart);
    enemy.ResetEnemy();
    EXPECT_TRUE(piece.ActiveSelf());
    Step();
    EXPECT_TRUE(piece.ActiveSelf()) << "back at its place in the hidden cut version";
}

// Restarts do not count an enemy again: the kill count covers the whole level build.
TEST_F(EnemyTest, AnEnemyAttackedAgainAfterARestartCountsOnce) {
    Enemy& enemy = SpawnEnemy();
    enemy.EnemySelected();
    engine::Object* piece = enemy._pieces[2].Get();
    const glm::vec3 start = piece->transform().LocalPosition();
    ASSERT_TRUE(AttackedByPlayer(enemy));
    Step(30);
    EXPECT_GT(glm::distance(piece->transform().LocalPosition(), start), 0.5f);

    MovePlayer(kPlayerStart);
    enemy.ResetEnemy();
    EXPECT_FALSE(enemy.IsSelected());
    EXPECT_TRUE(enemy._mainModel->ActiveSelf());
    EXPECT_FALSE(enemy._cutAfterComboAttack->ActiveSelf());
    EXPECT_TRUE(enemy._enemyCollider->Enabled());
    EXPECT_FALSE(enemy._enemyAttackCollider->Enabled());
    EXPECT_EQ(piece->transform().LocalPosition(), start);
    Step();

    // An unselected enemy is not attacked.
    MovePlayer({-0.3f, 0, 0});
    Step(60);
    EXPECT_TRUE(enemy._mainModel->ActiveSelf());

    MovePlayer(kPlayerStart);
    Step();
    enemy.EnemySelected();
    ASSERT_TRUE(AttackedByPlayer(enemy));
    EXPECT_TRUE(enemy._cutAfterComboAttack->ActiveSelf());
    EXPECT_EQ(game->EnemyCountOnLevel(), 1);
}

TEST_F(EnemyTest, ACubeKnocksTheEnemyOutWithoutACutOrAKill) {
    Enemy& enemy = SpawnEnemy();
    engine::Object& cube = world.CreateObject("Cube");
    cube.SetTag("Cube");
    cube.AddComponent<engine::Rigidbody>().SetKinematic(true);
    cube.AddComponent<engine::BoxCollider>();
    cube.transform().SetPosition({0, 3, 0});
    Step();
    ClearHaptics();

    cube.transform().SetPosition({0, 1.2f, 0});
    Step(2);
    EXPECT_FALSE(enemy.object().ActiveSelf());
    EXPECT_FALSE(enemy._cutAfterComboAttack->ActiveSelf());
    EXPECT_EQ(game->EnemyCountOnLevel(), 0);
    EXPECT_EQ(Haptics(), std::vector<std::string>{"Medium"});

    cube.transform().SetPosition({0, 5, 0});
    enemy.ResetEnemy();
    EXPECT_TRUE(enemy.object().ActiveSelf());
}

}  // namespace
}  // namespace Game::test
