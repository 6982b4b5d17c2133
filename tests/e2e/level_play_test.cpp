// Plays the levels of the game scene headless, through the same GameApp the executable runs,
// with a simple bot: it taps to start and, in each slow-motion zone, draws one stroke through
// the group's enemies (at mid-body height, from just before the first to just after the last)
// with the engine's pointer, going over the crates of the group, which stop a line's ray cast,
// and, when careful, over its hostage too. The levels are laid out for exactly that: every
// level must fall to the careful stroke at the first attempt. A careless stroke, straight
// through a group's hostage, must lose the level (her path reaches her), and a restart from
// the checkpoint must then win it. Where a crate dropped by a rope has knocked an enemy out,
// the group falls without it, and no kill (nor coins) is counted for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>
#include <glm/glm.hpp>

#include "app/game_app.h"
#include "core/campaign.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"
#include "gameplay/hostage.h"
#include "gameplay/slow_motion_mode.h"
#include "tools/level_check.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
/// The headless screen (the application's default), pixels.
constexpr glm::vec2 kScreen{720, 1280};
/// How close to the screen's edges a stroke may come, pixels (a finger, not a cursor).
constexpr float kEdge = 24;
/// Frames one attempt at a level may take before the bot gives up on it (two minutes).
constexpr int kFramesPerAttempt = 120 * 60;
/// Frames a stroke takes along each of its parts.
constexpr int kFramesPerStrokePart = 8;
/// Half the height of an enemy's body, where the stroke crosses it.
constexpr float kMidBody = 0.9f;
/// How far before the first enemy and after the last the stroke begins and ends.
constexpr float kLead = 0.9f;
/// How far above the top of a crate or a hostage a stroke going over it passes.
constexpr float kOverClearance = 0.7f;
/// Height of a hostage's top above her feet, world units.
constexpr float kHostageHeight = 1.3f;

std::vector<glm::vec3> EnemyBodies(const Game::SlowMotionMode& zone) {
    std::vector<glm::vec3> bodies;
    for (const auto& enemy : zone._enemiesList) {
        // An enemy knocked out by a crate is gone: the stroke leaves it out.
        if (enemy && enemy->object().ActiveSelf())
            bodies.push_back(enemy->object().transform().Position() + glm::vec3(0, kMidBody, 0));
    }
    std::sort(bodies.begin(), bodies.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    return bodies;
}

/// The points a stroke goes over: the top of every crate of the zone's group and, when
/// `hostageToo`, of its hostage.
std::vector<glm::vec3> Obstacles(const Game::SlowMotionMode& zone, bool hostageToo) {
    std::vector<glm::vec3> tops;
    if (const engine::Object* group = zone.object().Parent()) {
        for (const engine::Object* member : group->Children()) {
            if (!member->CompareTag("Cube")) continue;
            const glm::vec3 p = member->transform().Position();
            tops.push_back(p + glm::vec3(0, member->transform().LossyScale().y / 2 + kOverClearance, 0));
        }
    }
    if (hostageToo && zone._hostage) {
        tops.push_back(zone._hostage->object().transform().Position() +
                       glm::vec3(0, kHostageHeight + kOverClearance, 0));
    }
    return tops;
}

/// One stroke through the bodies of the group, from the first to the last, going over the
/// obstacles that stand between two of them.
std::vector<glm::vec3> StrokeThroughEnemies(const Game::SlowMotionMode& zone, bool overHostage) {
    const std::vector<glm::vec3> bodies = EnemyBodies(zone);
    if (bodies.empty()) return {};
    const std::vector<glm::vec3> obstacles = Obstacles(zone, overHostage);
    std::vector<glm::vec3> points{bodies.front() - glm::vec3(kLead, 0, 0)};
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (i > 0) {
            for (const glm::vec3& top : obstacles) {
                if (top.x > bodies[i - 1].x && top.x < bodies[i].x) points.push_back(top);
            }
        }
        points.push_back(bodies[i]);
    }
    points.push_back(bodies.back() + glm::vec3(kLead, 0, 0));
    return points;
}

enum class Outcome { Won, Lost, TimedOut };

/// Plays through the pointer: taps the tap prompt, and draws one stroke in each zone whose slow
/// motion comes on: over the hostage, or straight through her where told to.
class StrokeBot {
public:
    explicit StrokeBot(app::GameApp& game) : game_(game), input_(*game.world().GetModule<engine::Input>()) {}

    /// The zone (at most one) whose stroke goes through its hostage.
    void CrossHostageIn(const Game::SlowMotionMode* zone) { crossHostage_ = zone; }

