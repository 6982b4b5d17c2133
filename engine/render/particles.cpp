/*
 * Simulates one effect: LateUpdate passes the frame time to Simulate, which first ages and moves
 * the living particles and then emits new ones, so a new particle is first moved in the next step.
 * Play and Stop only set flags and timers that Simulate acts on. Emission directions come from
 * NextRandom, so repeatable runs depend on the number and order of its draws as well as on the
 * seed.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/assets/fields.h"
#include "engine/object/world.h"

namespace engine {
namespace {

constexpr glm::vec3 kGravity{0, -9.81f, 0};
// A cycle shorter than this would make the cycle loop in Simulate spin for nothing.
constexpr float kMinDuration = 0.01f;

}  // namespace

void ParticleEffect::Describe(FieldTable<ParticleEffect>& t) {
    t.Field("looping", &ParticleEffect::looping_)
        .Field("duration", &ParticleEffect::duration_)
        .Field("playOnAwake", &ParticleEffect::playOnAwake_)
        .Field("rate", &ParticleEffect::rate_)
        .Field("burstCount", &ParticleEffect::burstCount_)
        .Field("maxParticles", &ParticleEffect::maxParticles_)
        .Field("lifetime", &ParticleEffect::lifetime_)
        .Field("startSpeed", &ParticleEffect::startSpeed_)
        .Field("spread", &ParticleEffect::spread_)
        .Field("size", &ParticleEffect::size_)
        .Field("color", &ParticleEffect::color_)
        .Field("gravityModifier", &ParticleEffect::gravityModifier_)
        .Field("seed", &ParticleEffect::seed_);
    t.Action("Play", &ParticleEffect::Play)
        .Action("Stop", &ParticleEffect::Stop)
        .Action("StopAndClear", &ParticleEffect::StopAndClear);
}

void ParticleEffect::SetSeed(std::uint32_t seed) {
    seed_ = seed;
    randomState_ = seed;
}

float ParticleEffect::NextRandom() {
    // splitmix64: tiny, fast, and the same on every platform (the standard distributions are not).
    std::uint64_t z = (randomState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and
    // rounding cannot reach 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::Awake() {
    // Describe binds seed_ as a plain field, so a value set that way reaches the generator here.
    SetSeed(seed_);
}

void ParticleEffect::OnEnable() {
    RenderComponent::OnEnable();
    autoPlayDue_ = true;
}

void ParticleEffect::OnDisable() {
    StopAndClear();
    RenderComponent::OnDisable();
}

void ParticleEffect::LateUpdate() {
    Simulate(world().time().DeltaTime());
}

void ParticleEffect::Play() {
    // A one-shot effect still counts as playing while its last particles fly, so Play does nothing
    // until they are gone or Stop is called.
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    burstDue_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleEffect::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::StopAndClear() {
    Stop();
    Clear();
}

void ParticleEffect::Simulate(float seconds) {
    // Checked here rather than in OnEnable so set-up done right after enabling still counts.
    if (autoPlayDue_) {
        // Cleared even when playOnAwake_ is off, so switching it on later has no effect until the
        // next enable.
        autoPlayDue_ = false;
        if (playOnAwake_) Play();
    }
    // Comes after the auto-play check, so a frame with no time, as in a pause, can start the
    // effect but emits nothing.
    if (seconds <= 0) return;

    std::erase_if(particles_, [&](Particle& p) {
        p.age += seconds;
        return p.age >= p.lifetime;
    });
    const glm::vec3 gravity = kGravity * gravityModifier_ * seconds;
    for (Particle& p : particles_) {
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, 0.1 s at modifier 1 gives -0.981 and a drop of 0.0981.
        p.velocity += gravity;
        p.position += p.velocity * seconds;
    }

    const float duration = std::max(duration_, kMinDuration);
    float remaining = seconds;
    // Splits the step at cycle ends. With a duration of 1, 0.9 already elapsed and a step of 0.3,
    // the first pass takes 0.1 and closes the cycle, and a looping effect spends the other 0.2 in
    // the next one.
    while (emitting_ && remaining > 0) {
        if (burstDue_) {
            burstDue_ = false;
            Emit(burstCount_);
        }
        const float leftInCycle = duration - cycleTime_;
        const bool endsCycle = remaining >= leftInCycle;
        const float slice = endsCycle ? leftInCycle : remaining;
        // The fraction carries over between steps, so low rates are not lost: 10 per second at 60
        // frames adds about 0.167 a frame, one particle roughly every sixth frame.
        emitCarry_ += std::max(rate_, 0.0f) * slice;
        const int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        Emit(due);
        remaining -= slice;
        cycleTime_ += slice;
        if (endsCycle) {
            cycleTime_ = 0;
            if (looping_) {
                // The burst goes out on the next pass, or in the next Simulate call when no time
                // remains.
                burstDue_ = true;
            } else {
                emitting_ = false;
            }
        }
    }
    // Stop clears playing_ itself; this ends a one-shot effect once its last particle has died.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleEffect::Emit(int count) {
    const glm::vec3 origin = transform().Position();
    const glm::quat rotation = transform().Rotation();
    const float cosSpread = std::cos(glm::radians(std::clamp(spread_, 0.0f, 180.0f)));
    // Negative when the cap was lowered below the live count; the loop then does not run. Skipped
    // particles draw no random numbers, so the cap also affects the sequence.
    const int room = std::max(maxParticles_, 0) - static_cast<int>(particles_.size());
    for (int i = 0; i < std::min(count, room); ++i) {
        // Uniform over the spherical cap around forward (+z).
        const float cosTheta = 1 - NextRandom() * (1 - cosSpread);
        // Rounding could push the difference slightly below zero, and the square root would then
        // give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = glm::two_pi<float>() * NextRandom();
        const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        // Lifetime, size and colour are copied at release, so later changes to the effect touch
        // only new particles.
        particles_.push_back({origin, rotation * local * startSpeed_, 0, lifetime_, size_, color_});
    }
}

}  // namespace engine
