// The view after a death: for each way the ninja can die, the run is lost through the pointer,
// the lose panel is left showing for half a minute (as a player reading it would), and then the
// restart is pressed. All the while the camera stays above the ground the ragdoll lies on, with
// the ragdoll in view; after the restart the player and the ground under her are in view, and
// the trace's state line for the new run says where the camera is.

#include <algorithm>
#include <cmath>

#include "app/game_trace.h"
#include "engine/physics/physics.h"
#include "engine/screen/screen.h"
#include "gameplay/camera_controller.h"
#include "gameplay/enemy.h"
#include "gameplay/hostage.h"
#include "gameplay/player_controller.h"
#include "gameplay/slow_motion_mode.h"
#include "gameplay/tutorial.h"
#include "tests/bosses/duel_fixture.h"

namespace {

using duel_test::DuelTest;
using duel_test::Json;

enum class Death {
    ShurikenStanding,  ///< nothing drawn in the first zone that attacks
    ShurikenRunning,   ///< a line through one enemy of the first group of two: the ninja runs on into the
                       ///< throws
    CutHostage,
    Boss,  ///< nothing drawn in the duel
};

struct DeathCase {
    const char* name;
    Death death;
    int levelIndex;  ///< -1: the first level with a hostage
};

// Seconds the lose panel is left showing before the restart.
constexpr double kOnThePanelSeconds = 30;
// Pixels of the screen's edge a point must keep clear of to count as in view.
constexpr float kInViewMargin = 4;

class DeathCameraTest : public DuelTest, public testing::WithParamInterface<DeathCase> {
protected:
    engine::Object& Camera() { return *Controller().MainCamera(); }

    bool InView(const glm::vec3& world) {
        const glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(world);
        const glm::vec2 size = World().GetModule<engine::Screen>()->Size();
        return p.z > 0 && p.x >= kInViewMargin && p.y >= kInViewMargin && p.x <= size.x - kInViewMargin &&
               p.y <= size.y - kInViewMargin;
    }

    /// The top of the ground straight under `above`, if there is ground there.
    std::optional<glm::vec3> GroundUnder(const glm::vec3& above) {
        auto* physics = World().GetModule<engine::Physics>();
        for (const engine::RaycastHit& hit :
             physics->RaycastAll(above + glm::vec3(0, 2, 0), {0, -1, 0}, 50)) {
            if (hit.collider && hit.collider->object().CompareTag("Ground")) return hit.point;
        }
        return std::nullopt;
    }

