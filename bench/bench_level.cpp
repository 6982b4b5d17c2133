// Cost of the game's frames and level builds, headless, with the autoplay bot playing as in
// `velkaro --headless --offline --autoplay N`.
//
// BM_LevelFrames plays up to a level (untimed) and then times every frame of that level from
// the frame after its build to the frame of the win: cut pieces, ragdolls and bullets included.
// It runs for a typical level and for the busiest one (see bench::PickLevel), and
// BM_DuelFrames for each of the three boss duels. Frame costs are in
// microseconds and in percent of the 16.7 ms frame budget of 60 Hz; realtime_x is how many times
// faster than real time the level ran; build_ms is the frame that built the level (for the first
// level it also built the game scene).
//
// BM_LevelBuild times engine::Instantiate of every level template of the game scene, as the
// game controller builds a level (the Awake and OnEnable of the copy included, its Start not);
// its time is the mean build.
//
// BM_StartupAndLevelChanges plays the whole campaign with the bot and reports, as ratios to the
// 16.7 ms frame budget (target at most 1), the worst frame of the start-up (every frame up to
// and including the one that built the first level: the asynchronous game-scene load with its
// thirty level templates) and the worst frame that built a level afterwards.
//
// Each game is played in a child process (see bench/game_run.h).

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/game_run.h"
#include "engine/assets/instantiate.h"

namespace {

struct LevelPlay {
    bench::FrameStats stats;
    double buildMs = 0;
    int frames = 0;
    int deaths = 0;
    bench::Message error;
};

// Plays a fresh game up to level `level` and times that level's frames.
LevelPlay PlayLevel(int level) {
    LevelPlay play;
    bench::GameRun run(level + 1);
    std::string error;
    if (!run.Start(error)) {
        play.error.Set(error);
        return play;
    }
    play.buildMs = run.PlayUntilBuilt(level);
    if (play.buildMs < 0) {
        play.error.Set("the bot did not reach the level");
        return play;
    }
    const int deathsBefore = run.Deaths();
    std::vector<double> frames;
    while (run.LevelsWon() == level && run.Frames() < bench::kMaxFrames) frames.push_back(run.Step());
    if (run.LevelsWon() != level + 1) {
        play.error.Set("the bot did not win the level");
        return play;
    }
    play.stats = bench::Summarize(frames);
    play.frames = static_cast<int>(frames.size());
    play.deaths = run.Deaths() - deathsBefore;
    return play;
}

// Times the frames of level `level` (counted from 0) into `state`.
void TimeLevelFrames(benchmark::State& state, int level) {
    for (auto _ : state) {
        const std::optional<LevelPlay> play = bench::InChild<LevelPlay>([level] { return PlayLevel(level); });
        if (!play || !play->error.Empty()) {
            state.SkipWithError(play ? play->error.text : "the game's process failed");
            return;
        }
        const bench::FrameStats& s = play->stats;
        state.SetIterationTime(s.total / 1000.0);
        state.counters["level"] = level;
        state.counters["frames"] = play->frames;
        state.counters["deaths"] = play->deaths;
        state.counters["mean_us"] = s.mean * 1000.0;
        state.counters["median_us"] = s.median * 1000.0;
        state.counters["p99_us"] = s.p99 * 1000.0;
        state.counters["worst_us"] = s.worst * 1000.0;
        state.counters["mean_pct"] = bench::BudgetPercent(s.mean);
        state.counters["median_pct"] = bench::BudgetPercent(s.median);
        state.counters["p99_pct"] = bench::BudgetPercent(s.p99);
        state.counters["worst_pct"] = bench::BudgetPercent(s.worst);
        state.counters["realtime_x"] = s.mean > 0 ? bench::kFrameBudgetMs / s.mean : 0.0;
        state.counters["build_ms"] = play->buildMs;
        state.counters["build_pct"] = bench::BudgetPercent(play->buildMs);
    }
}

void BM_LevelFrames(benchmark::State& state, bench::LevelPick pick) {
    const int level = bench::PickLevel(pick);
    if (level < 0) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    TimeLevelFrames(state, level);
}
BENCHMARK_CAPTURE(BM_LevelFrames, typical, bench::LevelPick::Typical)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFrames, busiest, bench::LevelPick::Busiest)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The boss duels: the Sensei (level 9), the angry ninja (19) and the winter boss (29).
void BM_DuelFrames(benchmark::State& state, int level) {
    TimeLevelFrames(state, level);
}
BENCHMARK_CAPTURE(BM_DuelFrames, sensei, 9)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_DuelFrames, angry_ninja, 19)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_DuelFrames, winter_boss, 29)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

