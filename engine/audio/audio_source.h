#pragma once
// AudioSource: a component that plays clips through the Audio module (audio.h).
//
//   auto& music = object.AddComponent<engine::AudioSource>();
//   music.SetClip(engine::Resources::LoadAsset<engine::AudioClip>("Sounds/Theme"));
//   music.SetLoop(true);
//   music.Play();
//   hitSource.PlayOneShot(hitClip, 0.8f);
//
// Transport: Play starts the clip from its beginning; Pause holds the position and UnPause
// goes on from it; Stop ends playback and rewinds. A non-looping source stops by itself at
// the clip's end (Playing() turns false and Time() reads 0); a looping one wraps to the start.
// Playing() stays true while paused; Paused() tells whether it is held.
//
// The Audio module moves the play position once per frame, after LateUpdate (see audio.h for
// which clock drives it), and hands the calls made during the frame to the mixer at that
// point, so the getters read the state as of the last frame plus the calls made since. A
// source started (or paused, or moved) during a frame takes that frame's end as its start:
// its position moves from the next frame on, as it would with a device, which only hears of
// the call then.
//
// A source plays only while enabled on an active object: disabling it stops it, enabling it
// again plays from the start when playOnAwake is set.

#include <memory>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/resources.h"
#include "engine/audio/clip.h"
#include "engine/object/component.h"

namespace engine {

class Audio;
namespace audio_detail {
struct Voice;
}

class AudioSource : public Component {
public:
    /// Set-up fields: clip (resource path), volume, pitch, loop, mute, playOnAwake.
    static void Describe(FieldTable<AudioSource>& t);

    const AssetRef<AudioClip>& Clip() const { return clip_; }
    /// Changes the clip; the source stops and rewinds.
    void SetClip(AssetRef<AudioClip> clip);

    /// Loudness factor in [0, 1]; values outside are clamped.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback speed factor (1 = as recorded; it also shifts the pitch), clamped to [0, 3].
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// A muted source is silent but its position still moves on.
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    /// Plays from the start each time the source becomes enabled on an active object.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    bool Playing() const { return playing_; }
    bool Paused() const { return paused_; }
    /// Play position in seconds of the clip (0 with no clip).
    float Time() const { return time_; }
    /// Moves the play position, clamped to [0, clip length); it does not start playback.
    void SetTime(float seconds);

    /// Plays the clip from its start (logged as a warning when there is no clip).
    void Play();
    /// Holds playback at the current position.
    void Pause();
    /// Goes on from the held position.
    void UnPause();
    /// Ends playback, rewinds, and cuts the one-shots this source started.
    void Stop();
    /// Plays `clip` once over whatever the source is doing, at `volume` (0..1) times the
    /// source's volume; it follows the source's mute, pitch and pause but not its clip or time.
    void PlayOneShot(AssetRef<AudioClip> clip, float volume = 1);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;

    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        float volume;
    };

    /// Stops and rewinds without touching the one-shots.
    void Rewind();
    /// False (with a warning) when the source is disabled; warns once when there is no Audio module.
    bool CanPlay(const char* what);

    AssetRef<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    // Set by the calls that change the clip, play state or position (Play, Stop, SetTime,
    // SetClip): at the next exchange with the mixer the source's transport wins over the voice's.
    bool transportChanged_ = false;
    bool cutOneShots_ = false;
    std::vector<OneShot> pendingOneShots_;  // started since the last exchange
    bool warnedWithoutModule_ = false;

    Audio* audio_ = nullptr;
    std::shared_ptr<audio_detail::Voice> voice_;  // the mixer's copy, while registered
};

/// Registers the audio component types and the WAV loader (extension "wav") for AudioClip.
void RegisterAudioComponents();

}  // namespace engine
