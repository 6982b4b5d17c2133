// The dash of a slow-motion chain: the path, the stops at each enemy for its attack clip, the
// cuts, and what ends the dash.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/hit_stop.h"
#include "gameplay/hostage.h"
#include "gameplay/slash_flash.h"
#include "player_test_support.h"

namespace Game::test {
namespace {

// Waits end on whole frames: a stop or cut is seen up to one frame later than its seconds.
// Durations are measured in scaled time, the clock of the dash and its waits (the hit-stop at
// each cut holds real time still for a few frames without moving that clock).
constexpr float kFrameSlack = 1.5f * kFrame;

// What the scene looked like at the end of one frame.
struct Sample {
    glm::vec3 position;
    bool kinematic;
    int attackType;
    std::string state;
    bool trailsOn;
    std::vector<bool> cut;  // per enemy
    float scaledDelta;      // scaled seconds the frame lasted
    size_t streaks;         // SlashFlash streaks on screen
};

// A stretch of frames in which the player stood frozen.
struct Stop {
    size_t first;   // index of the first frozen sample
    size_t count;   // frozen samples
    float seconds;  // scaled seconds they lasted
    float Seconds() const { return seconds; }
};

class AttackPathTest : public PlayerTest {
protected:
    /// The enemy template at `x` on the ground.
    Enemy& PlaceEnemy(float x, AttackType type) {
        auto* enemy = Place("Prefabs/Enemy", {x, kGroundTop, 0}).GetComponent<Enemy>();
        enemy->SetAttackType(type);
        enemies.push_back(enemy);
        return *enemy;
    }

    /// Runs for a moment on flat ground, selects the enemies (as a drawn line would) and
    /// launches the dash along `points`, with the player's own position put first as the zone
    /// does.
    void LaunchChain(std::vector<glm::vec3> points, bool jumpFromTop = false, int jumpBefore = 0) {
        FlatGround();
        BeginRun();
        StepSeconds(0.2f);
        for (Enemy* enemy : enemies) enemy->EnemySelected();
        swipeLine->SetCanSwipe(false);
        points.insert(points.begin(), Position());
        controller->PathAttack(points, static_cast<int>(enemies.size()), jumpFromTop, jumpBefore);
    }

    void Record(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Step();
            Sample s{Position(),
                     controller->IsKinematic(),
                     animator->GetInteger("Attack_type"),
                     animator->CurrentStateName(),
                     player->FindChild("TrailTip")->ActiveSelf(),
                     {},
                     world.time().DeltaTime(),
                     world.FindComponents<SlashFlash>().size()};
            for (const Enemy* enemy : enemies) s.cut.push_back(!enemy->_mainModel->ActiveSelf());
            samples.push_back(std::move(s));
        }
    }

    std::vector<Stop> Stops() const {
        std::vector<Stop> stops;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (!samples[i].kinematic) continue;
            if (stops.empty() || stops.back().first + stops.back().count != i) stops.push_back({i, 0, 0});
            ++stops.back().count;
            stops.back().seconds += samples[i].scaledDelta;
        }
        return stops;
    }

    /// Scaled seconds from the start of `stop` until enemy `e` is cut (-1 if it never is).
    float CutAfter(const Stop& stop, size_t e) const {
        float seconds = 0;
        for (size_t i = stop.first; i < samples.size(); ++i) {
            seconds += samples[i].scaledDelta;
            if (samples[i].cut[e]) return seconds;
        }
        return -1;
    }
    /// The first sample at least `seconds` of scaled time after sample `from`.
    size_t ScaledLater(size_t from, float seconds) const {
        float passed = 0;
        size_t i = from;
        while (i + 1 < samples.size() && passed < seconds) passed += samples[++i].scaledDelta;
        return i;
    }

    float ClosestApproach(const glm::vec3& point) const {
        float best = 1e9f;
        for (const Sample& s : samples) best = std::min(best, glm::length(s.position - point));
        return best;
    }

    std::vector<Enemy*> enemies;
    std::vector<Sample> samples;
};

