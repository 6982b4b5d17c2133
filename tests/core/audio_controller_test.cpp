/*
 * Runs an audio controller in a small world of its own and checks what its sources, switches and
 * fades do frame by frame. A test calls the controller, then steps the world, because fades, mute
 * changes and the removal of ended sounds take effect during a frame and not in the call itself.
 * The sounds sit in one ordered list that the tests read by index, while music has a single
 * current source that is swapped for a new one when a track starts. Sources are held through
 * engine::Ref wherever a test asks whether they are gone. Building a second world on the same
 * folder stands for restarting the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio_buttons.h"
#include "core/audio_controller.h"
#include "core/not_implemented.h"
#include "core/prefs_pools_audio_components.h"
#include "core_test_support.h"
#include "engine/audio/audio.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "engine/ui/elements.h"

namespace AppCore::test {
namespace {

// A silent clip of `seconds`.
AudioClipRef Clip(const std::string& name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    // The low rate keeps the buffers small: 0.1 s is 100 samples and 2 s is 2000.
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0.0f);
    return AudioClipRef("", std::move(clip));
}

// A world with the audio module, a preference store in the test's folder and the controller on
// "AudioController", run for one frame so it has started.
struct AudioRun {
    // The modules go in before the controller, which needs both the audio and the stored switches
    // when it starts.
    explicit AudioRun(const std::filesystem::path& dir,
                      const std::function<void(engine::Prefs&)>& presetStore = nullptr) {
        // Runs again for every AudioRun, several times in one process, so the registration has to
        // bear repetition.
        RegisterPrefsPoolsAudioComponents();
        world->AddModule<engine::Audio>();
        auto& prefs = world->AddModule<engine::PrefsModule>(dir);
        // Has to come before the controller is added, since the switches are read only when it
        // starts; later changes to the store would go unnoticed.
        if (presetStore) presetStore(prefs.prefs());
        controller = &world->CreateObject("AudioController").AddComponent<AudioController>();
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(kFrame);
    }
    // Runs frames of 1/60 s until `seconds` have passed.
    void Run(float seconds) { Step(static_cast<int>(seconds / kFrame) + 1); }

    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    // Owned by the world above and gone with it.
    AudioController* controller = nullptr;
};

class AudioControllerTest : public testing::Test {
protected:
    // The index follows the order of creation among the sources still listed, so it shifts when an
    // earlier one is removed. An index past the end throws.
    engine::AudioSource* Sound(size_t i) const { return run->controller->SoundSources().at(i).Get(); }
    size_t SoundCount() const { return run->controller->SoundSources().size(); }

    // The order of these members matters: they are destroyed in reverse, so the world goes while
    // its folder and the log recorder still exist.
    LogRecorder log;
    ScratchDir dir;
    // Optional so that a test can tear the world down, or replace it with a second one on the same
    // folder.
    std::optional<AudioRun> run{std::in_place, dir.Path()};
    AudioController& audio() { return *run->controller; }

    // The short clips end after about six frames, and the 2 s ones outlast the fades of up to 1 s
    // used here.
    const AudioClipRef hit = Clip("Hit", 0.1f);
    const AudioClipRef swish = Clip("Swish", 0.1f);
    const AudioClipRef theme = Clip("Theme", 2.0f);
    const AudioClipRef boss = Clip("Boss", 2.0f);
};

TEST_F(AudioControllerTest, StartsAsTheKeptInstanceWithMusicSourceAndSoundContainer) {
    EXPECT_EQ(AudioController::Instance(), &audio());
    EXPECT_EQ(audio().object().Scene(), engine::kKeptScene);
    ASSERT_NE(audio().SoundContainer(), nullptr);
    EXPECT_EQ(audio().SoundContainer()->Name(), "AudioController_Sounds");
    EXPECT_EQ(audio().SoundContainer()->Scene(), engine::kKeptScene);
    ASSERT_NE(audio().MusicSource(), nullptr);
    // Music plays from the controller's own object, while sounds get their sources on the separate
    // container.
    EXPECT_EQ(&audio().MusicSource()->object(), &audio().object());
    EXPECT_TRUE(audio().MusicSource()->Loop());
    EXPECT_EQ(audio().GetMusicVolume(), 1.0f);
    EXPECT_EQ(audio().GetMusicSourceVolume(), 1.0f);

    engine::Object& copy = run->world->CreateObject("AudioController (copy)");
    copy.AddComponent<AudioController>();
    // Tracks the copy's object, which is expected to be destroyed during the next frame; a plain
    // pointer could not be asked about that.
    const engine::Ref<engine::Object> copyRef(copy);
    EXPECT_EQ(copy.GetComponent<engine::AudioSource>(), nullptr) << "a later copy does nothing";
    run->Step();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(AudioController::Instance(), &audio());
    int containers = 0;
    // Adds 1 for each object with that name, so a second container made by the copy would show up.
    for (engine::Object* o : run->world->Objects()) containers += o->Name() == "AudioController_Sounds";
    EXPECT_EQ(containers, 1);

    // Destroying the world has to clear the static instance too, or a later test would find a
    // pointer to a dead controller.
    run.reset();
    EXPECT_EQ(AudioController::Instance(), nullptr);
}

TEST_F(AudioControllerTest, SwitchesAreReadWhenItStartsAndStoredWhenChanged) {
    struct Case {
        // No value means that the key is not stored at all, which is different from a stored 0.
        std::optional<int> audioKey, musicKey;
        bool audioOn, musicOn;
    };
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, true, false},  // first run: sounds on, music off
        {0, 1, false, true},
        {1, 0, true, false},
        {2, 2, false, false},  // only 1 means on
    };
    // The fixture's controller has to go first, or it would still be the kept instance when each
    // case starts its own.
    run.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "audio " << c.audioKey.value_or(-1) << " music " << c.musicKey.value_or(-1));
        // Clears what the previous row stored, so each row sees only its own keys.
        std::filesystem::remove_all(dir.Path());
        AudioRun caseRun(dir.Path(), [&](engine::Prefs& prefs) {
            if (c.audioKey) prefs.SetInt("audio", *c.audioKey);
            if (c.musicKey) prefs.SetInt("music", *c.musicKey);
        });
        EXPECT_EQ(caseRun.controller->IsAudioPlayed(), c.audioOn);
        EXPECT_EQ(caseRun.controller->IsMusicPlayed(), c.musicOn);
        EXPECT_EQ(caseRun.controller->MusicSource()->Mute(), !c.musicOn);
    }
}

TEST_F(AudioControllerTest, MusicPlaysMutedUntilSwitchedOnAndTheSwitchSurvivesARestart) {
    audio().PlayMusic(theme, 0);
    run->Step();
    // The track runs although music is off by default. The switch only mutes the source, so
    // turning it on later needs no new start.
    EXPECT_TRUE(audio().IsMusicPlaying(theme));
    EXPECT_TRUE(audio().MusicSource()->Mute());

    audio().MuteMusic(false);
    EXPECT_TRUE(audio().IsMusicPlayed());
    // The default of -1 tells a missing key from a stored one; the switch is written at once,
    // while the source follows in the next frame.
    EXPECT_EQ(engine::PrefsModule::Store().GetInt("music", -1), 1);
    run->Step();
    EXPECT_FALSE(audio().MusicSource()->Mute());

    audio().MuteAudio(true);
    EXPECT_EQ(engine::PrefsModule::Store().GetInt("audio", -1), 0);

    // The old world is destroyed before the new one is built on the same folder, so both values
    // can only come from the store.
    run.emplace(dir.Path());
    EXPECT_TRUE(audio().IsMusicPlayed());
    EXPECT_FALSE(audio().IsAudioPlayed());
}

TEST_F(AudioControllerTest, SoundsOffMutesExistingSourcesWithinAFrameAndNewOnesAtOnce) {
    audio().Play(theme, 0, true);
    audio().MuteAudio(true);
    // Only the switch has changed so far; existing sources take it over in the controller's next
    // frame.
    EXPECT_FALSE(Sound(0)->Mute());
    run->Step();
    EXPECT_TRUE(Sound(0)->Mute());

    audio().Play(hit, 0, false);
    // A new source takes the switch when it is made, otherwise its first frame would be heard.
    EXPECT_TRUE(Sound(1)->Mute()) << "muted from its creation";

    audio().MuteAudio(false);
    run->Step();
    EXPECT_FALSE(Sound(0)->Mute());
    EXPECT_FALSE(Sound(1)->Mute());
}

TEST_F(AudioControllerTest, EachPlayHasItsOwnSourceAndTheSweepRemovesEndedOnesTogether) {
    // The return value is the clip's length in seconds.
    EXPECT_FLOAT_EQ(audio().Play(hit, 0, false), 0.1f);
    EXPECT_FLOAT_EQ(audio().Play(swish, 0, false), 0.1f);
    audio().Play(theme, 0, true);
    ASSERT_EQ(SoundCount(), 3u);
    const engine::Ref<engine::AudioSource> first(Sound(0)), second(Sound(1));
    EXPECT_EQ(&first->object(), audio().SoundContainer());
    EXPECT_FALSE(first->Loop());
    EXPECT_TRUE(Sound(2)->Loop());

    // Both one-shots end in the same frame; the next frame removes both, the looping one stays.
    int frames = 0;
    while (first->Playing() && frames++ < 60) run->Step();
    ASSERT_FALSE(first->Playing());
    EXPECT_FALSE(second->Playing());
    // Ended sources stay listed until the next frame's sweep, which then takes both out in one
    // pass.
    EXPECT_EQ(SoundCount(), 3u);
    run->Step();
    EXPECT_EQ(SoundCount(), 1u);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // The looping sound had index 2 and moves to 0 once the two before it are gone.
    EXPECT_EQ(audio().FindSource(theme), Sound(0));
    EXPECT_TRUE(audio().IsSoundPlaying(theme));
}

TEST_F(AudioControllerTest, QueriesByClipAskOnlyTheFirstSourceWithIt) {
    audio().Play(theme, 0, true);
    audio().Play(theme, 0, true);
    engine::AudioSource* first = Sound(0);
    engine::AudioSource* second = Sound(1);
    EXPECT_EQ(audio().FindSource(theme), first);
    EXPECT_EQ(audio().FindSource("Theme"), first);
    EXPECT_EQ(audio().FindSource("Hit"), nullptr);

    audio().PauseSource(first, 0);
    run->Step();
    EXPECT_TRUE(first->Paused());
    EXPECT_FALSE(second->Paused());
    // False although the second source plays the same clip: a query by clip stops at the first
    // match. The form without a clip, below, considers all sources.
    EXPECT_FALSE(audio().IsSoundPlaying(theme));
    EXPECT_TRUE(audio().IsSoundPaused(theme));
    EXPECT_TRUE(audio().IsSoundPlaying()) << "the second source plays";

    audio().Stop(theme, 0);
    run->Step();
    ASSERT_EQ(SoundCount(), 1u);
    // Stopping by clip also reaches only the first match, so the second source survives and moves
    // up to index 0.
    EXPECT_EQ(Sound(0), second);
    EXPECT_TRUE(audio().IsSoundPlaying(theme));
}

TEST_F(AudioControllerTest, StopWithoutFadeSilencesAtOnceAndRemovesAfterTheFade) {
    audio().Play(theme, 0, true);
    const engine::Ref<engine::AudioSource> source(Sound(0));
    EXPECT_FALSE(audio().Stop(boss, 0)) << "no source with that clip";
    EXPECT_FALSE(audio().Stop("Boss", 0));

    EXPECT_TRUE(audio().Stop(theme, 0));
    // The sound is silent at once, but the source is taken out by the end of the fade, and even a
    // fade of zero length ends only in the next frame.
    EXPECT_EQ(source->Volume(), 0.0f);
    EXPECT_EQ(SoundCount(), 1u) << "removed when the zero-length fade completes";
    run->Step();
    EXPECT_FALSE(source);
    EXPECT_EQ(SoundCount(), 0u);
    EXPECT_EQ(audio().FindSource(theme), nullptr);
}

TEST_F(AudioControllerTest, FadesMoveTheVolumeOverTheirTime) {
    audio().Play(theme, 0, true);
    engine::AudioSource* source = Sound(0);
    engine::Tween fade = audio().SetVolume(theme, 0.2f, 1.0f);
    ASSERT_TRUE(fade);
    run->Run(0.5f);
    // Only the bounds are checked halfway, so the shape of the fade is left open.
    EXPECT_GT(source->Volume(), 0.2f);
    EXPECT_LT(source->Volume(), 1.0f);
    // Brings the total to about 1.1 s, past the end of the 1 s fade.
    run->Run(0.6f);
    EXPECT_FLOAT_EQ(audio().GetSourceVolume(theme), 0.2f);
    EXPECT_FLOAT_EQ(audio().GetSourceVolume("Theme"), 0.2f);
    // A clip without a source reads as volume 0, which is not told apart from a silent one.
    EXPECT_EQ(audio().GetSourceVolume(boss), 0.0f);

    // Volumes are clamped to 0..1.
    audio().SetVolume(theme, 3.0f, 0);
    run->Step();
    EXPECT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioControllerTest, StopDuringAPauseFadeFinishesThePauseFirst) {
    audio().Play(theme, 0, true);
    const engine::Ref<engine::AudioSource> source(Sound(0));
    EXPECT_TRUE(audio().Pause(theme, 1.0f));
    run->Run(0.3f);
    // About 0.3 s into a 1 s fade the volume is still falling, and the pause itself belongs to the
    // end of the fade.
    EXPECT_FALSE(source->Paused()) << "paused only when the fade completes";
    EXPECT_GT(source->Volume(), 0.0f);

    audio().StopSource(source.Get(), 0.5f);
    // A source does not keep two fades at once: the new one brings the old one to its end,
    // including the pause tied to it, and starts from volume 0.
    EXPECT_TRUE(source->Paused()) << "the pause fade completed at once";
    EXPECT_EQ(source->Volume(), 0.0f);
    run->Run(0.3f);
    EXPECT_TRUE(source) << "the stop fade is still running";
    // The two runs add up to just over 0.6 s, past the 0.5 s stop fade.
    run->Run(0.3f);
    EXPECT_FALSE(source);
    EXPECT_EQ(SoundCount(), 0u);
    // The pause left an entry behind, and removing the source has to clear that as well.
    EXPECT_TRUE(audio().PausedSources().empty());
}

TEST_F(AudioControllerTest, UnPauseDuringAPauseFadeLeavesTheSoundPlaying) {
    audio().Play(theme, 0, true);
    engine::AudioSource* source = Sound(0);
    audio().Pause(1.0f);
    run->Run(0.3f);
    // The pause has not taken hold yet. Its pending end must not stop the sound later, so the
    // source has to be playing and back at full volume.
    EXPECT_TRUE(audio().UnPause(theme, 0, false));
    run->Step();
    EXPECT_FALSE(source->Paused());
    EXPECT_TRUE(audio().IsSoundPlaying(theme));
    EXPECT_FALSE(audio().IsSoundPaused(theme));
    EXPECT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioControllerTest, PauseAndUnPauseEverySoundSource) {
    audio().Play(theme, 0, true);
    audio().Play(boss, 0, true);
    // Without a clip these calls act on every sound source.
    audio().SetVolume(0.3f, 0);
    audio().Pause(0);
    run->Step();
    EXPECT_TRUE(Sound(0)->Paused());
    EXPECT_TRUE(Sound(1)->Paused());
    EXPECT_EQ(audio().PausedSources().size(), 2u);
    run->Step(5);
    // A paused source is not playing either, so the sweep has to tell it from an ended one or the
    // sound could never resume.
    EXPECT_EQ(SoundCount(), 2u) << "paused sources are not swept";

    audio().UnPause(0, false);
    run->Step();
    EXPECT_TRUE(audio().IsSoundPlaying(theme));
    EXPECT_TRUE(audio().IsSoundPlaying(boss));
    EXPECT_EQ(Sound(0)->Volume(), 1.0f) << "resumed at full volume, not at the volume before the pause";
    EXPECT_TRUE(audio().PausedSources().empty());
}

TEST_F(AudioControllerTest, UnPauseWithNothingPausedOnlyRaisesTheVolumes) {
    audio().Play(theme, 0, true);
    audio().Play(boss, 0, true);
    audio().SetVolume(0.2f, 0);
    run->Step();

    // With no paused source to resume, the call still lifts the volumes from 0.2 to 1 and leaves
    // playback alone.
    audio().UnPause(0, false);
    run->Step();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Sound(i)->Volume(), 1.0f);
        EXPECT_TRUE(Sound(i)->Playing());
        EXPECT_FALSE(Sound(i)->Paused());
    }
    EXPECT_TRUE(audio().PausedSources().empty());
}

TEST_F(AudioControllerTest, PlayOrUnPauseResumesAPausedSoundAndOtherwisePlaysAnother) {
    audio().Play(theme, 0, true);
    audio().Pause(theme, 0);
    run->Step();
    audio().PlayOrUnPause(theme, 0, true);
    // The paused source is used again, so no second one appears.
    EXPECT_EQ(SoundCount(), 1u);
    run->Step();
    EXPECT_TRUE(audio().IsSoundPlaying(theme));

    audio().PlayOrUnPause(theme, 0, true);
    // The sound is playing by now, so the same call adds another source.
    EXPECT_EQ(SoundCount(), 2u);
    audio().PlayIfNotPlaying(theme, 0, true);
    audio().PlayIfNotPlaying(boss, 0, true);
    // Only the boss clip adds a source here; the theme is already playing and is left alone.
    EXPECT_EQ(SoundCount(), 3u);
}

TEST_F(AudioControllerTest, MusicCrossFadesToANewSource) {
    audio().PlayMusic(theme, 0);
    run->Step();
    // Keeps hold of the old source, which MusicSource stops returning as soon as the next track
    // begins.
    const engine::Ref<engine::AudioSource> first(audio().MusicSource());
    EXPECT_TRUE(audio().IsMusicPlaying(theme));
    EXPECT_EQ(audio().GetMusicClip(), theme);

    audio().PlayMusic(boss, 1.0f);
    engine::AudioSource* second = audio().MusicSource();
    ASSERT_NE(second, first.Get());
    // The swap happens at the start of the cross-fade, so questions about the music already answer
    // for the new track while the old one is still audible.
    EXPECT_TRUE(audio().IsMusicClip(boss));
    EXPECT_TRUE(audio().IsMusicClip("Boss"));
    EXPECT_FALSE(audio().IsMusicClip("Theme"));
    run->Run(0.5f);
    EXPECT_GT(first->Volume(), 0.0f);
    EXPECT_LT(first->Volume(), 1.0f);
    EXPECT_GT(second->Volume(), 0.0f);
    EXPECT_LT(second->Volume(), 1.0f);
    run->Run(0.6f);
    EXPECT_FALSE(first) << "the old source is destroyed after the fade";
    EXPECT_EQ(second->Volume(), 1.0f);
    EXPECT_TRUE(audio().IsMusicPlaying("Boss"));
}

TEST_F(AudioControllerTest, PlayOrUnPauseMusicResumesAPausedTrackAndRestartsAPlayingOne) {
    audio().PlayOrUnPauseMusic(theme, 0);
    // Ten frames move the play position away from 0, so a restart can be told from a track that
    // simply went on.
    run->Step(10);
    const engine::Ref<engine::AudioSource> playing(audio().MusicSource());

    audio().PlayOrUnPauseMusic(theme, 0);
    engine::AudioSource* restarted = audio().MusicSource();
    EXPECT_NE(restarted, playing.Get()) << "a playing track restarts on a new source";
    EXPECT_EQ(restarted->Time(), 0.0f);
    run->Step();
    EXPECT_FALSE(playing);

    audio().PauseMusic(0);
    run->Step(3);
    EXPECT_TRUE(audio().IsMusicPaused(theme));
    EXPECT_TRUE(audio().IsMusicPaused("Theme"));
    EXPECT_FALSE(audio().IsMusicPlaying());
    // Pausing leaves the volume at 0, so resuming has to raise it again as well as start playback.
    EXPECT_EQ(audio().GetMusicSourceVolume(), 0.0f);
    const float heldAt = restarted->Time();
    EXPECT_GT(heldAt, 0.0f);

    audio().PlayOrUnPauseMusic(theme, 0);
    EXPECT_EQ(audio().MusicSource(), restarted) << "a paused track resumes on its source";
    run->Step();
    EXPECT_FALSE(audio().IsMusicPaused());
    EXPECT_TRUE(audio().IsMusicPlaying(theme));
    // Not below the held position: the track goes on from there and has already played one more
    // frame.
    EXPECT_GE(restarted->Time(), heldAt);
    EXPECT_EQ(audio().GetMusicSourceVolume(), 1.0f);

    audio().PlayMusicIfNotPlaying(theme, 0);
    EXPECT_EQ(audio().MusicSource(), restarted);
    // Returns 0 without needing to find the clip by name, because the track already plays.
    EXPECT_EQ(audio().PlayMusicIfNotPlaying("Theme", 0), 0.0f);
    audio().PlayMusicIfNotPlaying(boss, 0);
    EXPECT_TRUE(audio().IsMusicClip(boss));
}

TEST_F(AudioControllerTest, StopMusicAndTheMusicVolume) {
    audio().PlayMusic(theme, 0);
    audio().SetMusicVolume(0.5f, 0);
    run->Step();
    EXPECT_EQ(audio().GetMusicSourceVolume(), 0.5f);
    audio().PlayMusic(boss, 0);
    run->Step(2);
    // The setting belongs to the controller, so the next track's new source starts from 0.5 and
    // not from full volume.
    EXPECT_EQ(audio().GetMusicVolume(), 0.5f) << "the music volume stays for the run";
    EXPECT_EQ(audio().GetMusicSourceVolume(), 0.5f);

    audio().StopMusic(0);
    run->Step();
    EXPECT_FALSE(audio().IsMusicPlaying());
    EXPECT_TRUE(audio().IsMusicClip(boss)) << "stopping keeps the clip";
}

TEST_F(AudioControllerTest, MissingSourcesAndClipsAreReported) {
    EXPECT_EQ(audio().Play(AudioClipRef(), 0, false), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No clip received"));
    // The source is made before the clip is checked, so a failed play leaves one behind for a
    // frame.
    EXPECT_EQ(SoundCount(), 1u) << "the silent source stays until the sweep";
    run->Step();
    EXPECT_EQ(SoundCount(), 0u);

    // Drops the earlier error, so the count below covers just the next three calls.
    log.lines.clear();
    EXPECT_FALSE(audio().SetVolumeSource(nullptr, 1, 0));
    EXPECT_FALSE(audio().SetVolume(boss, 1, 0));
    EXPECT_EQ(audio().PlaySource(theme, nullptr, 0, 1, false), 0.0f);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 3);

    EXPECT_FALSE(audio().Pause(boss, 0));
    EXPECT_FALSE(audio().UnPause("Boss", 0, false));
    EXPECT_FALSE(audio().IsSoundPlaying(boss));
    EXPECT_FALSE(audio().IsSoundPaused("Boss"));
    EXPECT_FALSE(audio().RemoveSource(nullptr));
}

TEST_F(AudioControllerTest, NamedOperationsWorkOnExistingSourcesButCannotStartAClip) {
    audio().Play(theme, 0, true);
    EXPECT_TRUE(audio().Pause("Theme", 0));
    run->Step();
    EXPECT_TRUE(audio().IsSoundPaused("Theme"));
    audio().PlayOrUnPause("Theme", 0, true);
    run->Step();
    EXPECT_TRUE(audio().IsSoundPlaying("Theme"));
    audio().PlayIfNotPlaying("Theme", 0, true);
    // The sound already plays, so the name is enough and no clip has to be found.
    EXPECT_EQ(SoundCount(), 1u);

    // A name can find an existing source but not a clip to start, so the named forms throw as soon
    // as a new sound would be needed.
    EXPECT_THROW(audio().Play("Boss", 0, false), NotImplementedException);
    EXPECT_THROW(audio().PlayOrUnPause("Boss", 0, false), NotImplementedException);
    EXPECT_THROW(audio().PlayIfNotPlaying("Boss", 0, false), NotImplementedException);
    EXPECT_THROW(audio().PlaySource("Boss", Sound(0), 0, 1, false), NotImplementedException);
    EXPECT_EQ(SoundCount(), 1u) << "no source made for a clip that cannot be found";

    audio().PlayMusic(theme, 0);
    run->Step();
    const engine::Ref<engine::AudioSource> music(audio().MusicSource());
    EXPECT_THROW(audio().PlayMusicIfNotPlaying("Boss", 0), NotImplementedException);
    // This form fails before it touches the current music.
    EXPECT_EQ(audio().MusicSource(), music.Get());
    EXPECT_THROW(audio().PlayMusic("Boss", 0), NotImplementedException);
    EXPECT_NE(audio().MusicSource(), music.Get()) << "the music source was replaced before the failure";
    // The replacement is left silent, and the former source is gone after the next frame.
    EXPECT_EQ(audio().GetMusicSourceVolume(), 0.0f);
    run->Step();
    EXPECT_FALSE(music);
}

TEST_F(AudioControllerTest, RemoveSourceAtAndForeignSources) {
    engine::Object& speaker = run->world->CreateObject("Speaker");
    // A source on an object outside the container is still listed and counted with the sounds; it
    // takes index 0 here, and the boss clip index 1.
    engine::AudioSource& foreign = audio().CreateSource(speaker);
    audio().PlaySource(theme, &foreign, 0, 1, true);
    audio().Play(boss, 0, true);
    ASSERT_EQ(SoundCount(), 2u);

    // An index past the end is logged and changes nothing.
    audio().RemoveSourceAt(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "index 5"));
    audio().PauseSource(&foreign, 0);
    // Pausing twice adds two entries for the same source, and the removal below takes away one of
    // them.
    audio().PauseSource(&foreign, 0);
    audio().RemoveSourceAt(0);
    EXPECT_EQ(SoundCount(), 1u);
    EXPECT_EQ(audio().PausedSources().size(), 1u) << "one paused entry per removal";

    // A source destroyed by someone else is forgotten by the next sweep.
    engine::Object& other = run->world->CreateObject("Other");
    audio().PlaySource(theme, &audio().CreateSource(other), 0, 1, true);
    run->Step();
    // Destroyed behind the controller's back, so its list holds a dead reference until the sweep.
    run->world->DestroyImmediate(other);
    run->Step();
    EXPECT_EQ(SoundCount(), 1u);
    // The sweep also clears the entry left over from the removed source.
    EXPECT_TRUE(audio().PausedSources().empty());
}

TEST_F(AudioControllerTest, ClipButtonRestartsItsClipOnEachClick) {
    engine::Object& object = run->world->CreateObject("HitButton");
    engine::UIButton& button = object.AddComponent<engine::UIButton>();
    object.AddComponent<AudioClipButton>()._audioClip = hit;
    run->Step();

    ASSERT_TRUE(button.Click());
    ASSERT_EQ(SoundCount(), 1u);
    const engine::Ref<engine::AudioSource> first(Sound(0));
    // Three frames are about 0.05 s, so the 0.1 s clip is still playing at the second click.
    run->Step(3);
    const float playedFor = first->Time();
    EXPECT_GT(playedFor, 0.0f);

    button.Click();
    run->Step();
    // The click stops the running sound and starts a new one; the stopped source goes in the next
    // frame, which leaves one in the list.
    EXPECT_FALSE(first) << "the playing sound was stopped";
    ASSERT_EQ(SoundCount(), 1u);
    EXPECT_TRUE(audio().IsSoundPlaying(hit));
    EXPECT_LT(Sound(0)->Time(), playedFor) << "the new sound starts from the beginning";
}

TEST_F(AudioControllerTest, NameButtonOnlyStopsItsSound) {
    engine::Object& object = run->world->CreateObject("ThemeButton");
    engine::UIButton& button = object.AddComponent<engine::UIButton>();
    object.AddComponent<AudioNameButton>()._audioClipName = "Theme";
    audio().Play(theme, 0, true);
    run->Step();

    // The button first stops the sound and then tries to play it by name, which throws. The click
    // catches and logs this, and still reports that it was handled.
    EXPECT_TRUE(button.Click()) << "the failure stays inside the click";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not implemented"));
    run->Step();
    // The stop came before the failure, so the sound stays gone.
    EXPECT_EQ(SoundCount(), 0u);
}

}  // namespace
}  // namespace AppCore::test
