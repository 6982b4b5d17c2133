/*
 * Checks trails and particle effects by stepping a world at a fixed 1/60 s and comparing the live
 * points or particles with counts worked out by hand. Settings are chosen so that each frame adds
 * a known number and each age limit falls clear of the frames being checked. Most tests drive the
 * effect through the world's frames, while the last one advances the effect itself and needs no
 * render modules. Effects built by the shared helper do not start on their own, so each test
 * decides when the clock of the effect begins.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace engine_test {
namespace {

using engine::ParticleEffect;
using engine::TrailRenderer;

class TrailTest : public RenderTest {};

TEST_F(TrailTest, DropsPointsOlderThanItsTimeAndClears) {
    auto& o = world.CreateObject("Blade");
    auto& trail = o.AddComponent<TrailRenderer>();
    // This is 6.3 frames, well away from a whole number, so rounding in the summed time cannot
    // push a point over the limit.
    trail.SetTime(0.105f);
    for (int i = 0; i < 60; ++i) {
        o.transform().Translate({1, 0, 0});
        world.Step(kFrame);
    }
    const double now = world.time().ScaledTime();
    const auto& points = trail.Points();
    // 0.105 s at 60 frames per second: the points of this frame and the six before.
    ASSERT_EQ(points.size(), 7u);
    for (const auto& p : points) EXPECT_LE(now - p.time, trail.Time());
    EXPECT_EQ(points.back().position, o.transform().Position());
    EXPECT_LT(points.front().position.x, points.back().position.x);  // oldest first

    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());

    // Not emitting: the points age out and none are added.
    Frames(3);
    trail.SetEmitting(false);
    // Ten frames are about 0.167 s, longer than the 0.105 s a point may live.
    Frames(10);
    EXPECT_TRUE(trail.Points().empty());
}

TEST_F(TrailTest, PausedTimeDoesNotPileUpPoints) {
    auto& o = world.CreateObject("Blade");
    auto& trail = o.AddComponent<TrailRenderer>();
    Frames(5);
    const size_t before = trail.Points().size();
    // With scaled time standing still no point can age out, so adding one per step would grow the
    // list by 100. Instead the newest point follows the object.
    world.time().SetTimeScale(0);
    for (int i = 0; i < 100; ++i) {
        o.transform().Translate({0, 1, 0});
        world.Step(kFrame);
    }
    EXPECT_EQ(trail.Points().size(), before);
    EXPECT_EQ(trail.Points().back().position, o.transform().Position());
}

class ParticleTest : public RenderTest {
protected:
    ParticleEffect& Effect(std::uint32_t seed = 7) {
        auto& fx = world.CreateObject("Sparks").AddComponent<ParticleEffect>();
        fx.SetPlayOnAwake(false);
        fx.SetSeed(seed);
        // At 1/60 s a step this releases one particle per frame, which makes the counts below
        // simple sums.
        fx.SetRate(60);
        fx.SetBurstCount(5);
        fx.SetLifetime(0.5f);
        return fx;
    }
};

TEST_F(ParticleTest, PlayEmitsAndStopKeepsLiveParticlesUntilTheirLifetime) {
    ParticleEffect& fx = Effect();
    Frames(2);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_TRUE(fx.Particles().empty());

    fx.Play();
    Frames(1);
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_TRUE(fx.IsEmitting());
    EXPECT_EQ(fx.Particles().size(), 6u);  // the burst and one frame of rate
    // Ten more particles join the six, and the oldest is still far from its 0.5 s lifetime, so
    // none has died.
    Frames(10);
    const size_t live = fx.Particles().size();
    EXPECT_EQ(live, 16u);

    fx.Stop();
    EXPECT_FALSE(fx.IsEmitting());
    // An explicit stop ends playing at once, even with particles left; IsAlive is what still
    // reports them.
    EXPECT_FALSE(fx.IsPlaying());
    Frames(1);
    EXPECT_EQ(fx.Particles().size(), live);  // none new, none dead yet
    EXPECT_TRUE(fx.IsAlive());
    Frames(30);  // the lifetime has passed for all of them
    EXPECT_TRUE(fx.Particles().empty());
    EXPECT_FALSE(fx.IsAlive());
}

TEST_F(ParticleTest, StopAndClearEmptiesAtOnce) {
    ParticleEffect& fx = Effect();
    fx.Play();
    Frames(5);
    ASSERT_FALSE(fx.Particles().empty());
    fx.StopAndClear();
    EXPECT_TRUE(fx.Particles().empty());
    EXPECT_FALSE(fx.IsAlive());
    Frames(5);
    EXPECT_TRUE(fx.Particles().empty());
}

TEST_F(ParticleTest, ANonLoopingEffectEndsAfterItsCycleAndLastParticle) {
    ParticleEffect& fx = Effect();
    fx.SetLooping(false);
    // The cycle lasts 15.6 frames, so the rate yields 15 particles and emission ends during the
    // 16th frame.
    fx.SetDuration(0.26f);
    fx.Play();
    Frames(16);  // past the cycle
    EXPECT_FALSE(fx.IsEmitting());
    // Unlike after Stop, an effect that runs out by itself counts as playing until its last
    // particle dies.
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_EQ(fx.Particles().size(), 5u + 15u);  // the burst and 0.26 s at 60 per second
    // 31 frames are about 0.517 s, just past the 0.5 s lifetime of the last particle.
    Frames(31);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_TRUE(fx.Particles().empty());
}

TEST_F(ParticleTest, PlayOnAwakePlaysOnEachEnable) {
    auto& fx = world.CreateObject("Auto").AddComponent<ParticleEffect>();
    Frames(2);
    EXPECT_TRUE(fx.IsPlaying());
    fx.object().SetActive(false);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_TRUE(fx.Particles().empty());
    fx.object().SetActive(true);
    Frames(1);
    EXPECT_TRUE(fx.IsPlaying());
}

TEST_F(ParticleTest, TheSameSeedRepeatsAndAnotherSeedDiffers) {
    auto run = [&](std::uint32_t seed) {
        ParticleEffect& fx = Effect(seed);
        fx.SetSpread(60);
        fx.SetGravityModifier(1);
        fx.Play();
        Frames(20);
        // Positions are copied out because the effect and its particles are destroyed before the
        // run returns.
        std::vector<glm::vec3> positions;
        for (const auto& p : fx.Particles()) positions.push_back(p.position);
        world.DestroyImmediate(fx.object());
        return positions;
    };
    const auto first = run(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST(ParticleSimulation, ReleasesInsideTheConeAndFallsWithGravity) {
    engine::World world;
    auto& fx = world.CreateObject("Fountain").AddComponent<ParticleEffect>();
    fx.transform().SetEulerAngles({-90, 0, 0});  // forward points up
    fx.SetSpread(30);
    fx.SetStartSpeed(10);
    fx.SetLifetime(10);
    // Without a rate the count is exactly the burst of 200.
    fx.SetRate(0);
    fx.SetBurstCount(200);
    fx.SetGravityModifier(1);
    fx.Play();
    fx.Simulate(0.001f);
    ASSERT_EQ(fx.Particles().size(), 200u);
    for (const auto& p : fx.Particles()) {
        // Dividing by the start speed of 10 gives the cosine of the angle to straight up, which
        // inside a 30 degree cone is at least about 0.866.
        EXPECT_GE(p.velocity.y / 10, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
    const float vy = fx.Particles()[0].velocity.y;
    fx.Simulate(1);
    EXPECT_NEAR(fx.Particles()[0].velocity.y, vy - 9.81f, 1e-3f);
}

}  // namespace
}  // namespace engine_test
