// Cost of copying a level template of 301 objects (a root, 30 sections of 9 pieces, each with
// components holding numbers, vectors, a rotation, a list of points, a name and references
// inside the tree), and of building the same level from its parsed JSON.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/loader.h"
#include "engine/assets/resources.h"

namespace {

// Times two ways to get the same object tree: copying a loaded template, and building it from JSON
// already in memory. LevelJson makes the data; the fixture writes it to a folder, loads the
// template from there beside a fresh world, and takes it all down after each run. Both benchmarks
// hand their copy to Discard, so the next iteration starts without it. The two component types
// must be registered before the load, under the names the JSON uses.
class Mover : public engine::Component {
public:
    // The strings here are the keys LevelJson writes, so a renamed field must change in both
    // places.
    static void Describe(engine::FieldTable<Mover>& t) {
        t.Field("speed", &Mover::speed)
            .Field("offset", &Mover::offset)
            .Field("turn", &Mover::turn)
            .Field("path", &Mover::path)
            .Field("label", &Mover::label)
            .Field("section", &Mover::section)
            .Field("next", &Mover::next);
    }
    float speed = 1;
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    std::vector<glm::vec3> path;
    std::string label;
    engine::Ref<engine::Object> section;
    engine::Ref<Mover> next;
};

class Tagger : public engine::Component {
public:
    static void Describe(engine::FieldTable<Tagger>& t) {
        t.Field("kind", &Tagger::kind).Field("weight", &Tagger::weight);
    }
    int kind = 0;
    float weight = 0;
};

engine::Json LevelJson() {
    engine::Json sections = engine::Json::array();
    for (int s = 0; s < 30; ++s) {
        const std::string sid = "s" + std::to_string(s);
        engine::Json pieces = engine::Json::array();
        for (int p = 0; p < 9; ++p) {
            const std::string pid = sid + "p" + std::to_string(p);
            // The pieces of a section form a ring: piece 8 points back to piece 0, since (8 + 1) %
            // 9 is 0. The others name a piece that comes later in the array, so a reference can
            // precede its target.
            const std::string next = sid + "p" + std::to_string((p + 1) % 9);
            pieces.push_back({{"id", pid},
                              {"name", "Piece"},
                              {"position", {p, 0, 0}},
                              {"components",
                               {{{"type", "Mover"},
                                 {"speed", 2.5},
                                 {"offset", {0, 1, 0}},
                                 {"turn", {0, 90, 0}},
                                 {"path", {{0, 0, 0}, {1, 2, 0}, {3, 0, 0}}},
                                 {"label", "piece " + pid},
                                 {"section", {{"ref", sid}}},
                                 {"next", {{"ref", next}}}},
                                {{"type", "Tagger"}, {"kind", p}, {"weight", 0.5}}}}});
        }
        // Sections stand 10 apart while their pieces take offsets 0 to 8, so no two pieces share a
        // place.
        sections.push_back(
            {{"id", sid}, {"name", "Section"}, {"position", {s * 10, 0, 0}}, {"children", pieces}});
    }
    return {{"name", "Level"}, {"children", sections}};
}

class LevelFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        engine::SetLogToStderr(false);
        engine::RegisterComponent<Mover>("Mover");
        engine::RegisterComponent<Tagger>("Tagger");
        // mkdtemp overwrites the X's in place, so this must be a writable array.
        char folder[] = "/tmp/velkaro-bench-XXXXXX";
        root_ = mkdtemp(folder) ? folder : "/tmp";
        std::filesystem::create_directories(root_ / "Levels");
        // The temporary stream closes at the end of this statement, so the file is written out
        // before Load reads it.
        std::ofstream(root_ / "Levels" / "Level.json") << LevelJson().dump();
        engine::Resources::SetRoot(root_.string());
        world_ = std::make_unique<engine::World>();
        level_ = engine::Resources::Load(*world_, "Levels/Level");
    }
    void TearDown(const benchmark::State&) override {
        // Cleared before the world it was loaded with goes, so the raw pointer is not left
        // dangling.
        level_ = nullptr;
        world_.reset();
        engine::Resources::SetRoot(VELKARO_ASSET_DIR);
        std::filesystem::remove_all(root_);
    }

protected:
    /// Destroys a copy and ends the frame so its memory goes, outside the timed part.
    void Discard(benchmark::State& state, engine::Object* copy) {
        state.PauseTiming();
        // A null copy is skipped, but the frame still runs.
        if (copy) world_->DestroyImmediate(*copy);
        world_->Step(1.0f / 60);
        state.ResumeTiming();
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::World> world_;
    engine::Object* level_ = nullptr;
};

BENCHMARK_DEFINE_F(LevelFixture, InstantiateLevel)(benchmark::State& state) {
    // The load can leave a null pointer, which the loop would dereference.
    if (!level_) {
        state.SkipWithError("the level template did not load");
        return;
    }
    for (auto _ : state) {
        engine::Object* copy = engine::Instantiate(*level_);
        benchmark::DoNotOptimize(copy);
        Discard(state, copy);
    }
}
BENCHMARK_REGISTER_F(LevelFixture, InstantiateLevel)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(LevelFixture, BuildLevelFromJson)(benchmark::State& state) {
    // Made once outside the loop, so neither generating the data nor parsing text is timed.
    const engine::Json level = LevelJson();
    for (auto _ : state) {
        engine::Object* copy = engine::BuildObject(*world_, level, "Levels/Level.json");
        benchmark::DoNotOptimize(copy);
        Discard(state, copy);
    }
}
BENCHMARK_REGISTER_F(LevelFixture, BuildLevelFromJson)->Unit(benchmark::kMillisecond);

}  // namespace
