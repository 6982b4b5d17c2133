#pragma once
// The audio service: one looping music track, changed with a cross-fade, and one sound source per
// sound played, made on demand and removed once the sound has ended; two switches, sounds on and
// music on, kept in the preference store under "audio" and "music".
//
// Fades (delayFade, seconds of scaled time, with the tween engine's default ease) are tweens of a
// source's volume. A sound operation by clip acts on the first source with that clip; by name, on
// the first source whose clip has that name. There is no clip lookup by name, so every by-name
// operation that would have to start a clip throws AppCore::NotImplementedException; the by-name
// operations that find, pause, resume, stop, query or set the volume of existing sources work.
// "Playing" means started and not paused.

#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip.h"
#include "engine/object/object.h"
#include "engine/tween/tween.h"

namespace AppCore {

using AudioClipRef = engine::AssetRef<engine::AudioClip>;

class IAudioController {
public:
    virtual ~IAudioController() = default;

    // --- sources --------------------------------------------------------------------------------

    /// Adds a sound source to `gameObject`, muted when sounds are off, and lists it as a sound
    /// source (so the per-frame sweep removes it once it has ended).
    virtual engine::AudioSource& CreateSource(engine::Object& gameObject) = 0;
    /// Drops `audioSource` from the paused list (one entry) and from the sound sources, and
    /// destroys the component at the end of the frame. Returns whether it was a sound source.
    virtual bool RemoveSource(engine::AudioSource* audioSource) = 0;
    /// RemoveSource of the sound source at `index` (an index out of range is logged).
    virtual void RemoveSourceAt(int index) = 0;
    /// The first sound source whose clip is named `audioClipName`, or nullptr.
    virtual engine::AudioSource* FindSource(const std::string& audioClipName) const = 0;
    /// The first sound source with `clip`, or nullptr.
    virtual engine::AudioSource* FindSource(const AudioClipRef& clip) const = 0;
    /// Moves the source's volume to `volume` (clamped to 0..1) over `delayFade` seconds, after
    /// finishing at once every fade still running on it (their completion actions run: an earlier
    /// pause or stop takes effect now). A delayFade of 0 sets the volume at once. Returns the fade,
    /// or an empty handle with "No clip received" logged when there is no source.
    virtual engine::Tween SetVolumeSource(engine::AudioSource* audioSource, float volume,
                                          float delayFade) = 0;
    /// Throws NotImplementedException (no clip lookup by name).
    virtual float PlaySource(const std::string& audioClipName, engine::AudioSource* audioSource,
                             float delayFade, float volume, bool loop) = 0;
    /// Plays `audioClip` on the source from its start with the loop flag `loop`, then moves its
    /// volume to `volume` as SetVolumeSource. Returns the clip's length in seconds, or 0 with
    /// "No clip received" logged when there is no clip.
    virtual float PlaySource(const AudioClipRef& audioClip, engine::AudioSource* audioSource, float delayFade,
                             float volume, bool loop) = 0;
    /// Lists the source as paused, fades it to 0 and pauses it when the fade completes.
    virtual void PauseSource(engine::AudioSource* audioSource, float delayFade) = 0;
    /// Takes one paused entry of the source off the list, resumes it and fades it to volume 1
    /// (not to its volume before the pause). `loop` has no effect.
    virtual void UnPauseSource(engine::AudioSource* audioSource, float delayFade, bool loop) = 0;
    /// Fades the source to 0 and then removes it (RemoveSource).
    virtual void StopSource(engine::AudioSource* audioSource, float delayFade) = 0;

    // --- music ----------------------------------------------------------------------------------

    /// Cross-fades to `audioClip`: the current music source fades out and is stopped, and
    /// destroyed delayFade seconds later; a new looping source starts at volume 0 and fades in to
    /// the music volume. Clears the music pause.
    virtual void PlayMusic(const AudioClipRef& audioClip, float delayFade) = 0;
    /// Fades out and replaces the music source as PlayMusic does, then throws
    /// NotImplementedException.
    virtual void PlayMusic(const std::string& audioClipName, float delayFade) = 0;
    /// Resumes the music when it is `audioClip` and paused; otherwise PlayMusic (so a track that is
    /// playing restarts on a new source).
    virtual void PlayOrUnPauseMusic(const AudioClipRef& audioClip, float delayFade) = 0;
    /// The same test by name; the play branch is PlayMusic by name (which throws).
    virtual void PlayOrUnPauseMusic(const std::string& audioClipName, float delayFade) = 0;
    /// PlayMusic unless `audioClip` is the music and playing.
    virtual void PlayMusicIfNotPlaying(const AudioClipRef& audioClip, float delayFade) = 0;
    /// 0 when `audioClipName` is the music and playing; otherwise throws NotImplementedException.
    virtual float PlayMusicIfNotPlaying(const std::string& audioClipName, float delayFade) = 0;
    /// Marks the music paused, fades it to 0 and pauses it when the fade completes.
    virtual void PauseMusic(float delayFade) = 0;
    /// Clears the music pause, resumes the music and fades it to the music volume.
    virtual void UnPauseMusic(float delayFade) = 0;
    /// Fades the music to 0 and stops it when the fade completes.
    virtual void StopMusic(float delayFade) = 0;
    /// The music source's clip (empty when none).
    virtual AudioClipRef GetMusicClip() const = 0;
    /// `audioClip` is the music source's clip (two empty clips are equal).
    virtual bool IsMusicClip(const AudioClipRef& audioClip) const = 0;
    /// The music source has a clip and it is named `audioClipName`.
    virtual bool IsMusicClip(const std::string& audioClipName) const = 0;
    /// Paused through PauseMusic (and not resumed or replaced since).
    virtual bool IsMusicPaused() const = 0;
    virtual bool IsMusicPaused(const AudioClipRef& audioClip) const = 0;
    virtual bool IsMusicPaused(const std::string& audioClipName) const = 0;
    /// The music source is playing.
    virtual bool IsMusicPlaying() const = 0;
    virtual bool IsMusicPlaying(const AudioClipRef& audioClip) const = 0;
    virtual bool IsMusicPlaying(const std::string& audioClipName) const = 0;
    /// Sets the music volume (0..1) and fades the music source to it.
    virtual engine::Tween SetMusicVolume(float volume, float delayFade) = 0;
    /// The volume music plays at (1 unless SetMusicVolume changed it).
    virtual float GetMusicVolume() const = 0;
    /// The music source's volume at this moment.
    virtual float GetMusicSourceVolume() const = 0;

