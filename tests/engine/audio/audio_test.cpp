/*
 * Tests sound playback without a sound device, in two halves. The first follows a source's
 * position as the world steps; the second calls the mixer directly and checks the samples it
 * writes. Changes made to a source take effect in the mixer at the next world step, so tests step
 * once between a change and the check that depends on it. The frame counts rest on steps of 1/60
 * s. The last test mixes on a second thread while sources come and go.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/audio/audio_fixture.h"

namespace audio_test {
namespace {

using ::testing::Each;
using ::testing::FloatEq;

// In seconds, and far below the length of one frame, so a position that is off by a single frame
// still fails.
constexpr float kFrameTolerance = 1e-3f;

// --- headless clock ---------------------------------------------------------------------------

TEST(AudioClock, OneShotStopsAtTheClipEndAndRewinds) {
    AudioWorld w;
    auto& source = w.MakeSource(ConstantClip(0.5f, 0.1f));
    w.Start(source);
    // The clip lasts 30 frames, so after 29 it is just short of its end.
    w.Steps(29);
    EXPECT_TRUE(source.Playing());
    EXPECT_NEAR(source.Time(), 29 * AudioWorld::kDt, kFrameTolerance);
    // Two more frames make 31, about 0.517 s, which is past the end at 0.5 s.
    w.Steps(2);
    EXPECT_FALSE(source.Playing());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST(AudioClock, LoopWraps) {
    AudioWorld w;
    auto& source = w.MakeSource(ConstantClip(1.0f, 0.1f), /*loop=*/true);
    w.Start(source);
    // 90 frames are 1.5 s; in a clip of 1 s that leaves the position at 0.5 s.
    w.Steps(90);
    EXPECT_TRUE(source.Playing());
    EXPECT_NEAR(source.Time(), 0.5f, kFrameTolerance);
}

TEST(AudioClock, PauseKeepsThePosition) {
    AudioWorld w;
    auto& source = w.MakeSource(ConstantClip(1.0f, 0.1f));
    w.Start(source);
    w.Steps(30);
    source.Pause();
    w.Steps(1);  // the frame that hands the pause to the mixer
    const float held = source.Time();
    w.Steps(30);
    // A paused source still counts as playing, so code that wants to know whether it is audible
    // has to ask for both.
    EXPECT_TRUE(source.Playing());
    EXPECT_TRUE(source.Paused());
    EXPECT_EQ(source.Time(), held);
    source.UnPause();
    // The first of the 16 frames hands over the resume and the other 15 move the position.
    w.Steps(16);
    EXPECT_NEAR(source.Time(), held + 15 * AudioWorld::kDt, kFrameTolerance);
}

TEST(AudioClock, FollowsRealTimeTimesPitchNotTheGameClock) {
    AudioWorld w;
    // A time scale of zero stops the game clock, so movement of the position can only come from
    // real time.
    w.world.time().SetTimeScale(0);
    auto& source = w.MakeSource(ConstantClip(1.0f, 0.1f));
    source.SetPitch(1.5f);
    w.Start(source);
    w.Steps(12);
    // 12 frames are 0.2 s, and pitch 1.5 makes that 0.3 s of the clip.
    EXPECT_NEAR(source.Time(), 12 * AudioWorld::kDt * 1.5f, kFrameTolerance);
}

TEST(AudioClock, SetTimeMovesThePositionAndStopRewinds) {
    AudioWorld w;
    auto& source = w.MakeSource(ConstantClip(1.0f, 0.1f));
    w.Start(source);
    source.SetTime(0.8f);
    // The first frame hands over the new position and six more advance it: 0.8 + 6/60 = 0.9.
    w.Steps(7);
    EXPECT_NEAR(source.Time(), 0.9f, kFrameTolerance);
    source.Stop();
    w.Steps(3);
    EXPECT_FALSE(source.Playing());
    EXPECT_EQ(source.Time(), 0.0f);
}

TEST(AudioClock, DisablingStopsAndEnablingPlaysOnAwake) {
    AudioWorld w;
    auto& source = w.MakeSource(ConstantClip(1.0f, 0.1f));
    source.Play();
    w.Steps(30);
    source.SetEnabled(false);
    EXPECT_FALSE(source.Playing());
    // The source leaves the list at once, with no step needed in between.
    EXPECT_TRUE(w.audio.Sources().empty());
    source.SetEnabled(true);  // playOnAwake is on by default
    // Play is not called again; enabling alone starts the clip from the beginning. One frame for
    // the handover and six of playback give 0.1 s.
    w.Steps(7);
    EXPECT_TRUE(source.Playing());
    EXPECT_NEAR(source.Time(), 0.1f, kFrameTolerance);
}

// --- mixer ------------------------------------------------------------------------------------

TEST(AudioMixer, MuteMixesSilenceWhileTheDevicePositionMovesOn) {
    AudioWorld w;
    // With a device attached, mixing moves the position instead of the world's steps.
    w.audio.SetDeviceAttached(true);
    auto& source = w.MakeSource(ConstantClip(1.0f, 0.5f));
    source.SetMute(true);
    w.Start(source);
    // 100 frames at 1000 Hz use up 0.1 s of the clip even though the source is muted.
    EXPECT_THAT(w.Mix(100), Each(FloatEq(0.0f)));
    w.Steps(1);
    // The device consumed 0.1 s; the two frames do not count with a device attached.
    EXPECT_NEAR(source.Time(), 0.1f, kFrameTolerance);
}

