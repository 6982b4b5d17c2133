/*
 * A tutorial zone is built around a group of enemies, entered and played through, to check that
 * time stops, the hint, finger, arrows and highlights appear, and all of it ends once the group is
 * selected. Build comes first in a test because the group size varies; entering the zone then
 * starts the lesson. As the time scale is 0 from there on, the tests wait in real seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "slash_fixture.h"

namespace Game::test {
namespace {

// A tutorial zone at x = -5 (the slow-motion group first, then the tutorial, so the tutorial's
// stop of time is the one that remains) with `enemyCount` enemies from x = 0 on, 3 units apart,
// each with a highlight and an arrow, and the finger sweeping from x = -3 to x = 5.
class TutorialTest : public SlashTest {
protected:
    // Must run before anything else in a test, since the fixture's pointers are null until then.
    // The enemies, highlights and arrows are filled in step, so index i means the same enemy in
    // each list; with a count of 0 the lists stay empty.
    void Build(int enemyCount) {
        zoneObject = &ZoneObject(-5);
        zone = zoneObject->GetComponent<SlowMotionMode>();
        tutorial = &zoneObject->AddComponent<Tutorial>();
        finger = &world.CreateObject("Finger");
        finger->transform().SetPosition({-3, 0, -1});
        tutorial->_finger = finger;
        tutorial->_pointsForFinger = {Marker({5, 0, -1}), Marker({7, 3, -1})};
        for (int i = 0; i < enemyCount; ++i) {
            const std::string n = std::to_string(i);
            Enemy& enemy = MakeEnemy("Enemy" + n, {3.0f * static_cast<float>(i), 1, 0});
            zone->_enemiesList.emplace_back(&enemy);
            tutorial->_enemies.emplace_back(&enemy);
            auto& highlight = world.CreateObject("Highlight" + n).AddComponent<engine::ParticleEffect>();
            // Keeps the highlight silent until the tutorial plays it; otherwise Highlighted could
            // be true before its turn.
            highlight.SetPlayOnAwake(false);
            tutorial->_enemyParticles.emplace_back(&highlight);
            tutorial->_arrows.emplace_back(&world.CreateObject("Arrow" + n));
        }
        zone->_pathPoints = {Marker({-5, 1, 0}), Marker({8, 1, 0})};
        world.Step(kFrame);
    }

    bool Highlighted(size_t i) const { return tutorial->_enemyParticles[i]->IsPlaying(); }
    // Looks at whether the text object is active, not at what it says.
    bool TextShown() const { return tutorialText->object().ActiveSelf(); }

    engine::Object* zoneObject = nullptr;
    SlowMotionMode* zone = nullptr;
    Tutorial* tutorial = nullptr;
    engine::Object* finger = nullptr;
};

TEST_F(TutorialTest, StopsTimeAndTeachesUntilTheGroupIsSelected) {
    Build(2);
    EXPECT_FALSE(finger->ActiveSelf());
    EXPECT_FALSE(tutorial->_arrows[0]->ActiveSelf());

    EnterZone(-5);
    // Taken after the entry, when time already stands still, so it can be compared for exact
    // equality later.
    const double frozenAt = world.time().ScaledTime();
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(TextShown());
    EXPECT_EQ(tutorialText->Text(), "connect enemies with a line");
    EXPECT_TRUE(finger->ActiveSelf());
    EXPECT_TRUE(tutorial->_arrows[1]->ActiveSelf());

    // The finger and the highlights run in real time while time stands still.
    RealSeconds(0.35f);
    EXPECT_TRUE(Highlighted(0));
    EXPECT_FALSE(tutorial->_enemyParticles[0]->Particles().empty());
    // The highlights come on one after another: at 0.35 s only the first plays, and by 0.6 s the
    // second does too.
    EXPECT_FALSE(Highlighted(1));
    RealSeconds(0.25f);
    EXPECT_TRUE(Highlighted(1));
    const float fingerX = finger->transform().Position().x;
    EXPECT_GT(fingerX, -3);
    EXPECT_LT(fingerX, 5);
    RealSeconds(0.5f);
    EXPECT_EQ(world.time().ScaledTime(), frozenAt);
    // By now 1.1 real seconds have passed since the entry, well beyond the half second after which
    // an ordinary group throws.
    EXPECT_TRUE(bullets->ActiveItems().empty()) << "a tutorial group never throws";

    Drag({{-1.5f, 1, 0}, {4.5f, 1, 0}});
    Release();
    // Longer than the launch delay of 0.3 s, which has to run in real time here because scaled
    // time is stopped.
    RealSeconds(0.35f);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(tutorial->_stopTutorial);
    EXPECT_FALSE(zone->SlowMotionModeOn());

    // The sweep in progress ends first; then everything is hidden and no sweep follows.
    RealSeconds(1.0f);
    EXPECT_FALSE(finger->ActiveSelf());
    EXPECT_FALSE(TextShown());
    EXPECT_FALSE(tutorial->_arrows[0]->ActiveSelf());
    EXPECT_FALSE(Highlighted(0));
    const glm::vec3 fingerAt = finger->transform().Position();
    RealSeconds(1.5f);
    EXPECT_EQ(finger->transform().Position(), fingerAt) << "no sweep follows";

    // A restart arms the lesson again.
    game->OnGameRestart.Raise();
    EXPECT_FALSE(tutorial->_stopTutorial);
    world.Step(kFrame);
    // EnterZone sets the player's position outright, so it does not matter how far the dash
    // carried the player.
    EnterZone(-5);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_TRUE(finger->ActiveSelf());
}

struct HintCase {
    int enemies;
    bool shown;
    std::string text;
};

// Joins the zone-building fixture with the parameter interface, so each HintCase runs in a world
// of its own.
class TutorialHintTest : public TutorialTest, public testing::WithParamInterface<HintCase> {};

TEST_P(TutorialHintTest, HintTextDependsOnTheGroupSize) {
    Build(GetParam().enemies);
    EnterZone(-5);
    EXPECT_EQ(TextShown(), GetParam().shown);
    EXPECT_EQ(tutorialText->Text(), GetParam().text);
    // Hides the hint of a lesson still in progress, with no frame in between; for the empty group
    // it was never shown.
    game->OnGameRestart.Raise();
    EXPECT_FALSE(TextShown());
}

// One enemy gets the singular wording, several get the plural, and an empty group gets no hint and
// an empty text.
INSTANTIATE_TEST_SUITE_P(GroupSizes, TutorialHintTest,
                         testing::Values(HintCase{1, true, "draw a line"},
                                         HintCase{3, true, "connect enemies with a line"},
                                         HintCase{0, false, ""}));

// The slow motion is ended by a direct call, with no enemy selected, and the scale must go from 0
// straight back to 1.
TEST_F(TutorialTest, LeavingTheSlowMotionOfATutorialGroupRestoresNormalTime) {
    Build(1);
    EnterZone(-5);
    EXPECT_EQ(TimeScale(), 0);
    zone->SetSlowMotion(false);
    EXPECT_EQ(TimeScale(), 1);
}

}  // namespace
}  // namespace Game::test
