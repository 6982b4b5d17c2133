#pragma once
// AudioController: the core service that plays every sound of the application (see
// i_audio_controller.h for the operations).
//
// The music source sits on the controller's own object; sound sources sit on a container object,
// "AudioController_Sounds", which is kept across scene changes like the controller. Every frame
// the music source is muted when music is off, each sound source is muted when sounds are off,
// and a sound source that has ended (position 0, not playing, not listed as paused) is removed,
// so a one-shot's source lives until the first frame after its clip ends.
//
// Choices where the behaviour was open:
//  - The music volume given to SetMusicVolume stays for the rest of the run (it is not put back
//    to 1 every frame), so the next PlayMusic or UnPauseMusic fades to it.
//  - A sound source destroyed by someone else is dropped from the lists by the next sweep.
//  - The scene-load handlers are not subscribed to the scene manager: the sounds and the music
//    carry on across scene changes.
//  - Resuming a source (UnPauseSource, UnPauseMusic) first finishes the fades still running on
//    it, so a pause fade that was still running cannot pause it again right after the resume.

#include <vector>

#include "core/i_audio_controller.h"
#include "core/i_scene_manager.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace AppCore {

class AudioController : public engine::Component,
                        public IAudioController,
                        public ISceneLoadStartedListener,
                        public ISceneLoadEndedListener {
public:
    static void Describe(engine::FieldTable<AudioController>&) {}

    /// The single instance, or nullptr when there is none (or it was destroyed).
    static IAudioController* Instance();

    /// The first controller becomes Instance and is kept across scene changes; it adds the music
    /// source (looping, volume 1) to its object and makes the sound container. A later one
    /// destroys its own object (at the end of the frame) and does nothing else.
    void Awake() override;
    /// Reads the switches: sounds on unless "audio" holds a value other than 1 (default 1), music
    /// on only when "music" holds 1 (default 0).
    void Start() override;
    /// Applies the switches to the sources and sweeps the ended sound sources (see above).
    void Update() override;
    /// Destroys the sound container with the controller.
    void OnDestroy() override;

    engine::AudioSource& CreateSource(engine::Object& gameObject) override;
    bool RemoveSource(engine::AudioSource* audioSource) override;
    void RemoveSourceAt(int index) override;
    engine::AudioSource* FindSource(const std::string& audioClipName) const override;
    engine::AudioSource* FindSource(const AudioClipRef& clip) const override;
    engine::Tween SetVolumeSource(engine::AudioSource* audioSource, float volume, float delayFade) override;
    float PlaySource(const std::string& audioClipName, engine::AudioSource* audioSource, float delayFade,
                     float volume, bool loop) override;
    float PlaySource(const AudioClipRef& audioClip, engine::AudioSource* audioSource, float delayFade,
                     float volume, bool loop) override;
    void PauseSource(engine::AudioSource* audioSource, float delayFade) override;
    void UnPauseSource(engine::AudioSource* audioSource, float delayFade, bool loop) override;
    void StopSource(engine::AudioSource* audioSource, float delayFade) override;

    void PlayMusic(const AudioClipRef& audioClip, float delayFade) override;
    void PlayMusic(const std::string& audioClipName, float delayFade) override;
    void PlayOrUnPauseMusic(const AudioClipRef& audioClip, float delayFade) override;
    void PlayOrUnPauseMusic(const std::string& audioClipName, float delayFade) override;
    void PlayMusicIfNotPlaying(const AudioClipRef& audioClip, float delayFade) override;
    float PlayMusicIfNotPlaying(const std::string& audioClipName, float delayFade) override;
    void PauseMusic(float delayFade) override;
    void UnPauseMusic(float delayFade) override;
    void StopMusic(float delayFade) override;
    AudioClipRef GetMusicClip() const override;
    bool IsMusicClip(const AudioClipRef& audioClip) const override;
    bool IsMusicClip(const std::string& audioClipName) const override;
    bool IsMusicPaused() const override { return _isMusicPaused; }
    bool IsMusicPaused(const AudioClipRef& audioClip) const override;
    bool IsMusicPaused(const std::string& audioClipName) const override;
    bool IsMusicPlaying() const override;
    bool IsMusicPlaying(const AudioClipRef& audioClip) const override;
    bool IsMusicPlaying(const std::string& audioClipName) const override;
    engine::Tween SetMusicVolume(float volume, float delayFade) override;
    float GetMusicVolume() const override { return _musicVolume; }
    float GetMusicSourceVolume() const override;

    float Play(const AudioClipRef& audioClip, float delayFade, bool loop) override;
    float Play(const std::string& audioClipName, float delayFade, bool loop) override;
    void PlayOrUnPause(const AudioClipRef& audioClip, float delayFade, bool loop) override;
    void PlayOrUnPause(const std::string& audioClipName, float delayFade, bool loop) override;
    void PlayIfNotPlaying(const AudioClipRef& audioClip, float delayFade, bool loop) override;
    void PlayIfNotPlaying(const std::string& audioClipName, float delayFade, bool loop) override;
    void Pause(float delayFade) override;
    bool Pause(const AudioClipRef& audioClip, float delayFade) override;
    bool Pause(const std::string& audioClipName, float delayFade) override;
    void UnPause(float delayFade, bool loop) override;
    bool UnPause(const AudioClipRef& clip, float delayFade, bool loop) override;
    bool UnPause(const std::string& audioClipName, float delayFade, bool loop) override;
    void Stop(float delayFade) override;
    bool Stop(const AudioClipRef& clip, float delayFade) override;
    bool Stop(const std::string& audioClipName, float delayFade) override;
    bool IsSoundPlaying(const AudioClipRef& audioClip) const override;
    bool IsSoundPlaying(const std::string& audioClipName) const override;
    bool IsSoundPlaying() const override;
    bool IsSoundPaused(const AudioClipRef& audioClip) const override;
    bool IsSoundPaused(const std::string& audioClipName) const override;
    void SetVolume(float volume, float delayFade) override;
    engine::Tween SetVolume(const AudioClipRef& audioClip, float volume, float delayFade) override;
    engine::Tween SetVolume(const std::string& audioClipName, float volume, float delayFade) override;
    float GetSourceVolume(const AudioClipRef& audioClip) const override;
    float GetSourceVolume(const std::string& audioClipName) const override;

    void MuteAudio(bool needMuteAudio) override;
    bool IsAudioPlayed() const override { return _isAudioPlayed; }
    void MuteMusic(bool needMuteMusic) override;
    bool IsMusicPlayed() const override { return _isMusicPlayed; }

    /// Stops every sound source at once and empties the source lists.
    void OnSceneLoadStartedHandler(SceneName sceneName) override;
    /// Replaces the sound container with a new one (the old one, if still there, is destroyed).
    void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) override;

    /// The sound sources in order of creation, and the paused entries (one per pause call).
    const std::vector<engine::Ref<engine::AudioSource>>& SoundSources() const { return _audioSourcesList; }
    const std::vector<engine::Ref<engine::AudioSource>>& PausedSources() const { return _pausedSourcesList; }
    /// The current music source, or nullptr.
    engine::AudioSource* MusicSource() const { return _musicSource.Get(); }
    /// The object that carries the sound sources, or nullptr.
    engine::Object* SoundContainer() const { return _audioContainerGO.Get(); }