TEST(AudioMixer, ConstantClipAtHalfVolumeMixesToHalfTheValue) {
    const struct {
        const char* label;
        int clipChannels;
        int clipRate;
        int outChannels;
        int outRate;
    } cases[] = {
        {"mono to stereo", 1, 1000, 2, 1000},   {"stereo to stereo", 2, 1000, 2, 1000},
        {"stereo to mono", 2, 1000, 1, 1000},   {"resampled up", 1, 22050, 2, 44100},
        {"resampled down", 2, 48000, 2, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AudioWorld w;
        // The clip holds one value throughout, so resampling cannot change it and each output must
        // be 0.6 × 0.5 = 0.3. In the stereo to mono case this also shows that the channels are
        // averaged: adding them would give 0.6.
        auto& source = w.MakeSource(ConstantClip(1.0f, 0.6f, c.clipRate, c.clipChannels));
        source.SetVolume(0.5f);
        w.Start(source);
        std::vector<float> out(static_cast<size_t>(256 * c.outChannels));
        w.audio.Mix(out.data(), 256, c.outChannels, c.outRate);
        EXPECT_THAT(out, Each(FloatEq(0.3f)));
    }
}

TEST(AudioMixer, ResamplesLinearlyBetweenClipFrames) {
    AudioWorld w;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 1000;
    clip->samples = {0.0f, 0.4f, 0.8f};
    auto& source = w.MakeSource(engine::AssetRef<engine::AudioClip>("", clip));
    w.Start(source);
    // At twice the clip rate every other output sample falls halfway between two clip frames;
    // the last frame holds its value until the clip ends.
    EXPECT_THAT(w.Mix(8, 1, 2000), testing::Pointwise(FloatEq(), std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f,
                                                                                    0.8f, 0.8f, 0.0f, 0.0f}));
    // The mixer has already run past the clip's end; the source reports it after the next step.
    w.Steps(1);
    EXPECT_FALSE(source.Playing());
}

TEST(AudioMixer, SumsVoicesWithTheMasterVolumeAndClamps) {
    AudioWorld w;
    // Three sources at 0.4 add up to 1.2, more than the output range allows.
    for (int i = 0; i < 3; ++i) w.MakeSource(ConstantClip(1.0f, 0.4f)).Play();
    w.Steps(1);
    EXPECT_THAT(w.Mix(16), Each(FloatEq(1.0f)));  // 1.2 clamped
    w.audio.SetMasterVolume(0.5f);
    w.Steps(1);
    // The master volume applies before the clamp: 1.2 × 0.5 = 0.6, whereas clamping first would
    // give 0.5.
    EXPECT_THAT(w.Mix(16), Each(FloatEq(0.6f)));
}

TEST(AudioMixer, OneShotsPlayOverTheSourceAndEndOnTheirOwn) {
    AudioWorld w;
    w.audio.SetDeviceAttached(true);
    auto& source = w.MakeSource(ConstantClip(1.0f, 0.2f), /*loop=*/true);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(ConstantClip(0.01f, 0.4f), 0.5f);  // 10 frames at 1000 Hz
    w.Steps(1);
    // Mixed to one channel, so an index in the buffer equals a frame number and the one-shot ends
    // at index 10.
    std::vector<float> out = w.Mix(20, 1);
    // source 0.2 × 0.5, plus the one-shot 0.4 × 0.5 × the source's 0.5 for its 10 frames.
    EXPECT_THAT(std::vector<float>(out.begin(), out.begin() + 10), Each(FloatEq(0.2f)));
    EXPECT_THAT(std::vector<float>(out.begin() + 10, out.end()), Each(FloatEq(0.1f)));

    // Stop cuts a one-shot still sounding.
    source.PlayOneShot(ConstantClip(1.0f, 0.4f));
    // This step gets the one-shot sounding in the mixer, so that Stop has something to cut; the
    // step after Stop hands that over.
    w.Steps(1);
    source.Stop();
    w.Steps(1);
    // The looping source was stopped by the same call, so nothing is left to mix.
    EXPECT_THAT(w.Mix(20, 1), Each(FloatEq(0.0f)));
}

// The device callback mixes on its own thread while the game starts, stops, disables and
// destroys sources (run under the sanitizers, this catches unguarded state).
TEST(AudioMixer, MixesOnAnotherThreadWhileSourcesChange) {
    AudioWorld w;
    w.audio.SetDeviceAttached(true);
    // Both flags are shared between the two threads, so they are atomic.
    std::atomic<bool> done{false};
    std::atomic<bool> outOfRange{false};
    // The thread uses the world and the flags by reference, so it must be joined before they go
    // out of scope.
    std::thread device([&] {
        std::vector<float> out(64 * 2);
        // Ends when the main loop is done, or after a fixed number of rounds at the latest.
        for (int i = 0; i < 100000 && !done; ++i) {
            w.audio.Mix(out.data(), 64, 2, 1000);
            // Overlapping voices at 0.9 add up to more than 1, so this watches the clamp while
            // voices are being added and removed.
            if (std::any_of(out.begin(), out.end(), [](float v) { return v < -1 || v > 1; }))
                outOfRange = true;
        }
    });
    const auto clip = ConstantClip(0.05f, 0.9f);
    for (int frame = 0; frame < 200; ++frame) {
        // Sources from even frames loop and those from odd frames end by themselves after 0.05 s,
        // so both kinds are present while others are changed.
        auto& source = w.MakeSource(clip, frame % 2 == 0);
        source.Play();
        source.PlayOneShot(clip);
        if (frame % 3 == 0) source.SetEnabled(false);
        // Frames divisible by 15, including frame 0, disable the source and then destroy its
        // object before any step has run.
        if (frame % 5 == 0) w.world.Destroy(source.object());
        w.Steps(1);
    }
    // Set before the join; otherwise the join would wait until the thread had used up its rounds.
    done = true;
    device.join();
    EXPECT_FALSE(outOfRange);
}

}  // namespace
}  // namespace audio_test
