// Cost of one engine frame with 1,000 components that have a per-frame callback and 100
// routines waiting on timers.

#include <benchmark/benchmark.h>

#include "engine/object/world.h"

namespace {

// Times World::Step on a world filled with updating components and waiting routines, and reports
// the frame's share of a 60 Hz budget.
class Ticker : public engine::Component {
public:
    void Update() override { value_ += world().time().DeltaTime(); }
    float value_ = 0;
};

class Waiter : public engine::Component {
public:
    void Start() override { StartRoutine(Loop()); }

private:
    engine::Routine Loop() {
        for (;;) co_await engine::WaitSeconds{0.25f};
    }
};

void BM_Frame(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::World world;
    for (int i = 0; i < 1000; ++i) world.CreateObject("Ticker").AddComponent<Ticker>();
    for (int i = 0; i < 100; ++i) world.CreateObject("Waiter").AddComponent<Waiter>();
    // One untimed step keeps first-frame work out of the measurement.
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    // The inverted rate is elapsed time divided by iterations / 60: 1 ms a frame gives 0.06.
    state.counters["frame_budget_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