TEST_F(AttackPathTest, TheDashVisitsThePathAndStopsAtEachEnemyForItsAttack) {
    PlaceEnemy(-29, AttackType::ComboAttackFirst);
    PlaceEnemy(-24, AttackType::SingleAttackFirst);
    const glm::vec3 over{-31, 2.2f, 0}, between{-26.5f, 2.5f, 0}, end{-21, kGroundTop, 0};
    LaunchChain({over, {-29, kGroundTop, 0}, between, {-24, kGroundTop, 0}, end});
    Record(5);

    EXPECT_EQ(samples[6].state, "Path_Dash") << "after the cross-fade";
    EXPECT_TRUE(samples.front().trailsOn);
    const std::vector<Stop> stops = Stops();
    ASSERT_EQ(stops.size(), 2u) << "one stop per enemy";

    // ComboAttackFirst: the cut comes after the clip length / 1.2, the dash goes on clip / 2.2 later.
    const float clip0 = controller->_attackClips[0]->length;
    EXPECT_EQ(samples[stops[0].first].attackType, 0);
    EXPECT_NEAR(CutAfter(stops[0], 0), clip0 / 1.2f, kFrameSlack);
    EXPECT_NEAR(stops[0].Seconds(), clip0 / 1.2f + clip0 / 2.2f, kFrameSlack);
    EXPECT_FALSE(samples[stops[0].first + stops[0].count - 1].cut[1]);
    // SingleAttackFirst waits only clip / 4.5 after its cut; the last cut brings the somersault.
    const float clip4 = controller->_attackClips[4]->length;
    EXPECT_EQ(samples[stops[1].first].attackType, 4);
    EXPECT_NEAR(CutAfter(stops[1], 1), clip4 / 1.2f, kFrameSlack);
    EXPECT_NEAR(stops[1].Seconds(), clip4 / 1.2f + clip4 / 4.5f, kFrameSlack);
    EXPECT_EQ(samples[stops[1].first + stops[1].count - 1].state, "Salto");

    // Frozen means standing still, next to the enemy.
    for (const Stop& stop : stops) {
        EXPECT_EQ(samples[stop.first].position, samples[stop.first + stop.count - 1].position);
    }
    EXPECT_NEAR(samples[stops[0].first].position.x, -29, 1.0f);
    EXPECT_NEAR(samples[stops[1].first].position.x, -24, 1.0f);
    EXPECT_EQ(game->EnemyCountOnLevel(), 2);

    EXPECT_LT(ClosestApproach(over), 0.25f);
    EXPECT_LT(ClosestApproach(between), 0.25f);
    EXPECT_LT(ClosestApproach(end), 0.05f);

    // After the path: running again, trails off, free drawing back on.
    EXPECT_EQ(samples.back().state, "Run");
    EXPECT_FALSE(samples.back().trailsOn);
    EXPECT_FALSE(samples.back().kinematic);
    EXPECT_TRUE(swipeLine->CanSwipe());
    EXPECT_GT(samples.back().position.x, end.x + 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Each cut lands with weight: the game stands still for the hit-stop's few frames, and a streak
// of light crosses the enemy for a moment of real time. The dash's own times are untouched
// (the test above measures them in scaled time).
TEST_F(AttackPathTest, EachCutStopsTheGameForAFewFramesAndDrawsAStreak) {
    PlaceEnemy(-29, AttackType::ComboAttackFirst);
    PlaceEnemy(-24, AttackType::SingleAttackFirst);
    LaunchChain({{-29, kGroundTop, 0}, {-24, kGroundTop, 0}, {-21, kGroundTop, 0}});
    Record(5);
    const int stopFrames = static_cast<int>(std::lround(kCutHitStopSeconds / kFrame));
    for (size_t e = 0; e < enemies.size(); ++e) {
        SCOPED_TRACE("enemy " + std::to_string(e));
        const auto cutAt =
            std::find_if(samples.begin(), samples.end(), [&](const Sample& s) { return s.cut[e]; });
        ASSERT_NE(cutAt, samples.end()) << "never cut";
        const size_t cut = static_cast<size_t>(cutAt - samples.begin());
        EXPECT_GT(samples[cut].scaledDelta, 0) << "the cut frame itself still moves";
        int still = 0;
        while (cut + 1 + still < samples.size() && samples[cut + 1 + still].scaledDelta == 0) ++still;
        EXPECT_NEAR(still, stopFrames, 1) << "frames the game stands still after the cut";
        EXPECT_GT(samples[cut + 1 + still].scaledDelta, 0) << "time runs again";
        EXPECT_EQ(samples[cut].streaks, 1u);
        const size_t gone = cut + static_cast<size_t>(std::lround(SlashFlash::kSeconds / kFrame)) + 2;
        ASSERT_LT(gone, samples.size());
        EXPECT_EQ(samples[gone].streaks, 0u) << "the streak is gone a moment later";
    }
    EXPECT_EQ(world.time().TimeScale(), 1);
}

TEST_F(AttackPathTest, AJumpAttackOpensTheChainAndALoneEnemyResumesRightAfterItsCut) {
    PlaceEnemy(-28, AttackType::ComboAttackSecond);
    LaunchChain({{-30, 2.5f, 0}, {-28, kGroundTop, 0}, {-24, kGroundTop, 0}}, true, 0);
    Record(3.5f);

    EXPECT_EQ(samples.front().attackType, 3);
    EXPECT_EQ(samples[3].state, "Attack_FromTop");
    const std::vector<Stop> stops = Stops();
    ASSERT_EQ(stops.size(), 1u);
    // ComboAttackSecond cuts after clip / 0.5; with one enemy there is no further wait.
    const float clip1 = controller->_attackClips[1]->length;
    EXPECT_EQ(samples[stops[0].first].attackType, 1);
    EXPECT_NEAR(CutAfter(stops[0], 0), clip1 / 0.5f, kFrameSlack);
    EXPECT_NEAR(stops[0].Seconds(), clip1 / 0.5f, kFrameSlack);
    EXPECT_EQ(samples[ScaledLater(stops[0].first + stops[0].count, 5 * kFrame)].state, "Salto");
    EXPECT_EQ(samples.back().state, "Run");
}

TEST_F(AttackPathTest, CuttingAHostageLosesTheRunAndAbandonsTheDash) {
    engine::Object& hostage = Place("Prefabs/Hostage", {-28, kGroundTop, 0});
    LaunchChain({{-28, kGroundTop, 0}, {-22, kGroundTop, 0}});
    Record(1.6f);
    const std::vector<Stop> stops = Stops();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(samples[stops[0].first].attackType, 0) << "a hostage is cut like a ComboAttackFirst";
    EXPECT_NEAR(samples[stops[0].first].position.x, -28, 1.0f);
    EXPECT_EQ(game->GameState(), GameState::Complete);

    const glm::vec3 where = Position();
    Record(2);
    EXPECT_EQ(Position(), where) << "the dash does not resume";
    EXPECT_TRUE(controller->IsKinematic());
    EXPECT_FALSE(swipeLine->CanSwipe());
    EXPECT_TRUE(hostage.ActiveSelf());
}

// The moment of the rebuild: seconds after the launch, and whether the player stands at the
// enemy by then (else it is still dashing towards it).
class RebuildDuringTheChainTest : public AttackPathTest,
                                  public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(RebuildDuringTheChainTest, ALevelRebuiltDuringTheChainEndsTheDashAndDropsThePendingCut) {
    const auto [seconds, attacking] = GetParam();
    Enemy& enemy = PlaceEnemy(-29, AttackType::ComboAttackFirst);
    LaunchChain({{-29, kGroundTop, 0}, {-22, kGroundTop, 0}});
    Record(seconds);
    ASSERT_EQ(Stops().size(), attacking ? 1u : 0u);

    game->ChangeSetting(0);  // the setting panel rebuilds level 0 and resets the player
    Record(3);
    EXPECT_TRUE(enemy._mainModel->ActiveSelf()) << "no cut";
    EXPECT_EQ(Position(), kStart) << "the dash does not carry the player on";
    EXPECT_TRUE(controller->IsKinematic());
    EXPECT_FALSE(player->FindChild("TrailTip")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Moments, RebuildDuringTheChainTest,
                         ::testing::Values(std::pair{0.3f, false}, std::pair{0.8f, true}));

}  // namespace
}  // namespace Game::test
