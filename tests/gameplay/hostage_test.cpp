// Hostages (tied, freed, cut down, reset) and ropes (gone when the player runs into them).

#include "tests/gameplay/foes_fixture.h"

#include "engine/render/particles.h"
#include "engine/render/renderers.h"
#include "gameplay/hostage.h"
#include "gameplay/rope.h"

namespace Game::test {
namespace {

class HostageTest : public FoesTest {
protected:
    HostageTest() : hostage(*Spawn("Prefabs/Hostage").GetComponent<Hostage>()) { Step(); }

    const std::string& Emoji() const { return hostage._emoji->Sprite(); }
    /// Rope meshes on her that are drawn now (the template's rope pieces are named "...Rope").
    int RopesDrawn() const {
        int drawn = 0;
        for (const engine::MeshRenderer* mesh :
             hostage.object().GetComponentsInChildren<engine::MeshRenderer>(true)) {
            drawn += mesh->ObjectName().find("Rope") != std::string::npos && mesh->IsActiveAndEnabled();
        }
        return drawn;
    }
    std::string State() const {
        const engine::Animator& animator = *hostage._hostageAnimator;
        return animator.IsInTransition() ? animator.NextStateName() : animator.CurrentStateName();
    }

    Hostage& hostage;
};

TEST_F(HostageTest, StartsTiedInOneOfItsLooksWithTheCalmEmoji) {
    const engine::Material& look = hostage._skinnedMeshRenderer->Materials().at(0);
    EXPECT_NE(std::find(hostage._hostagecolors.begin(), hostage._hostagecolors.end(), look),
              hostage._hostagecolors.end());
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
    Step(60);
    EXPECT_EQ(State(), "Freed");
}

TEST_F(FoesTest, RopeVanishesWhenOnlyThePlayerRunsIntoIt) {
    engine::Object& rope = Spawn("Prefabs/Rope");
    engine::Object& stray = world.CreateObject("Stray");
    stray.AddComponent<engine::Rigidbody>().SetKinematic(true);
    stray.AddComponent<engine::BoxCollider>();
    stray.transform().SetPosition({0, 1.5f, 0});
    Step(3);
    EXPECT_TRUE(rope.ActiveSelf());
    ClearHaptics();

    MovePlayer({0, 0.5f, 0});
    Step(2);
    EXPECT_FALSE(rope.ActiveSelf());
    EXPECT_EQ(Haptics(), std::vector<std::string>{"Medium"});
}

TEST_F(FoesTest, RopeSelectedSparesItsEnemyFromThePlayer) {
    Rope& rope = *Spawn("Prefabs/Rope", {-10, 0, 0}).GetComponent<Rope>();
    Enemy& enemy = SpawnEnemy();
    rope._destroyEnemy = &enemy;
    rope.RopeSelected();
    EXPECT_TRUE(rope.IsSelected());
    EXPECT_EQ(rope.object().GetComponentInChildren<engine::MeshRenderer>()->Color(),
              engine::Rgba(0, 1, 0, 1));
    EXPECT_TRUE(enemy.IsSelected());
    EXPECT_TRUE(enemy.IgnorePlayer());

    rope.SetIsSelected(false);
    EXPECT_TRUE(rope.IsSelected());

    enemy.EnemySelected();
    MovePlayer({-0.3f, 0, 0});
    Step(120);
    EXPECT_TRUE(enemy._mainModel->ActiveSelf());
    EXPECT_EQ(game->EnemyCountOnLevel(), 0);
}

}  // namespace
}  // namespace Game::test
