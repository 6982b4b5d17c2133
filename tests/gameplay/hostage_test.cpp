// Hostages (tied, freed, cut down, reset) and ropes (gone when the player runs into them).

#include "tests/gameplay/foes_fixture.h"

#include "engine/render/particles.h"
#include "engine/render/renderers.h"
#include "gameplay/hanging_crate.h"
#include "gameplay/hostage.h"
#include "gameplay/rope.h"

namespace Game::test {
namespace {

// Each test changes an object through its own methods or by moving the player, steps the world,
// and then reads what the object shows. HostageTest spawns one hostage and runs a frame before the
// test body. The rope tests build their scene on the plain FoesTest fixture. Animator states and
// contacts need frames to take effect, so the steps between an action and its checks are part of
// each test.
class HostageTest : public FoesTest {
protected:
    HostageTest() : hostage(*Spawn("Prefabs/Hostage").GetComponent<Hostage>()) { Step(); }

    const std::string& Emoji() const { return hostage._emoji->Sprite(); }
    /// Rope meshes on her that are drawn now (the template's rope pieces are named "...Rope").
    int RopesDrawn() const {
        int drawn = 0;
        for (const engine::MeshRenderer* mesh :
             hostage.object().GetComponentsInChildren<engine::MeshRenderer>(true)) {
            // The bool adds 0 or 1. The name alone is not enough, because the freed hostage is
            // checked for ropes that have stopped being drawn.
            drawn += mesh->ObjectName().find("Rope") != std::string::npos && mesh->IsActiveAndEnabled();
        }
        return drawn;
    }
    std::string State() const {
        const engine::Animator& animator = *hostage._hostageAnimator;
        // During a cross-fade this reports the state being entered, so a check need not wait for
        // the blend to end.
        return animator.IsInTransition() ? animator.NextStateName() : animator.CurrentStateName();
    }

    Hostage& hostage;
};

TEST_F(HostageTest, StartsTiedInOneOfItsLooksWithTheCalmEmoji) {
    const engine::Material& look = hostage._skinnedMeshRenderer->Materials().at(0);
    // Any entry of the list passes, so the test does not depend on which look was picked.
    EXPECT_NE(std::find(hostage._hostagecolors.begin(), hostage._hostagecolors.end(), look),
              hostage._hostagecolors.end());
    // Index 0 goes with tied, 1 with freed and 2 with dead; the tests below use the same order.
    EXPECT_EQ(Emoji(), hostage._enmojis[0].name);
    EXPECT_EQ(State(), "Tied");
}

TEST_F(HostageTest, FreedThenCutDownByThePlayerLosesTheLevel) {
    EXPECT_EQ(RopesDrawn(), 2);
    hostage.HostageSelected();
    EXPECT_TRUE(hostage._effectOfSelection->IsPlaying());
    hostage.StopSelectionParticle();
    hostage.Free();
    Step(30);
    EXPECT_EQ(State(), "Freed");
    EXPECT_EQ(Emoji(), hostage._enmojis[1].name);
    EXPECT_EQ(RopesDrawn(), 0) << "a freed hostage is no longer tied";

    // The dash runs into the hostage: the player's cut kills it.
    MovePlayer({-0.2f, 0, 0});
    // The wait ends on the emoji change, for at most 300 frames. It is an ASSERT because the
    // checks after it mean nothing if the hostage was never cut.
    ASSERT_TRUE(StepUntil([&] { return Emoji() == hostage._enmojis[2].name; }, 300));
    Step(10);
    EXPECT_EQ(State(), "Dead");
    EXPECT_EQ(game->GameState(), GameState::Complete);

    hostage.ResetHostage();
    Step(30);
    EXPECT_FALSE(hostage.IsSelected());
    EXPECT_EQ(State(), "Tied");
    EXPECT_EQ(Emoji(), hostage._enmojis[0].name);
    EXPECT_FALSE(hostage._effectOfSelection->IsAlive());
    EXPECT_EQ(RopesDrawn(), 2) << "tied again";
}

TEST_F(HostageTest, ResetAfterSelectionTiesItAgainWithoutTheEffect) {
    // Unlike the test above, nothing stops the selection effect before the reset, so ResetHostage
    // has to clear it itself.
    hostage.HostageSelected();
    Step(10);
    hostage.Death();
    Step(30);
    EXPECT_EQ(State(), "Dead");

    hostage.ResetHostage();
    Step(30);
    EXPECT_FALSE(hostage.IsSelected());
    EXPECT_FALSE(hostage._effectOfSelection->IsAlive());
    EXPECT_EQ(State(), "Tied");
    EXPECT_EQ(Emoji(), hostage._enmojis[0].name);
    // The reset's trigger is used up, so freeing afterwards stays freed.
    hostage.Free();
    // Waits twice as long as the other checks, so that a leftover trigger would have time to pull
    // the animator back to Tied.
    Step(60);
    EXPECT_EQ(State(), "Freed");
}

TEST_F(FoesTest, RopeVanishesWhenOnlyThePlayerRunsIntoIt) {
    engine::Object& rope = Spawn("Prefabs/Rope");
    engine::Object& stray = world.CreateObject("Stray");
    // Kinematic, so it stays where it is put instead of falling away before the check.
    stray.AddComponent<engine::Rigidbody>().SetKinematic(true);
    stray.AddComponent<engine::BoxCollider>();
    stray.transform().SetPosition({0, 1.5f, 0});
    Step(3);
    EXPECT_TRUE(rope.ActiveSelf());
    // The comparison below is with the whole list, so an earlier impact would make it fail.
    ClearHaptics();

    MovePlayer({0, 0.5f, 0});
    Step(2);
    EXPECT_FALSE(rope.ActiveSelf());
    EXPECT_EQ(Haptics(), std::vector<std::string>{"Medium"});
}

// A crate hung from a rope over an enemy: running through the rope drops it, and the enemy it
// falls into is knocked out without a cut or a kill. A restart stands the enemy up inside the
// crate lying there, which knocks it out again.
TEST_F(FoesTest, RunningThroughARopeDropsItsCrateOntoTheEnemyBelow) {
    // The rope hangs three units to the side, so the player can run into it without coming near
    // the enemy, and only the crate can knock the enemy out.
    engine::Object& rope = Spawn("Prefabs/Rope", {-3, 0, 0});
    Enemy& enemy = SpawnEnemy();
    engine::Object& ground = world.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    // One unit high and centred at -0.5, the ground has its top at y = 0. That is why the crate is
    // expected to rest with its centre at 0.5.
    ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 6});
    engine::Object& crate = world.CreateObject("Cube");
    crate.SetTag("Cube");
    crate.transform().SetPosition({0, 2.7f, 0});
    crate.AddComponent<engine::Rigidbody>().SetKinematic(true);
    crate.AddComponent<engine::BoxCollider>();
    HangingCrate& hanging = crate.AddComponent<HangingCrate>();
    hanging._rope = &rope;
    Step(60);
    EXPECT_FALSE(hanging.Dropped());
    EXPECT_FLOAT_EQ(crate.transform().Position().y, 2.7f) << "held while the rope is there";
    EXPECT_TRUE(enemy.object().ActiveSelf());