    /// A stroke across `bodies` (world points), entering and leaving `lead` world units beside
    /// the outer ones.
    void StrokeThrough(std::vector<glm::vec3> bodies, float lead = 1) {
        std::sort(bodies.begin(), bodies.end(),
                  [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
        const engine::Camera* camera = engine::Camera::Main();
        std::vector<glm::vec2> path{
            glm::vec2(camera->WorldToScreenPoint(bodies.front() - glm::vec3(lead, 0, 0)))};
        for (const glm::vec3& body : bodies) path.emplace_back(camera->WorldToScreenPoint(body));
        path.emplace_back(camera->WorldToScreenPoint(bodies.back() + glm::vec3(lead, 0, 0)));
        test_support::DrawStroke(*game_,
                                 app::StrokeSteps(path, 0.35f * app::PixelsPerUnitAt(bodies.front())));
    }

    Game::SlowMotionMode* SlowZone() {
        for (Game::SlowMotionMode* zone : World().FindComponents<Game::SlowMotionMode>()) {
            if (zone->SlowMotionModeOn()) return zone;
        }
        return nullptr;
    }

    /// Runs through the level's zones, cutting every group, until the zone where the death is
    /// to come, and acts there as the death wants.
    void DieInAZone(Death death) {
        for (int zones = 0; zones < 12; ++zones) {
            ASSERT_TRUE(RunUntil([this] { return SlowZone() != nullptr || Lost(); }, 40))
                << "no zone reached";
            ASSERT_FALSE(Lost()) << "the player died before the zone of the death";
            Game::SlowMotionMode& zone = *SlowZone();
            std::vector<glm::vec3> bodies;
            for (const engine::Ref<Game::Enemy>& enemy : zone._enemiesList) {
                bodies.push_back(enemy->object().transform().TransformPoint(enemy->_enemyCollider->Center()));
            }
            const bool tutorial = zone.object().GetComponent<Game::Tutorial>() != nullptr;
            if (death == Death::ShurikenStanding && !tutorial) return;
            if (death == Death::ShurikenRunning && bodies.size() > 1) {
                std::sort(bodies.begin(), bodies.end(),
                          [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
                StrokeThrough({bodies.front()}, 0.3f);
                return;
            }
            // The enemies throw 0.5 s after the entry, and a throw breaks a line being drawn.
            if (!tutorial) RunFor(0.6);
            if (death == Death::CutHostage && zone._hostage) {
                bodies.push_back(zone._hostage->object().transform().Position() + glm::vec3(0, 1, 0));
                StrokeThrough(bodies);
                return;
            }
            StrokeThrough(bodies);
            ASSERT_TRUE(RunUntil([&] { return !zone.SlowMotionModeOn(); }, 3)) << "a group was left whole";
        }
        FAIL() << "the zone of the death never came";
    }
};

TEST_P(DeathCameraTest, ThePlayerAndTheGroundAreInViewAfterTheDeathAndTheRestart) {
    const DeathCase& c = GetParam();
    int index = c.levelIndex;
    if (index < 0) {
        ASSERT_NO_FATAL_FAILURE(Launch());
        const auto& levels = Controller()._levelList;
        const auto hostage =
            std::find_if(levels.begin(), levels.end(), [](const engine::Ref<engine::Object>& level) {
                return level && level->GetComponentInChildren<Game::Hostage>(true) != nullptr;
            });
        ASSERT_NE(hostage, levels.end()) << "no level has a hostage";
        index = static_cast<int>(hostage - levels.begin());
        game_.reset();
    }
    if (index == 0) {
        ASSERT_NO_FATAL_FAILURE(Launch());
    } else {
        ASSERT_NO_FATAL_FAILURE(LaunchAt(index));
    }
    const glm::vec3 offsetAtTheStart = Camera().GetComponent<Game::CameraController>()->_offset;
    ASSERT_TRUE(Click("TapToContinue"));
    if (c.death != Death::Boss) {
        ASSERT_NO_FATAL_FAILURE(DieInAZone(c.death));
    }
    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 60)) << "the player did not die";

    const auto& ninja = *Player().GetComponent<Game::PlayerController>();
    const bool ragdoll = ninja._playerRagdollModel->ActiveInHierarchy();
    const glm::vec3 fell =
        ragdoll ? ninja._playerRagdollBone->transform().Position() : Player().transform().Position();
    const std::optional<glm::vec3> groundThere = GroundUnder(fell);
    ASSERT_TRUE(groundThere) << "no ground under where the player fell, at x " << fell.x;
    for (double waited = 0; waited < kOnThePanelSeconds; waited += 0.5) {
        RunFor(0.5);
        const glm::vec3 camera = Camera().transform().Position();
        const glm::vec3 body =
            ragdoll ? ninja._playerRagdollBone->transform().Position() : Player().transform().Position();
        ASSERT_GT(camera.y, groundThere->y) << waited << " s after the death the camera is under the ground";
        ASSERT_TRUE(InView(body)) << waited << " s after the death the player is out of view; camera at "
                                  << camera.x << ", " << camera.y;
    }

    ASSERT_TRUE(Click("RestartButton"));
    ASSERT_TRUE(Click("TapToContinue"));
    RunFor(0.5);
    const glm::vec3 player = Player().transform().Position();
    EXPECT_TRUE(InView(player + glm::vec3(0, 1, 0))) << "the player is out of view after the restart";
    const std::optional<glm::vec3> ground = GroundUnder(player);
    ASSERT_TRUE(ground) << "the player stands on no ground after the restart";
    EXPECT_TRUE(InView(*ground)) << "the ground under the player is out of view after the restart";

    const std::vector<Json> states = TraceLines("state");
    ASSERT_FALSE(states.empty());
    const Json& play = states.back();
    ASSERT_EQ(play["state"], "Play");
    ASSERT_TRUE(play.contains("camera")) << play.dump();
    const auto& follow = *Camera().GetComponent<Game::CameraController>();
    EXPECT_LT(glm::length(follow._offset - offsetAtTheStart), 1e-3f)
        << "the camera's offset from the player moved from " << offsetAtTheStart.x << " to "
        << follow._offset.x;
    const glm::vec3 traced(play["camera"][0].get<float>(), play["camera"][1].get<float>(),
                           play["camera"][2].get<float>());
    EXPECT_LT(glm::length(traced - (Controller().CheckPointPos() + follow._offset)), 1.0f)
        << "the new run opens with the camera away from the player: " << play.dump();
}

INSTANTIATE_TEST_SUITE_P(
    EveryDeath, DeathCameraTest,
    testing::Values(DeathCase{"ShurikenStanding", Death::ShurikenStanding, 0},
                    DeathCase{"ShurikenRunning", Death::ShurikenRunning, 0},
                    DeathCase{"CutHostage", Death::CutHostage, -1}, DeathCase{"Sensei", Death::Boss, 9},
                    DeathCase{"AngryNinja", Death::Boss, 19}, DeathCase{"WinterBoss", Death::Boss, 29}),
    [](const testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

}  // namespace
