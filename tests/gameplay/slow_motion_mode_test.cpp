/*
 * Pointer strokes are played across a slow-motion zone and its two enemies, and the selection, the
 * throw, the launch of the dash and the restart are checked through the state they leave behind. A
 * test usually puts the player into the zone, draws, lets real time pass and then reads the zone,
 * the enemies and the game controller. The order matters: a stroke drawn before the zone is
 * entered selects nothing. Waits are counted in real seconds because the zone holds the time scale
 * at 0.1 meanwhile.
 */
#include <gtest/gtest.h>

#include <utility>

#include "gameplay/selection_mark.h"
#include "slash_fixture.h"

namespace Game::test {
namespace {

// A zone at x = -5 guarding two enemies at x = 0 and x = 3; the dash path runs through both,
// the hostage path above them.
class SlowMotionTest : public SlashTest {
protected:
    // The closing step runs with the player still at x = -9, outside the zone box, which spans x =
    // -5.5 to -4.5, so a test starts at normal speed and triggers the zone itself through
    // EnterZone.
    SlowMotionTest() {
        zoneObject = &ZoneObject(-5);
        zone = zoneObject->GetComponent<SlowMotionMode>();
        first = &MakeEnemy("Enemy0", {0, 1, 0});
        second = &MakeEnemy("Enemy1", {3, 1, 0});
        zone->_enemiesList = {first, second};
        zone->_pathPoints = {Marker({-5, 1, 0}), Marker({0, 1, 0}), Marker({3, 1, 0}), Marker({6, 1, 0})};
        zone->_pathPointsIfHostage = {Marker({-5, 1, 0}), Marker({1.5f, 4, 0}), Marker({6, 4, 0})};
        world.Step(kFrame);
    }

    // The zone's trigger collider doubles as its armed flag: it is off once the dash has begun and
    // on again after a restart.
    bool ZoneArmed() const { return zoneObject->GetComponent<engine::BoxCollider>()->Enabled(); }

    engine::Object* zoneObject = nullptr;
    SlowMotionMode* zone = nullptr;
    Enemy* first = nullptr;
    Enemy* second = nullptr;
};

TEST_F(SlowMotionTest, EnteringSlowsTimeAndTheEnemiesThrowHalfARealSecondLater) {
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(game->CanBeKilled());

    EnterZone(-5);
    EXPECT_TRUE(zone->SlowMotionModeOn());
    EXPECT_FLOAT_EQ(TimeScale(), 0.1f);
    EXPECT_TRUE(game->CanBeKilled());
    EXPECT_TRUE(first->_shuriken->ActiveSelf());

    RealSeconds(0.4f);
    EXPECT_TRUE(bullets->ActiveItems().empty());
    // The two waits add up to 0.55 s, just past the half second. At a scale of 0.1 that is only
    // 0.055 s of game time, so a throw timed by the scaled clock would not have happened yet.
    RealSeconds(0.15f);
    EXPECT_EQ(bullets->ActiveItems().size(), 2u);
    EXPECT_FALSE(first->_shuriken->ActiveSelf());
    EXPECT_FALSE(second->_shuriken->ActiveSelf());
}

TEST_F(SlowMotionTest, ALineAcrossTheGroupLaunchesTheDashAfterThreeTenthsOfARealSecond) {
    using Mark = SelectionMark::State;
    // Reads both marks afresh at each call, so one comparison covers the pair at that moment.
    const auto marks = [&] {
        return std::pair(SelectionMark::Of(first->object()).Shown(),
                         SelectionMark::Of(second->object()).Shown());
    };
    EXPECT_EQ(marks(), std::pair(Mark::Hidden, Mark::Hidden));
    EnterZone(-5);
    EXPECT_EQ(marks(), std::pair(Mark::Target, Mark::Target)) << "the group shows what is still to select";
    // The stroke stops at x = 1.5: it has crossed the first body (x = -0.5 to 0.5) but not reached
    // the second, which begins at x = 2.5.
    Drag({{-1.5f, 1.2f, 0}, {1.5f, 1, 0}});
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    EXPECT_TRUE(game->CanBeKilled());
    EXPECT_EQ(marks(), std::pair(Mark::Selected, Mark::Target));
    ASSERT_NE(SelectionMark::Of(first->object()).Halo(), nullptr);
    EXPECT_TRUE(SelectionMark::Of(first->object()).Halo()->Enabled());

    // The finger is still down, so this adds the segment from x = 1.5 to 4.5, which crosses the
    // second body and completes the group.
    MoveTo({4.5f, 0.8f, 0});
    EXPECT_TRUE(second->IsSelected());
    // The bullets vanish at once; time stays slow for the launch delay.
    EXPECT_FALSE(game->CanBeKilled());
    Release();
    ASSERT_EQ(zone->TempLines().size(), 1u) << "the released line stays on screen";
    // The launch delay runs from the completed selection, so the frame spent on the release counts
    // too. After 0.2 s more the delay of 0.3 s is still running; the further 0.1 s below takes it
    // past the end.
    RealSeconds(0.2f);
    EXPECT_FLOAT_EQ(TimeScale(), 0.1f);
    EXPECT_TRUE(zone->WayPoint().empty());

    EXPECT_EQ(marks(), std::pair(Mark::Selected, Mark::Selected));

    RealSeconds(0.1f);
    EXPECT_EQ(marks(), std::pair(Mark::Hidden, Mark::Hidden)) << "the dash has begun";
    EXPECT_FALSE(SelectionMark::Of(first->object()).Halo()->Enabled());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(zone->SlowMotionModeOn());
    EXPECT_FALSE(ZoneArmed());
    EXPECT_FALSE(swipeRenderer->Enabled());
    EXPECT_EQ(zone->WayPoint(), (std::vector<glm::vec3>{{-5, 1, 0}, {0, 1, 0}, {3, 1, 0}, {6, 1, 0}}));
    // Taken after the launch, so the check needs only some progress to the right and no exact dash
    // speed.
    const float startX = player->transform().Position().x;
    Frames(5);
    EXPECT_GT(player->transform().Position().x, startX) << "the player dashes along the path";

    // The restart arms the zone again and removes the kept line.
    game->OnGameRestart.Raise();
    world.Step(kFrame);
    EXPECT_TRUE(zone->TempLines().empty());
    EXPECT_TRUE(ZoneArmed());
    EXPECT_FALSE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    EXPECT_EQ(zone->EnemiesCounter(), 0);
    EXPECT_TRUE(zone->WayPoint().empty());
}

// Enemies a crate knocked out (their objects inactive) before the player came: with nobody left
// standing the zone does not slow time at all; otherwise the group aims and throws without them
// and launches once those still standing are selected.
TEST_F(SlowMotionTest, EnemiesKnockedOutBeforeTheZoneAreLeftOutOfTheThrowAndTheSelection) {
    first->object().SetActive(false);
    second->object().SetActive(false);
    EnterZone(-5);
    EXPECT_FALSE(zone->SlowMotionModeOn());
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(game->CanBeKilled());
    // Moves the player out of the zone, despite the helper's name, so that the next call is a new
    // entry and the zone counts the standing enemies again.
    EnterZone(-20);

    second->object().SetActive(true);
    EnterZone(-5);
    ASSERT_TRUE(zone->SlowMotionModeOn());
    EXPECT_EQ(zone->StandingEnemyCount(), 1);
    RealSeconds(0.55f);
    EXPECT_EQ(bullets->ActiveItems().size(), 1u) << "only the enemy standing throws";

    // Starts at x = 1.5, to the right of the inactive enemy, and crosses only the one at x = 3.
    Drag({{1.5f, 1, 0}, {4.5f, 0.8f, 0}});
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(game->CanBeKilled()) << "the group is complete without the knocked-out enemy";
    Release();
    RealSeconds(0.35f);
    EXPECT_FALSE(zone->SlowMotionModeOn());
    EXPECT_FALSE(ZoneArmed()) << "the dash has begun";

    game->OnGameRestart.Raise();
    world.Step(kFrame);
    EXPECT_TRUE(first->object().ActiveSelf()) << "a restart stands the enemy up again";
}

// The hostage's box spans x = 1 to 2, in the gap between the enemies, so the single segment from x
// = -1.5 to 4.5 crosses all three. Selecting the hostage does not stop the launch; it only changes
// which path becomes the way points.
TEST_F(SlowMotionTest, ALineAcrossTheHostageSendsTheDashAlongTheHostagePath) {
    Hostage& hostage = MakeHostage({1.5f, 1, 0});
    zone->_hostage = &hostage;
    world.Step(kFrame);

    EnterZone(-5);
    Drag({{-1.5f, 1, 0}, {4.5f, 1, 0}});
    EXPECT_TRUE(hostage.IsSelected());
    EXPECT_EQ(SelectionMark::Of(hostage.object()).Shown(), SelectionMark::State::Warning);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());

