// Cost of one drawn segment's selection in a slow-motion zone (Game::CrossedBodies, as the zone
// runs it for every new segment of the line): the exact tests of the segment against the
// group's bodies and, when it meets one, the ray cast across every collider of the level that
// finds the scenery shielding it. The game is played headless by the
// autoplay bot up to the first zone of the busiest level; the segments are those of a stroke
// through the bodies of the zone's enemies, from one unit before the first to one unit after
// the last, cut every 0.35 world units (a frame's travel of the bot's finger), cast in turn with
// the world standing still between them. budget_ppm is one segment's share of the 16.7 ms frame
// budget of 60 Hz, in parts per million.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/game_run.h"
#include "engine/physics/physics.h"
#include "gameplay/hostage.h"
#include "gameplay/slow_motion_mode.h"
#include "gameplay/stroke_selection.h"

namespace {

constexpr float kSegmentUnits = 0.35f;

constexpr float kLeadUnits = 1.0f;

// A segment of a stroke: from `from` along the unit `direction` for `length` world units.
struct Segment {
    glm::vec3 from{0};
    glm::vec3 direction{1, 0, 0};
    float length = 0;
};

// The game played to the first zone of the busiest level, and the segments of a stroke through
// that zone's enemies. Built once per process (the benchmark runs several times to settle on a
// count).
struct Zone {
    std::unique_ptr<bench::GameRun> run;
    engine::Physics* physics = nullptr;
    const Game::SlowMotionMode* slow = nullptr;
    int level = -1;
    std::vector<Segment> segments;
    std::string error;
};

std::vector<Segment> StrokeThrough(std::vector<glm::vec3> centres) {
    std::sort(centres.begin(), centres.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    std::vector<glm::vec3> path{centres.front() - glm::vec3(kLeadUnits, 0, 0)};
    path.insert(path.end(), centres.begin(), centres.end());
    path.push_back(centres.back() + glm::vec3(kLeadUnits, 0, 0));
    std::vector<Segment> segments;
    for (size_t i = 1; i < path.size(); ++i) {
        const glm::vec3 d = path[i] - path[i - 1];
        const float length = glm::length(d);
        if (length < 1e-4f) continue;
        const int n = static_cast<int>(std::ceil(length / kSegmentUnits));
        for (int k = 0; k < n; ++k) {
            segments.push_back({path[i - 1] + d * (static_cast<float>(k) / n), d / length, length / n});
        }
    }
    return segments;
}

Zone PlayToZone() {
    Zone zone;
    zone.level = bench::PickLevel(bench::LevelPick::Busiest);
    if (zone.level < 0) {
        zone.error = "the game scene did not load";
        return zone;
    }
    zone.run = std::make_unique<bench::GameRun>(zone.level + 1);
    bench::GameRun& run = *zone.run;
    if (!run.Start(zone.error)) return zone;
    if (run.PlayUntilBuilt(zone.level) < 0) {
        zone.error = "the bot did not reach the level";
        return zone;
    }
    while (!run.Watch()->ActiveZone() && run.Frames() < bench::kMaxFrames && !run.Done()) run.Step();
    const Game::SlowMotionMode* slow = run.Watch()->ActiveZone();
    zone.physics = run.World().GetModule<engine::Physics>();
    zone.slow = slow;
    if (!slow || !zone.physics) {
        zone.error = "the bot found no slow-motion zone";
        return zone;
    }
    std::vector<glm::vec3> centres;
    for (const engine::Ref<Game::Enemy>& enemy : slow->_enemiesList) {
        const engine::Collider* body = enemy ? enemy->_enemyCollider.Get() : nullptr;
        if (!body || !body->IsActiveAndEnabled()) continue;
        glm::vec3 c = body->transform().TransformPoint(body->Center());
        c.z = 0;  // the line is drawn in the level plane
        centres.push_back(c);
    }
    if (centres.empty()) {
        zone.error = "the zone has no enemy to cross";
        return zone;
    }
    zone.segments = StrokeThrough(centres);
    return zone;
}

void BM_SegmentSelection(benchmark::State& state) {
    static Zone zone = PlayToZone();
    if (!zone.error.empty()) {
        state.SkipWithError(zone.error.c_str());
        return;
    }
    engine::Physics* physics = zone.physics;
    const Game::SlowMotionMode& slow = *zone.slow;
    size_t next = 0;
    long crossed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Segment& segment = zone.segments[next];
        next = (next + 1) % zone.segments.size();
        crossed += static_cast<long>(Game::CrossedBodies(*physics, slow._enemiesList, slow._hostage.Get(),
                                                         segment.from,
                                                         segment.from + segment.direction * segment.length)
                                         .size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["level"] = zone.level;
    state.counters["colliders"] =
        static_cast<double>(zone.run->World().FindComponents<engine::Collider>().size());
    state.counters["segments"] = static_cast<double>(zone.segments.size());
    state.counters["crossed_per_segment"] = static_cast<double>(crossed) / iterations;
    // Parts per million: a segment takes a tiny share of a frame.
    state.counters["budget_ppm"] = bench::BudgetPercent(seconds * 1000.0 / iterations) * 1e4;
}
BENCHMARK(BM_SegmentSelection)->Unit(benchmark::kMicrosecond);

}  // namespace