    /// Plays the current attempt until the run ends (true) or the frames run out (false).
    bool PlayAttempt() {
        drawn_.clear();
        bool tapped = false;
        for (int frame = 0; frame < kFramesPerAttempt; ++frame) {
            game_.Step(kFrame);
            Game::GameController* controller = Game::GameController::Instance();
            if (!controller) continue;
            const Game::GameState state = controller->GameState();
            if (state == Game::GameState::Complete) return true;
            if (!tapped && (state == Game::GameState::Gameplay || state == Game::GameState::WaitingInput)) {
                input_.Click(kScreen / 2.0f);
                tapped = true;
            } else if (!stroke_.empty()) {
                StrokeStep();
            } else {
                StartStrokeInNewZone();
            }
        }
        return false;
    }

private:
    static glm::vec2 Pixel(const glm::vec3& world) {
        const engine::Camera* camera = engine::Camera::Main();
        const glm::vec3 p = camera ? camera->WorldToScreenPoint(world) : glm::vec3(0);
        return {p.x, p.y};
    }

    void StartStrokeInNewZone() {
        for (Game::SlowMotionMode* zone : game_.world().FindComponents<Game::SlowMotionMode>()) {
            if (!zone->SlowMotionModeOn() || std::find(drawn_.begin(), drawn_.end(), zone) != drawn_.end())
                continue;
            drawn_.push_back(zone);
            const std::vector<glm::vec3> corners = StrokeThroughEnemies(*zone, zone != crossHostage_);
            if (corners.empty()) return;
            stroke_.push_back(corners.front());
            for (size_t i = 1; i < corners.size(); ++i) {
                for (int step = 1; step <= kFramesPerStrokePart; ++step) {
                    const float t = static_cast<float>(step) / kFramesPerStrokePart;
                    stroke_.push_back(corners[i - 1] + (corners[i] - corners[i - 1]) * t);
                }
            }
            strokeStep_ = 0;
            offScreenReported_ = false;
            return;
        }
    }

    /// Down at the first point, one move per frame, up after the last. The pixels are taken
    /// from the camera of the moment, as a finger on the level would be; a finger cannot leave
    /// the screen, so neither may the stroke.
    void StrokeStep() {
        if (strokeStep_ == stroke_.size()) {
            input_.FeedPointer({engine::PointerEventKind::Up, Pixel(stroke_.back())});
            stroke_.clear();
            return;
        }
        const glm::vec3& point = stroke_[strokeStep_];
        const glm::vec2 pixel = Pixel(point);
        const bool onScreen = pixel.x >= kEdge && pixel.y >= kEdge && pixel.x <= kScreen.x - kEdge &&
                              pixel.y <= kScreen.y - kEdge;
        if (!onScreen && !offScreenReported_) {
            offScreenReported_ = true;
            ADD_FAILURE() << "the stroke in \"" << drawn_.back()->object().Parent()->Name()
                          << "\" leaves the screen at (" << point.x << ", " << point.y << "), pixel ("
                          << pixel.x << ", " << pixel.y << ")";
        }
        const auto kind =
            strokeStep_++ == 0 ? engine::PointerEventKind::Down : engine::PointerEventKind::Move;
        input_.FeedPointer({kind, pixel});
    }

    app::GameApp& game_;
    engine::Input& input_;
    const Game::SlowMotionMode* crossHostage_ = nullptr;
    /// Zones stroked in this attempt.
    std::vector<const Game::SlowMotionMode*> drawn_;
    std::vector<glm::vec3> stroke_;
    size_t strokeStep_ = 0;
    bool offScreenReported_ = false;
};

