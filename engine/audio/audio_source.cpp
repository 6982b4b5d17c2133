/*
 * Holds the playback state that game code sets and reads, while the Audio module does the playing.
 * Calls only change fields, raise flags or queue one-shots; the module picks these up at its next
 * exchange and writes progress back. Enabling registers the source with the module, and disabling
 * stops and unregisters it. Without a module the source still accepts Play, but its position does
 * not move.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/object/world.h"

namespace engine {

void AudioSource::Describe(FieldTable<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_)
        .Field("volume", &AudioSource::volume_)
        .Field("pitch", &AudioSource::pitch_)
        .Field("loop", &AudioSource::loop_)
        .Field("mute", &AudioSource::mute_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Action("Play", &AudioSource::Play)
        .Action("Pause", &AudioSource::Pause)
        .Action("UnPause", &AudioSource::UnPause)
        .Action("Stop", &AudioSource::Stop);
}

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
    clip_ = std::move(clip);
    Rewind();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::SetTime(float seconds) {
    // The upper limit is the clip's length, so the clip must be set before the time.
    time_ = clip_ ? std::clamp(seconds, 0.0f, clip_->Length()) : 0.0f;
    transportChanged_ = true;
}

void AudioSource::Play() {
    if (!clip_) {
        LogWarning("AudioSource on '{}': Play with no clip", ObjectName());
        return;
    }
    // CanPlay also returns true without a module, so the play state is set and a module added
    // later can take it over.
    if (!CanPlay("Play")) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    transportChanged_ = true;
}

void AudioSource::Pause() {
    // Pausing a stopped source does nothing, so a later Play is not affected. No transport flag is
    // needed, as the pause state is copied at every exchange.
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    Rewind();
    // One-shots still in the queue are dropped here; those already handed to the mixer are cut
    // through the flag at the next exchange.
    pendingOneShots_.clear();
    cutOneShots_ = true;
}

void AudioSource::PlayOneShot(AssetRef<AudioClip> clip, float volume) {
    if (!clip) {
        LogWarning("AudioSource on '{}': PlayOneShot with no clip", ObjectName());
        return;
    }
    // Without a module nothing would ever take the queued one-shots.
    if (!CanPlay("PlayOneShot") || !audio_) return;
    // The queue shares ownership of the clip, so the caller may drop its handle before the
    // exchange.
    pendingOneShots_.push_back({clip.Shared(), std::clamp(volume, 0.0f, 1.0f)});
}

void AudioSource::Awake() {
    // Fields loaded from assets bypass the setters.
    SetVolume(volume_);
    SetPitch(pitch_);
}

void AudioSource::OnEnable() {
    if (!audio_) {
        // If no module is found, audio_ stays null and the module's first AfterUpdate registers
        // the source.
        if (Audio* audio = world().GetModule<Audio>()) audio->Add(*this);
    }
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    // Stop comes first so that no queued one-shot or play state survives into the next enable;
    // Remove then drops the voice and its running one-shots.
    Stop();
    if (audio_) audio_->Remove(*this);
}

// Also clears the pause, so the next Play does not start held.
void AudioSource::Rewind() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    transportChanged_ = true;
}

bool AudioSource::CanPlay(const char* what) {
    if (!IsActiveAndEnabled()) {
        LogWarning("AudioSource on '{}': {} on a disabled source is ignored", ObjectName(), what);
        return false;
    }
    if (!audio_ && !warnedWithoutModule_) {
        LogWarning("AudioSource on '{}': the world has no Audio module, so it stays silent", ObjectName());
        warnedWithoutModule_ = true;
    }
    return true;
}

void RegisterAudioComponents() {
    RegisterComponent<AudioSource>("AudioSource");
    RegisterAssetLoader<AudioClip>(
        "wav", [](const std::string& path, const std::string& bytes, std::string& error) {
            // Names the clip after the last path part: "Sounds/Hit" gives "Hit". Without a slash,
            // npos + 1 wraps to 0 and the whole path is kept.
            return DecodeWav(bytes, path.substr(path.find_last_of('/') + 1), error);
        });
}

}  // namespace engine