    // The finger has not been lifted: the launch depends on the complete group, not on a release.
    RealSeconds(0.35f);
    EXPECT_EQ(zone->WayPoint(), (std::vector<glm::vec3>{{-5, 1, 0}, {1.5f, 4, 0}, {6, 4, 0}}));

    game->OnGameRestart.Raise();
    // Read with no frame in between, so the selection must be cleared by the event's handler
    // itself and not on a later update.
    EXPECT_FALSE(hostage.IsSelected());
}

TEST_F(SlowMotionTest, DrawingOutsideTheSlowMotionSelectsNothing) {
    Drag({{-1.5f, 1, 0}, {4.5f, 1, 0}});
    EXPECT_FALSE(first->IsSelected());
    // A single position is what the renderer holds when no stroke is being drawn.
    EXPECT_EQ(swipeRenderer->PositionCount(), 1);
    Release();
    EXPECT_TRUE(zone->TempLines().empty());
}

TEST_F(SlowMotionTest, ScenerySeenFirstShieldsTheEnemyFromThatSegment) {
    // The rock spans x = -1.25 to -0.75 and is taller than the stroke's height, so a segment
    // coming from x = -2 meets it before the enemy's edge at x = -0.5.
    Box("Rock", {-1, 1, 0}, {0.5f, 4, 1});
    world.Step(kFrame);
    EnterZone(-5);

    Drag({{-2, 1, 0}, {1, 1, 0}});
    EXPECT_FALSE(first->IsSelected());
    // Crossing back over the enemy alone selects it.
    MoveTo({-0.6f, 1.2f, 0});
    // The way back runs from x = 1 to x = -0.6: over the whole enemy, yet short of the rock's near
    // edge at x = -0.75.
    EXPECT_TRUE(first->IsSelected());
    EXPECT_EQ(zone->EnemiesCounter(), 1);
    EXPECT_TRUE(game->CanBeKilled()) << "one of two enemies does not complete the group";
}

TEST_F(SlowMotionTest, InvisibleTriggersDoNotShield) {
    // A checkpoint's trigger between the two enemies, as levels place them.
    engine::Object& checkPoint = Box("CheckPoint", {1.5f, 3, 0}, {1, 6, 3});
    // Box makes a solid collider, and this one fills the gap from x = 1 to 2. Without the trigger
    // flag it would shield the second enemy as the rock does above.
    checkPoint.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    world.Step(kFrame);
    EnterZone(-5);

    Drag({{-1.5f, 1, 0}, {4.5f, 1, 0}});
    EXPECT_TRUE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
}

}  // namespace
}  // namespace Game::test
