// Cost of one TweenEngine::Update with N live tweens: endless float tweens, plus one sequence
// of two vector tweens for every ten of them.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/tween/tween.h"

namespace {

// Fills an engine with tweens that loop forever, so the load stays constant, then times single
// updates. The tweens reach their values through getters and setters that hold references into two
// vectors, so those vectors must keep their size while the engine runs.
void BM_TweenUpdate(benchmark::State& state) {
    engine::SetLogToStderr(false);
    const int count = static_cast<int>(state.range(0));
    engine::TweenEngine tweens;
    std::vector<float> values(count);
    std::vector<glm::vec3> points(count / 10 + 1);
    for (int i = 0; i < count; ++i) {
        float& v = values[i];
        // Durations run from 0.5 to 1.1 in seven steps, so the tweens do not all turn round
        // together.
        tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f + i % 7 * 0.1f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (glm::vec3& p : points) {
        auto get = [&p] { return p; };
        auto set = [&p](const glm::vec3& x) { p = x; };
        engine::Sequence seq = tweens.Sequence().SetLoops(-1, engine::LoopType::Yoyo);
        seq.Append(tweens.To(get, set, glm::vec3(1, 2, 3), 0.4f))
            .Append(tweens.To(get, set, glm::vec3(0), 0.4f));
    }
    // Runs once untimed, so the cost of the first update stays out of the figure.
    tweens.Update(1.0f / 60, 1.0f / 60);
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
