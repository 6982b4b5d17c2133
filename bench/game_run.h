#pragma once
// A headless run of the whole game for the benchmarks: the application as `velkaro --headless
// --offline --autoplay N` builds it, in a temporary data folder, stepped on the fixed 60 Hz
// frame time, with helpers to play up to a level and to time frames.
//
// The game starts its services once per process (a second start-up scene finds them started
// and waits for good), so a process plays one game: benchmarks that need a fresh game each
// time play it in a child process (InChild).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_app.h"
#include "app/game_trace.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "gameplay/enemy.h"
#include "gameplay/game_controller.h"

namespace bench {

/// One 60 Hz frame, seconds.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;
/// The frame budget at 60 Hz, milliseconds.
inline constexpr double kFrameBudgetMs = 1000.0 / 60.0;
/// A run that has not got where it was going after this many frames (30 simulated minutes) is
/// given up.
inline constexpr long kMaxFrames = 30 * 60 * 60;

/// Mean, median, 99th percentile and worst of a set of frame costs, milliseconds.
struct FrameStats {
    double mean = 0;
    double median = 0;
    double p99 = 0;
    double worst = 0;
    double total = 0;
};

inline FrameStats Summarize(std::vector<double> ms) {
    FrameStats s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    for (double v : ms) s.total += v;
    s.mean = s.total / static_cast<double>(ms.size());
    s.median = ms[ms.size() / 2];
    const size_t p99 = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1;
    s.p99 = ms[std::min(p99, ms.size() - 1)];
    s.worst = ms.back();
    return s;
}

/// Share of the 60 Hz frame budget, in percent.
inline double BudgetPercent(double ms) {
    return 100.0 * ms / kFrameBudgetMs;
}

class GameRun {
public:
    /// A run whose bot plays until it has won `levels` levels.
    explicit GameRun(int levels) {
        engine::SetLogToStderr(getenv("BENCH_LOG") != nullptr);
        char folder[] = "/tmp/velkaro-bench-XXXXXX";
        dataDir_ = mkdtemp(folder) ? folder : "";
        app::Options options;
        options.headless = true;
        options.offline = true;
        options.autoplay = levels;
        options.dataDir = dataDir_.string();
        app_ = std::make_unique<app::GameApp>(options);
    }
    ~GameRun() {
        if (Game::GameController* controller = controller_.Get())
            controller->OnGameStateChanged.UnsubscribeKey(this);
        app_.reset();
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// Loads the start-up scene; false with `error` set when the game cannot start.
    bool Start(std::string& error) {
        if (dataDir_.empty()) {
            error = "cannot make a temporary data folder";
            return false;
        }
        if (!app_->Start(error)) return false;
        watch_ = app_->world().GetModule<app::GameTrace>();
        return true;
    }

    app::GameApp& App() { return *app_; }
    engine::World& World() { return app_->world(); }
    /// Levels the bot has won so far.
    int LevelsWon() const { return watch_ ? watch_->LevelsWon() : 0; }
    int Deaths() const { return watch_ ? watch_->Deaths() : 0; }
    const app::GameTrace* Watch() const { return watch_; }
    long Frames() const { return frames_; }
    bool Done() const { return app_->Done(); }

    /// Runs one frame; returns its cost in milliseconds. `built` tells whether a level was
    /// built in it (the game scene's first level, or a later Gameplay state).
    double Step(bool* built = nullptr) {
        levelBuilt_ = false;
        const auto start = std::chrono::steady_clock::now();
        app_->Step(kFrameSeconds);
        const auto end = std::chrono::steady_clock::now();
        ++frames_;
        Follow();
        if (built) *built = levelBuilt_;
        return std::chrono::duration<double, std::milli>(end - start).count();
    }

    /// Plays until level `index` (counted from 0, one level per win) has just been built.
    /// Returns the cost of the frame that built it, in milliseconds, or a negative value when
    /// it was not reached.
    double PlayUntilBuilt(int index) {
        while (frames_ < kMaxFrames && !Done()) {
            bool built = false;
            const double ms = Step(&built);
            if (built && LevelsWon() == index) return ms;
        }
        return -1;
    }

    /// The game scene's controller, once the scene is there.
    Game::GameController* Controller() const { return Game::GameController::Instance(); }

private:
    // Notes level builds: the first frame with a controller built its first level; later ones
    // are announced by the Gameplay state.
    void Follow() {
        Game::GameController* controller = Game::GameController::Instance();
        if (!controller || controller_.Get() == controller) return;
        if (Game::GameController* old = controller_.Get()) old->OnGameStateChanged.UnsubscribeKey(this);
        controller_ = controller;
        levelBuilt_ = true;
        controller->OnGameStateChanged.SubscribeKey(this, [this](Game::GameState state) {
            if (state == Game::GameState::Gameplay) levelBuilt_ = true;
        });
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<app::GameApp> app_;
    const app::GameTrace* watch_ = nullptr;
    engine::Ref<Game::GameController> controller_;
    bool levelBuilt_ = false;
    long frames_ = 0;
};

/// Runs `fn` in a child process and returns what it returned, or nullopt when the child
/// failed. `Result` travels as bytes, so it holds no pointers.
template <typename Result>
requires std::is_trivially_copyable_v<Result> std::optional<Result> InChild(
    const std::function<Result()>& fn) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        const Result result = fn();
        const bool written =
            write(pipeEnds[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        close(pipeEnds[1]);
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    Result result;
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&result);
    while (got < sizeof result) {
        const ssize_t n = read(pipeEnds[0], bytes + got, sizeof result - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof result || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

/// A short message that can travel back from a child process.
struct Message {
    char text[160] = {};
    void Set(const std::string& s) { std::strncpy(text, s.c_str(), sizeof text - 1); }
    bool Empty() const { return text[0] == 0; }
};

/// What a level template holds.
struct LevelContents {
    int index = 0;
    int enemies = 0;
    int colliders = 0;
    int components = 0;
};

/// The level templates of the game scene, in play order. Empty when the scene does not load.
/// Plays its game in this process.
inline std::vector<LevelContents> SurveyLevels() {
    GameRun run(1);
    std::string error;
    std::vector<LevelContents> levels;
    if (!run.Start(error)) return levels;
    for (long i = 0; i < 600 && !run.Controller(); ++i) run.Step();
    const Game::GameController* controller = run.Controller();
    if (!controller) return levels;
    for (size_t i = 0; i < controller->_levelList.size(); ++i) {
        LevelContents c;
        c.index = static_cast<int>(i);
        if (const engine::Object* level = controller->_levelList[i].Get()) {
            c.enemies = static_cast<int>(level->GetComponentsInChildren<Game::Enemy>(true).size());
            c.colliders = static_cast<int>(level->GetComponentsInChildren<engine::Collider>(true).size());
            c.components = static_cast<int>(level->GetComponentsInChildren<engine::Component>(true).size());
        }
        levels.push_back(c);
    }
    return levels;
}

enum class LevelPick { Typical, Busiest };

/// The busiest level (most enemies, then most components) or a typical one (the median in that
/// order); -1 when the game scene does not load. Surveyed once per process, in a child.
inline int PickLevel(LevelPick pick) {
    struct Survey {
        LevelContents levels[64];
        int count = 0;
    };
    static const std::vector<LevelContents> levels = [] {
        const std::optional<Survey> survey = InChild<Survey>([] {
            Survey result;
            for (const LevelContents& c : SurveyLevels()) {
                if (result.count < 64) result.levels[result.count++] = c;
            }
            return result;
        });
        std::vector<LevelContents> l;
        if (survey) l.assign(survey->levels, survey->levels + survey->count);
        std::stable_sort(l.begin(), l.end(), [](const LevelContents& a, const LevelContents& b) {
            return std::tie(a.enemies, a.components) < std::tie(b.enemies, b.components);
        });
        return l;
    }();
    if (levels.empty()) return -1;
    return pick == LevelPick::Busiest ? levels.back().index : levels[(levels.size() - 1) / 2].index;
}

}  // namespace bench