class LevelPlayTest : public testing::Test {
protected:
    LevelPlayTest() : dir_(fs::temp_directory_path() / ("velkaro-level-play-" + std::to_string(::getpid()))) {
        engine::SetLogToStderr(false);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        app::RegisterAllComponents();
        app::Options o;
        o.headless = true;
        o.offline = true;
        o.ads = app::AdsOption::Unavailable;
        o.dataDir = (dir_ / "data").string();
        game_.emplace(o);
    }
    ~LevelPlayTest() override {
        game_.reset();
        engine::SetLogToStderr(true);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    /// Starts the application and runs it until the game scene has built its first level
    /// (called through ASSERT_NO_FATAL_FAILURE: the test cannot go on without it).
    void Open() {
        std::string error;
        ASSERT_TRUE(game_->Start(error)) << error;
        const auto built = [] {
            return Game::GameController::Instance() &&
                   Game::GameController::Instance()->GameState() == Game::GameState::Gameplay;
        };
        for (int i = 0; i < 600 && !built(); ++i) game_->Step(kFrame);
        ASSERT_TRUE(built()) << "the game scene did not load";
    }

    static engine::Prefs& Store() { return engine::PrefsModule::Store(); }
    static Game::GameController& Controller() { return *Game::GameController::Instance(); }

    /// Plays one attempt; a win is told from a loss by the stored level index moving on.
    Outcome Play(StrokeBot& bot) {
        const int before = Store().GetInt("levelIndex");
        if (!bot.PlayAttempt()) return Outcome::TimedOut;
        return Store().GetInt("levelIndex") != before ? Outcome::Won : Outcome::Lost;
    }

    /// Lets the result panel show, as a player would, then presses on.
    void Settle() {
        for (int i = 0; i < 60; ++i) game_->Step(kFrame);
    }

    /// Builds level `index` as if the previous one had just been won.
    void StartAt(int index) {
        const engine::Object* previous = engine::Resources::Load("Levels/Level" + std::to_string(index - 1));
        ASSERT_NE(previous, nullptr);
        const engine::Object* finish = nullptr;
        for (const engine::Object* o : previous->Children()) {
            if (o->CompareTag("Finish")) finish = o;
        }
        ASSERT_NE(finish, nullptr);
        Store().SetInt("levelIndex", index);
        // Where the player stands when it touches the finish from the left (the marker's
        // origin is 1.5 above the ground).
        Store().SetFloat("posPlayerX", finish->transform().Position().x - 1);
        Store().SetFloat("posPlayerY", finish->transform().Position().y - 1.5f);
        Controller().StartLevel();
    }

    fs::path dir_;
    std::optional<app::GameApp> game_;
};

TEST_F(LevelPlayTest, ABotWinsEveryLevelWithOneCarefulStrokePerGroup) {
    ASSERT_NO_FATAL_FAILURE(Open());
    StrokeBot bot(*game_);
    int money = 0;
    int knockedOut = 0;
    const AppCore::Campaign& campaign = AppCore::TheCampaign();
    const int levelCount = campaign.LevelCount();
    for (int level = 0; level < levelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (campaign.IsBossLevel(level)) {
            // A duel asks for swipes, not strokes: the autoplay bot plays those (e2e/autoplay_test).
            if (level + 1 < levelCount) {
                ASSERT_NO_FATAL_FAILURE(StartAt(level + 1));
            }
            continue;
        }
        const auto zones = game_->world().FindComponents<Game::SlowMotionMode>();
        ASSERT_EQ(Play(bot), Outcome::Won)
            << "the player ended at x = " << Controller().Player()->transform().Position().x;
        int cut = 0;
        for (const Game::SlowMotionMode* zone : zones) {
            for (const auto& enemy : zone->_enemiesList) {
                ++(enemy->object().ActiveSelf() ? cut : knockedOut);
            }
        }
        EXPECT_EQ(Controller().EnemyCountOnLevel(), cut) << "every enemy a crate left standing is cut";
        money += cut * 10;
        EXPECT_EQ(Controller().Money(), money);
        Settle();
        Controller().NextLevel();
    }
    EXPECT_EQ(Store().GetInt("levelIndex"), campaign.LastLevelIndex())
        << "the last boss follows the last setting's last level";
    EXPECT_GT(knockedOut, 0) << "somewhere a rope drops a crate on an enemy";
}

TEST_F(LevelPlayTest, AStrokeThroughAHostageLosesTheLevelAndARestartWinsIt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // A level of each setting.
    for (int level : {4, 14, 24}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_NO_FATAL_FAILURE(StartAt(level));
        std::vector<const Game::SlowMotionMode*> guarded;
        for (auto* zone : game_->world().FindComponents<Game::SlowMotionMode>()) {
            if (zone->_hostage) guarded.push_back(zone);
        }
        ASSERT_FALSE(guarded.empty()) << "the level has a hostage";
        for (const Game::SlowMotionMode* target : guarded) {
            StrokeBot bot(*game_);
            bot.CrossHostageIn(target);
            ASSERT_EQ(Play(bot), Outcome::Lost) << "the dash through the hostage kills it";
            const Game::Hostage& hostage = *target->_hostage;
            ASSERT_TRUE(hostage._emoji && hostage._enmojis.size() == 3);
            EXPECT_EQ(hostage._emoji->Sprite(), hostage._enmojis[2].name)
                << "the hostage shows the dead look";
            Settle();
            Controller().ResetLevel();
            if (target != guarded.back()) continue;
            // The last hostage group of the level: from the restart the careful strokes win.
            StrokeBot again(*game_);
            ASSERT_EQ(Play(again), Outcome::Won)
                << "after the restart at x = " << Controller().CheckPointPos().x;
        }
    }
}

}  // namespace