constexpr int kBuildRounds = 5;

struct LevelBuilds {
    bench::FrameStats stats;
    int levels = 0;
    int worstLevel = -1;
    bench::Message error;
};

// Starts a game, lets its first level build and start, then copies every level template
// kBuildRounds times, each copy destroyed before the next frame.
LevelBuilds BuildLevels() {
    LevelBuilds result;
    bench::GameRun run(1);
    std::string error;
    if (!run.Start(error)) {
        result.error.Set(error);
        return result;
    }
    while (!run.Controller() && run.Frames() < bench::kMaxFrames) run.Step();
    for (int i = 0; i < 5; ++i) run.Step();
    const Game::GameController* controller = run.Controller();
    if (!controller || controller->_levelList.empty()) {
        result.error.Set("the game scene has no levels");
        return result;
    }
    std::vector<double> builds;
    double worst = -1;
    for (int round = 0; round < kBuildRounds; ++round) {
        for (size_t i = 0; i < controller->_levelList.size(); ++i) {
            const engine::Object* level = controller->_levelList[i].Get();
            if (!level) continue;
            const auto start = std::chrono::steady_clock::now();
            engine::Object* copy = engine::Instantiate(*level);
            const auto end = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(end - start).count();
            builds.push_back(ms);
            if (ms > worst) {
                worst = ms;
                result.worstLevel = static_cast<int>(i);
            }
            if (copy) run.World().DestroyImmediate(*copy);
            run.Step();
        }
    }
    result.stats = bench::Summarize(builds);
    result.levels = static_cast<int>(controller->_levelList.size());
    return result;
}

void BM_LevelBuild(benchmark::State& state) {
    for (auto _ : state) {
        const std::optional<LevelBuilds> builds = bench::InChild<LevelBuilds>(BuildLevels);
        if (!builds || !builds->error.Empty()) {
            state.SkipWithError(builds ? builds->error.text : "the game's process failed");
            return;
        }
        const bench::FrameStats& s = builds->stats;
        state.SetIterationTime(s.mean / 1000.0);
        state.counters["levels"] = builds->levels;
        state.counters["mean_ms"] = s.mean;
        state.counters["worst_ms"] = s.worst;
        state.counters["worst_level"] = builds->worstLevel;
        state.counters["mean_pct"] = bench::BudgetPercent(s.mean);
        state.counters["worst_pct"] = bench::BudgetPercent(s.worst);
    }
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

struct Changes {
    double startupWorstMs = 0;
    long startupFrames = 0;
    double changeWorstMs = 0;
    int changes = 0;
    int worstChangeLevel = -1;
    int levelsWon = 0;
    bench::Message error;
};

// Plays every level of a fresh game, noting the start-up frames and the level-building ones.
Changes PlayCampaign() {
    Changes result;
    bench::GameRun run(30);
    std::string error;
    if (!run.Start(error)) {
        result.error.Set(error);
        return result;
    }
    bool firstBuilt = false;
    while (!run.Done() && run.Frames() < bench::kMaxFrames) {
        bool built = false;
        const double ms = run.Step(&built);
        if (!firstBuilt) {
            result.startupWorstMs = std::max(result.startupWorstMs, ms);
            result.startupFrames = run.Frames();
            firstBuilt = built;
        } else if (built) {
            ++result.changes;
            if (ms > result.changeWorstMs) {
                result.changeWorstMs = ms;
                result.worstChangeLevel = run.LevelsWon();
            }
        }
    }
    result.levelsWon = run.LevelsWon();
    if (!firstBuilt) result.error.Set("the game scene did not build its first level");
    return result;
}

void BM_StartupAndLevelChanges(benchmark::State& state) {
    for (auto _ : state) {
        const std::optional<Changes> play = bench::InChild<Changes>(PlayCampaign);
        if (!play || !play->error.Empty()) {
            state.SkipWithError(play ? play->error.text : "the game's process failed");
            return;
        }
        state.SetIterationTime(play->startupWorstMs / 1000.0);
        state.counters["startup_frames"] = static_cast<double>(play->startupFrames);
        state.counters["startup_worst_ms"] = play->startupWorstMs;
        state.counters["startup_ratio"] = play->startupWorstMs / bench::kFrameBudgetMs;
        state.counters["changes"] = play->changes;
        state.counters["change_worst_ms"] = play->changeWorstMs;
        state.counters["change_ratio"] = play->changeWorstMs / bench::kFrameBudgetMs;
        state.counters["worst_change_level"] = play->worstChangeLevel;
        state.counters["levels_won"] = play->levelsWon;
    }
}
BENCHMARK(BM_StartupAndLevelChanges)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