    MovePlayer({-3, 0.5f, 0});
    ASSERT_TRUE(StepUntil([&] { return !enemy.object().ActiveSelf(); }, 60))
        << "the crate falls into the enemy";
    EXPECT_FALSE(rope.ActiveSelf());
    EXPECT_TRUE(hanging.Dropped());
    // The count goes up when the player cuts an enemy, so 0 together with the hidden cut model
    // tells this knock-out from a kill.
    EXPECT_FALSE(enemy._cutAfterComboAttack->ActiveSelf());
    EXPECT_EQ(game->EnemyCountOnLevel(), 0);
    ASSERT_TRUE(StepUntil([&] { return hanging.Landed(); }, 60));
    EXPECT_NEAR(crate.transform().Position().y, 0.5f, 0.05f) << "the crate rests on the ground";
    EXPECT_TRUE(crate.GetComponent<engine::Rigidbody>()->IsKinematic()) << "held where it lies";

    enemy.ResetEnemy();
    EXPECT_TRUE(enemy.object().ActiveSelf());
    // The reset shows the enemy at once; the crate's contact needs frames to act on it again.
    Step(2);
    EXPECT_FALSE(enemy.object().ActiveSelf());
}

TEST_F(FoesTest, RopeSelectedSparesItsEnemyFromThePlayer) {
    // Far from both the enemy and the player, so what follows comes from the selection and not
    // from touching the rope.
    Rope& rope = *Spawn("Prefabs/Rope", {-10, 0, 0}).GetComponent<Rope>();
    Enemy& enemy = SpawnEnemy();
    rope._destroyEnemy = &enemy;
    rope.RopeSelected();
    EXPECT_TRUE(rope.IsSelected());
    EXPECT_EQ(rope.object().GetComponentInChildren<engine::MeshRenderer>()->Color(),
              engine::Rgba(0, 1, 0, 1));
    EXPECT_TRUE(enemy.IsSelected());
    EXPECT_TRUE(enemy.IgnorePlayer());

    // Passing false does not undo the selection.
    rope.SetIsSelected(false);
    EXPECT_TRUE(rope.IsSelected());

    // The enemy is now selected directly too, and the player stands beside it for 120 frames. It
    // must still keep its whole model, because the rope made it ignore the player.
    enemy.EnemySelected();
    MovePlayer({-0.3f, 0, 0});
    Step(120);
    EXPECT_TRUE(enemy._mainModel->ActiveSelf());
    EXPECT_EQ(game->EnemyCountOnLevel(), 0);
}

}  // namespace
}  // namespace Game::test
