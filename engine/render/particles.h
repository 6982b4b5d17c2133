#pragma once
// Particle effects: a point emitter with simple ballistic particles, simulated on scaled time.
//
// While emitting, the effect releases `burstCount` particles at the start of each cycle of
// `duration` seconds and `rate` particles per second through it; a looping effect starts a new
// cycle when one ends, a non-looping one stops emitting after one cycle. Particles start at the
// object's world position and fly in a cone of half-angle `spread` degrees around its forward
// axis at `startSpeed` world units per second; gravity (9.81 m/s² down, times
// `gravityModifier`) bends them; each lives `lifetime` seconds. Particles stay in world space
// once released.
//
// The simulation runs in LateUpdate by the frame's scaled delta time. Random numbers come from
// a generator of its own, restarted from `seed` when the component wakes and on SetSeed, so a
// headless run with the same inputs repeats exactly.
//
// With playOnAwake the effect plays on its first simulated frame after each time it is
// enabled. Disabling the component or deactivating its object stops it and clears its
// particles, so a pooled effect starts afresh.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/fields_fwd.h"
#include "engine/render/render_component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0};  ///< world units
    glm::vec3 velocity{0};  ///< world units per second
    float age = 0;          ///< seconds since release
    float lifetime = 1;     ///< seconds it lives in all
    float size = 0.1f;      ///< diameter, world units
    Rgba color{1};
};

class ParticleEffect : public RenderComponent {
public:
    ParticleEffect() : RenderComponent(RenderKind::Particles) {}
    static void Describe(FieldTable<ParticleEffect>& t);

    /// Starts emitting (from the start of a cycle) unless it is already playing; particles
    /// still alive from before are kept.
    void Play();
    /// Stops emitting; live particles fly on until their lifetime ends.
    void Stop();
    /// Stops emitting and removes every particle at once.
    void StopAndClear();
    /// Removes every particle; emission goes on if playing.
    void Clear() { particles_.clear(); }

    /// From Play until Stop, or until a non-looping effect has ended its cycle and its last
    /// particle has died.
    bool IsPlaying() const { return playing_; }
    /// Releasing new particles now.
    bool IsEmitting() const { return emitting_; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }

    const std::vector<Particle>& Particles() const { return particles_; }

    /// Advances the effect by `seconds` of scaled time (LateUpdate does this every frame).
    void Simulate(float seconds);

    bool Looping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }
    /// Length of one emission cycle, in seconds.
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    /// Particles per second while emitting.
    float Rate() const { return rate_; }
    void SetRate(float perSecond) { rate_ = perSecond; }
    /// Particles released at the start of each cycle.
    int BurstCount() const { return burstCount_; }
    void SetBurstCount(int count) { burstCount_ = count; }
    /// Cap on live particles; releases beyond it are skipped.
    int MaxParticles() const { return maxParticles_; }
    void SetMaxParticles(int count) { maxParticles_ = count; }
    float Lifetime() const { return lifetime_; }
    void SetLifetime(float seconds) { lifetime_ = seconds; }
    float StartSpeed() const { return startSpeed_; }
    void SetStartSpeed(float speed) { startSpeed_ = speed; }
    /// Half-angle of the release cone in degrees: 0 straight ahead, 180 in every direction.
    float Spread() const { return spread_; }
    void SetSpread(float degrees) { spread_ = degrees; }
    float Size() const { return size_; }
    void SetSize(float size) { size_ = size; }
    Rgba Color() const { return color_; }
    void SetColor(Rgba color) { color_ = color; }
    float GravityModifier() const { return gravityModifier_; }
    void SetGravityModifier(float modifier) { gravityModifier_ = modifier; }
    std::uint32_t Seed() const { return seed_; }
    /// Sets the seed and restarts the generator from it.
    void SetSeed(std::uint32_t seed);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Emit(int count);
    float NextRandom();  ///< uniform in [0, 1)

    bool looping_ = true;
    float duration_ = 1;
    bool playOnAwake_ = true;
    float rate_ = 10;
    int burstCount_ = 0;
    int maxParticles_ = 1000;
    float lifetime_ = 1;
    float startSpeed_ = 5;
    float spread_ = 25;
    float size_ = 0.1f;
    Rgba color_{1};
    float gravityModifier_ = 0;
    std::uint32_t seed_ = 1;

    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayDue_ = false;
    bool burstDue_ = false;
    float cycleTime_ = 0;  // seconds into the current cycle
    float emitCarry_ = 0;  // fraction of a particle owed by the rate
    std::uint64_t randomState_ = 1;
    std::vector<Particle> particles_;
};

}  // namespace engine
