#include <gtest/gtest.h>

#include <utility>

#include "engine/prefs/prefs_module.h"
#include "gameplay/first_hints.h"
#include "gameplay/selection_mark.h"
#include "slash_fixture.h"
#include "tests/support/scratch_dir.h"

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

// The first group with a hostage teaches her: a hint while the group waits for the line (once
// ever, kept in the preferences), a look of her own when the line crosses her, and a swell of
// the halo of each enemy a released line left out.
class HostageLessonTest : public SlowMotionTest {
protected:
    HostageLessonTest() {
        world.AddModule<engine::PrefsModule>(scratch.Path());
        hostage = &MakeHostage({1.5f, 1, 0});
        zone->_hostage = hostage;
        world.Step(kFrame);
    }

    bool HintShown() const {
        return tutorialText->object().ActiveSelf() && tutorialText->Text() == "don't cut the hostage";
    }
    static glm::vec3 Rgb(const engine::SpriteRenderer* halo) { return glm::vec3(halo->Color()); }

    const test_support::ScratchDir scratch;
    Hostage* hostage = nullptr;
};

TEST_F(HostageLessonTest, TheFirstHostageIsTaughtOnceAndACrossingOrAMissShowsOnTheHalos) {
    EnterZone(-5);
    EXPECT_TRUE(HintShown()) << "the first group with a hostage says what not to do";
    EXPECT_TRUE(FirstHintSeen(FirstHint::Hostage));

    // A line across the first enemy and the hostage, released short of the second enemy.
    Drag({{-1.5f, 1, 0}, {2, 1, 0}});
    Release();
    const SelectionMark& herMark = SelectionMark::Of(hostage->object());
    const SelectionMark& missed = SelectionMark::Of(second->object());
    ASSERT_EQ(herMark.Shown(), SelectionMark::State::Warning);
    ASSERT_EQ(missed.Shown(), SelectionMark::State::Target);
    const glm::vec3 targetRgb = Rgb(missed.Halo()), warningRgb = Rgb(herMark.Halo());
    EXPECT_GT(glm::length(warningRgb - targetRgb), 0.5f)
        << "the crossed hostage looks unlike an enemy to cross";
    EXPECT_GT(glm::length(warningRgb - Rgb(SelectionMark::Of(first->object()).Halo())), 0.5f)
        << "and unlike a selected enemy";

    // The enemy the line left out swells once, in real time; the one it crossed does not.
    EXPECT_TRUE(missed.Pulsing());
    EXPECT_FALSE(SelectionMark::Of(first->object()).Pulsing());
    const float restWidth = missed.Halo()->transform().LossyScale().x;
    RealSeconds(SelectionMark::kPulseSeconds / 2);
    EXPECT_GT(missed.Halo()->transform().LossyScale().x, 1.2f * restWidth);
    EXPECT_GT(missed.Halo()->Color().a, 0.6f) << "brighter than a faint target";
    RealSeconds(SelectionMark::kPulseSeconds / 2 + 2 * kFrame);
    EXPECT_FALSE(missed.Pulsing());
    EXPECT_NEAR(missed.Halo()->transform().LossyScale().x, restWidth, 1e-3f);
    EXPECT_TRUE(HintShown()) << "the group still waits for the line";

    // The dash takes the hint down; after a restart the group comes without it.
    Drag({{2.5f, 1, 0}, {4.5f, 1, 0}});
    Release();
    RealSeconds(0.35f);
    ASSERT_FALSE(ZoneArmed()) << "the dash has begun";
    EXPECT_FALSE(tutorialText->object().ActiveSelf());
    game->OnGameRestart.Raise();
    EnterZone(-20);
    EnterZone(-5);
    ASSERT_TRUE(zone->SlowMotionModeOn());
    EXPECT_FALSE(tutorialText->object().ActiveSelf()) << "the hint shows once";
}

// A line's use is over once the dash begins, or once the run ends: it fades then, and a restart
// leaves no mark at all, not even a stroke still being drawn.
TEST_F(SlowMotionTest, KeptLinesFadeWhenTheirUseIsOverAndARestartClearsEveryMark) {
    EnterZone(-5);
    Drag({{-1.5f, 1.2f, 0}, {1.5f, 1, 0}});
    Release();
    ASSERT_EQ(zone->TempLines().size(), 1u);
    const engine::LineRenderer& kept = *zone->TempLines()[0];
    RealSeconds(1);
    EXPECT_GT(kept.StartColor().a, 0.5f) << "while the group waits, the line shows what it crossed";

    Drag({{1.5f, 1, 0}, {4.5f, 0.8f, 0}});
    Release();
    RealSeconds(0.35f + kLineFadeSeconds + 2 * kFrame);
    ASSERT_FALSE(ZoneArmed()) << "the dash has begun";
    ASSERT_EQ(zone->TempLines().size(), 2u) << "the copies are kept until the restart";
    for (const auto& line : zone->TempLines()) {
        EXPECT_EQ(line->StartColor().a, 0);
        EXPECT_EQ(line->EndColor().a, 0);
    }

    game->OnGameRestart.Raise();
    world.Step(kFrame);
    EnterZone(-20);
    EnterZone(-5);
    Drag({{-1.5f, 3, 0}, {0, 3.5f, 0}, {2, 3, 0}});
    ASSERT_TRUE(swipeRenderer->Enabled());
    ASSERT_GT(pointers->Visibility(), 0);
    game->OnGameRestart.Raise();
    world.Step(kFrame);
    EXPECT_FALSE(swipeRenderer->Enabled()) << "the stroke under the finger went with the restart";
    EXPECT_EQ(pointers->Visibility(), 0);
    EXPECT_EQ(startMarker->Color().a, 0);
    EXPECT_EQ(endMarker->Color().a, 0);
    Release();
    EXPECT_TRUE(zone->TempLines().empty()) << "nothing is kept of it";
}

}  // namespace
}  // namespace Game::test