private:
    // The clip called `audioClipName`; there is no lookup by name, so this always throws.
    [[noreturn]] AudioClipRef GetClip(const std::string& audioClipName) const;
    bool IsListedPaused(const engine::AudioSource* audioSource) const;
    // Copy of the sound source list: the operations on every source act on the sources listed
    // when they begin, even if a completion action removes some meanwhile.
    std::vector<engine::Ref<engine::AudioSource>> SnapshotSources() const;
    // The sound container, made again if someone destroyed it.
    engine::Object& SoundContainerObject();
    // Steps of PlayMusic before the new clip starts: fade out and stop the current music source,
    // destroy it delayFade seconds later, and put a new looping source at volume 0 in its place.
    void ReplaceMusicSource(float delayFade);
    // Finishes every running fade on the source, then resumes it.
    void ResumeSource(engine::AudioSource& audioSource);
    bool IsInstance() const;

    std::vector<engine::Ref<engine::AudioSource>> _audioSourcesList;
    std::vector<engine::Ref<engine::AudioSource>> _pausedSourcesList;
    bool _isMusicPaused = false;
    bool _isAudioPlayed = true;
    bool _isMusicPlayed = true;
    engine::Ref<engine::Object> _audioContainerGO;
    engine::Ref<engine::Object> _musicContainerGO;
    engine::Ref<engine::AudioSource> _musicSource;
    float _musicVolume = 1;
};

}  // namespace AppCore
