// Parsing what comes from outside, at the sizes that froze the main thread when objects parsed
// in quadratic time: a 1 MB object whose values are empty objects (22-24 s as a remote
// configuration, which now refuses more than 10,000 keys before parsing; here without that
// bound, to time the parser), and progress files of 40,000 and 60,000 keys (7-15 s at the
// start). Each must now take well under a tenth of a second, growing with the text, not its
// square.

#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "engine/io/outside_json.h"
#include "engine/prefs/prefs_file.h"

namespace {

// {"k0":{},"k1":{},...} up to about `bytes`.
std::string ObjectOfEmptyObjects(std::size_t bytes) {
    std::string text = "{";
    for (int i = 0; text.size() + 16 < bytes; ++i) text += fmt::format("{}\"k{}\":{{}}", i ? "," : "", i);
    return text + "}";
}

void BM_ObjectOfEmptyObjects(benchmark::State& state) {
    const std::string text = ObjectOfEmptyObjects(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        engine::OutsideJson parsed =
            engine::ParseOutsideJson(text, {.maxDepth = 8, .maxBytes = 1u << 20, .maxKeys = 1u << 20});
        if (!parsed.value) state.SkipWithError(parsed.error.c_str());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ObjectOfEmptyObjects)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_PrefsFileOfManyKeys(benchmark::State& state) {
    engine::PrefValues values;
    for (int i = 0; i < state.range(0); ++i) values.emplace(fmt::format("key{}", i), i);
    const std::string text = engine::EncodePrefsFile(values);
    for (auto _ : state) {
        engine::PrefsDecodeResult decoded = engine::DecodePrefsFile(text);
        if (!decoded.values) state.SkipWithError(decoded.error.c_str());
        benchmark::DoNotOptimize(decoded);
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PrefsFileOfManyKeys)->Arg(10'000)->Arg(40'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

}  // namespace
