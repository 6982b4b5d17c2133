#pragma once
// The random source of the utility helpers.
//
// Everything in Game::Extensions that draws at random (EList::EraseRandomGot, EList::Shuffle,
// RandomList) takes a RandomSource. Callers pass their own source, or get DefaultRandom(): one
// generator shared by the game, seeded with kDefaultRandomSeed until the application re-seeds it
// (for example from its --seed option). With the same seed and the same calls every draw
// repeats, which keeps headless runs and tests reproducible.
//
// SeededRandom uses std::mt19937, whose output the C++ standard fixes bit for bit, and maps it
// to a range by its own rejection step instead of std::uniform_int_distribution (whose mapping
// differs between standard libraries), so a seed gives the same draws on every platform.
// Main thread only.

#include <cstdint>
#include <random>

namespace Game::Extensions {

/// A uniform integer source; tests may script one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    /// A uniformly drawn integer from 0 to count − 1. Returns 0 when count ≤ 1.
    virtual int Index(int count) = 0;
};

/// Seed of DefaultRandom() until Seed() is called on it.
constexpr std::uint32_t kDefaultRandomSeed = 1;

/// Deterministic source: the same seed gives the same draws on every platform.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed = kDefaultRandomSeed) : engine_(seed) {}

    /// Restarts the sequence of draws from `seed`.
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    int Index(int count) override;

private:
    std::mt19937 engine_;
};

/// The shared generator the helpers use when no source is passed.
SeededRandom& DefaultRandom();

}  // namespace Game::Extensions