    // --- sounds ---------------------------------------------------------------------------------

    /// Plays `audioClip` on a new sound source (volume 1; a new source starts at 1, so nothing
    /// fades in). Returns the clip's length in seconds; a missing clip logs "No clip received",
    /// returns 0 and leaves a silent source that the next frame's sweep removes.
    virtual float Play(const AudioClipRef& audioClip, float delayFade, bool loop) = 0;
    /// Throws NotImplementedException before making a source.
    virtual float Play(const std::string& audioClipName, float delayFade, bool loop) = 0;
    /// UnPause when the clip's first source is paused, else Play.
    virtual void PlayOrUnPause(const AudioClipRef& audioClip, float delayFade, bool loop) = 0;
    /// UnPause when the named sound is paused, else throws NotImplementedException.
    virtual void PlayOrUnPause(const std::string& audioClipName, float delayFade, bool loop) = 0;
    /// Play unless the clip's first source is playing.
    virtual void PlayIfNotPlaying(const AudioClipRef& audioClip, float delayFade, bool loop) = 0;
    /// Nothing when the named sound is playing, else throws NotImplementedException.
    virtual void PlayIfNotPlaying(const std::string& audioClipName, float delayFade, bool loop) = 0;
    /// PauseSource on every sound source.
    virtual void Pause(float delayFade) = 0;
    /// PauseSource on the clip's first source; false when there is none.
    virtual bool Pause(const AudioClipRef& audioClip, float delayFade) = 0;
    virtual bool Pause(const std::string& audioClipName, float delayFade) = 0;
    /// UnPauseSource on every sound source, paused or not (so each ends at volume 1).
    virtual void UnPause(float delayFade, bool loop) = 0;
    /// UnPauseSource on the clip's first source; false when there is none.
    virtual bool UnPause(const AudioClipRef& clip, float delayFade, bool loop) = 0;
    virtual bool UnPause(const std::string& audioClipName, float delayFade, bool loop) = 0;
    /// StopSource on every sound source.
    virtual void Stop(float delayFade) = 0;
    /// StopSource on the clip's first source; false when there is none.
    virtual bool Stop(const AudioClipRef& clip, float delayFade) = 0;
    virtual bool Stop(const std::string& audioClipName, float delayFade) = 0;
    /// The clip's first source exists and is playing (later sources with the clip are not asked).
    virtual bool IsSoundPlaying(const AudioClipRef& audioClip) const = 0;
    virtual bool IsSoundPlaying(const std::string& audioClipName) const = 0;
    /// Any sound source is playing.
    virtual bool IsSoundPlaying() const = 0;
    /// The clip's first source exists and is listed as paused.
    virtual bool IsSoundPaused(const AudioClipRef& audioClip) const = 0;
    virtual bool IsSoundPaused(const std::string& audioClipName) const = 0;
    /// SetVolumeSource on every sound source.
    virtual void SetVolume(float volume, float delayFade) = 0;
    /// SetVolumeSource on the clip's first source (which logs "No clip received" when none).
    virtual engine::Tween SetVolume(const AudioClipRef& audioClip, float volume, float delayFade) = 0;
    virtual engine::Tween SetVolume(const std::string& audioClipName, float volume, float delayFade) = 0;
    /// The volume of the clip's first source, 0 when there is none.
    virtual float GetSourceVolume(const AudioClipRef& audioClip) const = 0;
    virtual float GetSourceVolume(const std::string& audioClipName) const = 0;

    // --- switches -------------------------------------------------------------------------------

    /// Sounds off (true) or on; stored under "audio" (0 or 1) and saved. Sources follow within a
    /// frame.
    virtual void MuteAudio(bool needMuteAudio) = 0;
    virtual bool IsAudioPlayed() const = 0;
    /// Music off (true) or on; stored under "music" (0 or 1) and saved.
    virtual void MuteMusic(bool needMuteMusic) = 0;
    virtual bool IsMusicPlayed() const = 0;
};

}  // namespace AppCore
