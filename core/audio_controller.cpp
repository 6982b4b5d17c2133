/*
 * Plays music on one looping source and each sound on a source of its own, in a container object
 * kept across scenes. Sounds are found by clip in `_audioSourcesList`, while `_pausedSourcesList`
 * marks those paused on purpose, so that Update does not take them for finished and destroy them.
 * Fades go through SetVolumeSource, and the pause, stop or removal that should follow a fade hangs
 * on the completion of its tween. Awake claims the single instance; on a duplicate, Start, Update
 * and OnDestroy do nothing. A scene load first empties both lists and then replaces the container.
 */
#include "core/audio_controller.h"

#include <algorithm>

#include "core/not_implemented.h"
#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"

namespace AppCore {

namespace {

using SourceList = std::vector<engine::Ref<engine::AudioSource>>;

// Empty until Awake claims it, so Instance() can return null and callers must check.
engine::Ref<AudioController> gAudioController;

constexpr const char* kNoClip = "No clip received";
constexpr std::string_view kAudioKey = "audio";
constexpr std::string_view kMusicKey = "music";

// The engine's sources stay "playing" while paused; here playing means audibly moving on.
bool IsPlaying(const engine::AudioSource& source) {
    return source.Playing() && !source.Paused();
}

bool HasClipNamed(const engine::AudioSource& source, const std::string& name) {
    // A source without a clip matches no name.
    return source.Clip() && source.Clip()->name == name;
}

// Removes the first entry that is `source`; returns whether there was one.
bool EraseOne(SourceList& list, const engine::AudioSource* source) {
    // A null `source` would match an entry whose source is gone, so callers check the pointer
    // first.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == source; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void StoreSwitch(std::string_view key, bool on) {
    engine::Prefs& prefs = engine::PrefsModule::Store();
    prefs.SetInt(key, on ? 1 : 0);
    // The store reaches the device only on Save(); a switch the player set must survive a restart.
    prefs.Save();
}

}  // namespace

IAudioController* AudioController::Instance() {
    return gAudioController.Get();
}

bool AudioController::IsInstance() const {
    return gAudioController.Get() == this;
}

void AudioController::Awake() {
    // A duplicate leaves before it makes any source. It lives until the end of the frame, which is
    // why the later callbacks ask IsInstance again.
    if (!engine::ClaimSingleInstance(gAudioController, *this, engine::CopyRemoval::EndOfFrame)) return;

    // Music sits on the controller's own object and sounds on a separate one, so a scene change
    // can throw away the sound container without cutting the music.
    _musicContainerGO = object();
    auto& music = object().AddComponent<engine::AudioSource>();
    music.SetLoop(true);
    music.SetVolume(1);
    _musicSource = music;
    _musicVolume = 1;

    engine::Object& container = world().CreateObject("AudioController_Sounds");
    world().KeepAcrossScenes(container);
    _audioContainerGO = container;
}

void AudioController::Start() {
    if (!IsInstance()) return;
    const engine::Prefs& prefs = engine::PrefsModule::Store();
    // With nothing stored, sound starts on and music off. A stored value other than 1 counts as
    // off.
    _isAudioPlayed = prefs.GetInt(kAudioKey, 1) == 1;
    _isMusicPlayed = prefs.GetInt(kMusicKey, 0) == 1;
}

void AudioController::Update() {
    if (!IsInstance()) return;
    // The switches are applied here each frame, so MuteMusic and MuteAudio need only change a
    // flag. A muted source keeps running and is heard again from where it has got to.
    if (engine::AudioSource* music = _musicSource.Get()) music->SetMute(!_isMusicPlayed);

    // The index moves on only when the entry stays, because both removals shift the next source
    // into this place.
    for (size_t i = 0; i < _audioSourcesList.size();) {
        engine::AudioSource* source = _audioSourcesList[i].Get();
        if (!source) {
            // Destroyed by someone else: forget it, with any paused entry it left.
            _audioSourcesList.erase(_audioSourcesList.begin() + static_cast<std::ptrdiff_t>(i));
            std::erase_if(_pausedSourcesList, [](const auto& ref) { return !ref; });
            continue;
        }
        source->SetMute(!_isAudioPlayed);
        // A finished sound is one that is at time 0 and no longer playing. A sound paused before
        // it has advanced looks the same, and only its entry in the paused list saves it.
        if (source->Time() == 0 && !IsPlaying(*source) && !IsListedPaused(source)) {
            RemoveSourceAt(static_cast<int>(i));
            continue;  // the next source took this index
        }
        ++i;
    }
}

void AudioController::OnDestroy() {
    if (!IsInstance()) return;
    // The container is a separate object kept across scenes, so it would outlive the controller if
    // it were not destroyed here.
    if (engine::Object* container = _audioContainerGO.Get()) world().Destroy(*container);
}

// --- sources ------------------------------------------------------------------------------------

engine::AudioSource& AudioController::CreateSource(engine::Object& gameObject) {
    auto& source = gameObject.AddComponent<engine::AudioSource>();
    // Muted at once, so a new sound is not heard until the next Update when sound is off.
    source.SetMute(!_isAudioPlayed);
    // Listing makes the sound findable by clip and lets Update remove it when it ends.
    _audioSourcesList.emplace_back(&source);
    return source;
}

// Destroys the source even when it is not in the list; the result tells only whether it was
// listed.
bool AudioController::RemoveSource(engine::AudioSource* audioSource) {
    if (!audioSource) return false;
    EraseOne(_pausedSourcesList, audioSource);
    const bool listed = EraseOne(_audioSourcesList, audioSource);
    world().Destroy(*audioSource);
    return listed;
}

void AudioController::RemoveSourceAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _audioSourcesList.size()) {
        engine::LogError("AudioController: there is no sound source at index {}", index);
        return;
    }
    // A copy, not a reference: the erase below would leave a reference into the list dangling.
    const engine::Ref<engine::AudioSource> entry = _audioSourcesList[static_cast<size_t>(index)];
    _audioSourcesList.erase(_audioSourcesList.begin() + index);
    if (engine::AudioSource* source = entry.Get()) {
        EraseOne(_pausedSourcesList, source);
        world().Destroy(*source);
    }
}

// New sources go to the end of the list, so when a clip plays several times this finds the oldest.
// Pausing, stopping or changing the volume by clip or name therefore affects that one alone.
engine::AudioSource* AudioController::FindSource(const std::string& audioClipName) const {
    for (const auto& ref : _audioSourcesList) {
        if (engine::AudioSource* source = ref.Get(); source && HasClipNamed(*source, audioClipName))
            return source;
    }
    return nullptr;
}

engine::AudioSource* AudioController::FindSource(const AudioClipRef& clip) const {
    for (const auto& ref : _audioSourcesList) {
        if (engine::AudioSource* source = ref.Get(); source && source->Clip() == clip) return source;
    }
    return nullptr;
}

engine::Tween AudioController::SetVolumeSource(engine::AudioSource* audioSource, float volume,
                                               float delayFade) {
    // A missing source is logged and gives an empty tween.
    if (!audioSource) {
        engine::LogError("{}", kNoClip);
        return {};
    }
    engine::TweenEngine& tweens = world().tweens();
    // Earlier fades end first (their pause, stop or removal happens now), so that a fade of 0
    // seconds really leaves the new volume in place from this moment on.
    tweens.KillTarget(audioSource, true);
    if (delayFade == 0) audioSource->SetVolume(volume);
    // A tween is made even for a fade of 0, so callers can hang their follow-up on OnComplete in
    // the same way for every duration.
    return tweens.ToProperty(*audioSource, &engine::AudioSource::Volume, &engine::AudioSource::SetVolume,
                             std::clamp(volume, 0.0f, 1.0f), delayFade);
}

float AudioController::PlaySource(const std::string& audioClipName, engine::AudioSource* audioSource,
                                  float delayFade, float volume, bool loop) {
    return PlaySource(GetClip(audioClipName), audioSource, delayFade, volume, loop);
}

// Returns the clip's length, or 0 when the clip or the source is missing.
float AudioController::PlaySource(const AudioClipRef& audioClip, engine::AudioSource* audioSource,
                                  float delayFade, float volume, bool loop) {
    if (!audioClip || !audioSource) {
        engine::LogError("{}", kNoClip);
        return 0;
    }
    audioSource->SetLoop(loop);
    audioSource->SetClip(audioClip);
    audioSource->Play();
    // The fade starts from the volume the source already has. ReplaceMusicSource sets that to 0
    // first, which makes new music rise from silence.
    SetVolumeSource(audioSource, volume, delayFade);
    return audioClip->Length();
}

void AudioController::PauseSource(engine::AudioSource* audioSource, float delayFade) {
    // Listed when the fade begins, not when it ends: with a fade of 2 s the sound counts as paused
    // at once but is heard for 2 s more.
    if (audioSource) _pausedSourcesList.emplace_back(audioSource);
    // The callback holds a Ref because the source may be destroyed before the fade ends.
    const engine::Ref<engine::AudioSource> source(audioSource);
    SetVolumeSource(audioSource, 0, delayFade).OnComplete([source] {
        if (engine::AudioSource* s = source.Get()) s->Pause();
    });
}

// The volume goes to 1, whatever it was before the pause, and the loop argument is ignored: the
// source keeps the loop setting it was played with.
void AudioController::UnPauseSource(engine::AudioSource* audioSource, float delayFade, bool /*loop*/) {
    if (audioSource) {
        EraseOne(_pausedSourcesList, audioSource);
        ResumeSource(*audioSource);
    }
    SetVolumeSource(audioSource, 1, delayFade);
}

// Stopping a sound removes its source when the fade ends, so a stopped sound cannot be resumed,
// only played anew. The callback checks the controller as well, since it too may be gone by then.
void AudioController::StopSource(engine::AudioSource* audioSource, float delayFade) {
    const engine::Ref<engine::AudioSource> source(audioSource);
    const engine::Ref<AudioController> self(this);
    SetVolumeSource(audioSource, 0, delayFade).OnComplete([source, self] {
        if (self && source) self->RemoveSource(source.Get());
    });
}

void AudioController::ResumeSource(engine::AudioSource& audioSource) {
    // Completes a pause fade still under way, so its Pause() runs before the UnPause() below. In
    // the other order, the next SetVolumeSource would complete that fade and pause the sound
    // again.
    world().tweens().KillTarget(&audioSource, true);
    audioSource.UnPause();
}

bool AudioController::IsListedPaused(const engine::AudioSource* audioSource) const {
    return std::any_of(_pausedSourcesList.begin(), _pausedSourcesList.end(),
                       [&](const auto& ref) { return ref.Get() == audioSource; });
}

// Loops over all sources walk this copy because SetVolumeSource completes earlier fades: a pending
// stop then erases its entry from the real list in the middle of the loop.
std::vector<engine::Ref<engine::AudioSource>> AudioController::SnapshotSources() const {
    return _audioSourcesList;
}

// Makes the container again when it has been destroyed, so callers get a live object.
engine::Object& AudioController::SoundContainerObject() {
    if (engine::Object* container = _audioContainerGO.Get()) return *container;
    engine::Object& container = world().CreateObject("AudioController_Sounds");
    world().KeepAcrossScenes(container);
    _audioContainerGO = container;
    return container;
}

AudioClipRef AudioController::GetClip(const std::string& audioClipName) const {
    // Throws on each call. Play by name reaches this before CreateSource, so it leaves no unused
    // source behind.
    throw NotImplementedException("AudioController.GetClip(\"" + audioClipName + "\")");
}

// --- music --------------------------------------------------------------------------------------

void AudioController::ReplaceMusicSource(float delayFade) {
    // Cross-fade: the old source falls silent while a new one rises, both for `delayFade` seconds.
    // The old one is held here because `_musicSource` is pointed at the new one below.
    const engine::Ref<engine::AudioSource> old = _musicSource;
    // The flag describes the current source, and the new one does not start paused.
    _isMusicPaused = false;
    StopMusic(delayFade);
    world().tweens().DelayedCall(delayFade, [old] {
        // The world is reached through the source, so this call does not depend on the controller
        // still being there.
        if (engine::AudioSource* source = old.Get()) source->world().Destroy(*source);
    });

    auto& fresh = object().AddComponent<engine::AudioSource>();
    fresh.SetLoop(true);
    fresh.SetVolume(0);
    // Muted from the start when music is off, not only from the next frame.
    fresh.SetMute(!_isMusicPlayed);
    _musicSource = fresh;
}

void AudioController::PlayMusic(const AudioClipRef& audioClip, float delayFade) {
    // The old music is ended before the clip is checked, so a null clip fades it out and then only
    // logs an error.
    ReplaceMusicSource(delayFade);
    // The fade aims at the kept music volume: after SetMusicVolume(0.3, 0), a new track with a
    // fade of 2 s rises from 0 to 0.3.
    PlaySource(audioClip, _musicSource.Get(), delayFade, _musicVolume, true);
}

void AudioController::PlayMusic(const std::string& audioClipName, float delayFade) {
    ReplaceMusicSource(delayFade);
    PlaySource(GetClip(audioClipName), _musicSource.Get(), delayFade, _musicVolume, true);
}

void AudioController::PlayOrUnPauseMusic(const AudioClipRef& audioClip, float delayFade) {
    // Both conditions matter: another clip replaces the paused one, and the same clip, if not
    // paused, starts again from the beginning.
    if (IsMusicClip(audioClip) && _isMusicPaused) {
        UnPauseMusic(delayFade);
    } else {
        PlayMusic(audioClip, delayFade);
    }
}

void AudioController::PlayOrUnPauseMusic(const std::string& audioClipName, float delayFade) {
    if (IsMusicClip(audioClipName) && _isMusicPaused) {
        UnPauseMusic(delayFade);
    } else {
        PlayMusic(audioClipName, delayFade);
    }
}

void AudioController::PlayMusicIfNotPlaying(const AudioClipRef& audioClip, float delayFade) {
    // Paused music does not count as playing, so this restarts it; PlayOrUnPauseMusic is the one
    // that resumes.
    if (!IsMusicPlaying(audioClip)) PlayMusic(audioClip, delayFade);
}

float AudioController::PlayMusicIfNotPlaying(const std::string& audioClipName, float delayFade) {
    if (IsMusicPlaying(audioClipName)) return 0;
    // GetClip is evaluated first, so its exception leaves the current music untouched.
    PlayMusic(GetClip(audioClipName), delayFade);
    return 0;
}

void AudioController::PauseMusic(float delayFade) {
    // Set as the fade begins, so music that is still fading out already counts as paused.
    _isMusicPaused = true;
    const engine::Ref<engine::AudioSource> music = _musicSource;
    SetVolumeSource(music.Get(), 0, delayFade).OnComplete([music] {
        if (engine::AudioSource* s = music.Get()) s->Pause();
    });
}

void AudioController::UnPauseMusic(float delayFade) {
    _isMusicPaused = false;
    // Ends a pause fade first, for the reason given by the order in ResumeSource; the volume then
    // returns to `_musicVolume`, not to 1 as for sounds.
    if (engine::AudioSource* music = _musicSource.Get()) ResumeSource(*music);
    SetVolumeSource(_musicSource.Get(), _musicVolume, delayFade);
}

void AudioController::StopMusic(float delayFade) {
    // The callback must stop this very source: during a cross-fade `_musicSource` already names
    // the new one when the fade ends. The source is only stopped here; ReplaceMusicSource is what
    // destroys it.
    const engine::Ref<engine::AudioSource> music = _musicSource;
    SetVolumeSource(music.Get(), 0, delayFade).OnComplete([music] {
        if (engine::AudioSource* s = music.Get()) s->Stop();
    });
}

AudioClipRef AudioController::GetMusicClip() const {
    const engine::AudioSource* music = _musicSource.Get();
    return music ? music->Clip() : AudioClipRef();
}

bool AudioController::IsMusicClip(const AudioClipRef& audioClip) const {
    const engine::AudioSource* music = _musicSource.Get();
    // Tells which clip is loaded, not whether it is being heard.
    return music && music->Clip() == audioClip;
}

bool AudioController::IsMusicClip(const std::string& audioClipName) const {
    const engine::AudioSource* music = _musicSource.Get();
    return music && HasClipNamed(*music, audioClipName);
}

bool AudioController::IsMusicPaused(const AudioClipRef& audioClip) const {
    return _isMusicPaused && IsMusicClip(audioClip);
}

bool AudioController::IsMusicPaused(const std::string& audioClipName) const {
    return _isMusicPaused && IsMusicClip(audioClipName);
}

bool AudioController::IsMusicPlaying() const {
    const engine::AudioSource* music = _musicSource.Get();
    // Music fading towards a stop still counts as playing until the fade ends.
    return music && IsPlaying(*music);
}

bool AudioController::IsMusicPlaying(const AudioClipRef& audioClip) const {
    return IsMusicPlaying() && IsMusicClip(audioClip);
}

bool AudioController::IsMusicPlaying(const std::string& audioClipName) const {
    return IsMusicPlaying() && IsMusicClip(audioClipName);
}

engine::Tween AudioController::SetMusicVolume(float volume, float delayFade) {
    // Kept apart from the source's own volume, so later tracks and UnPauseMusic return to it.
    _musicVolume = volume;
    return SetVolumeSource(_musicSource.Get(), volume, delayFade);
}

float AudioController::GetMusicSourceVolume() const {
    const engine::AudioSource* music = _musicSource.Get();
    // The volume at this moment, which in the middle of a fade differs from `_musicVolume`.
    return music ? music->Volume() : 0.0f;
}

// --- sounds -------------------------------------------------------------------------------------

float AudioController::Play(const AudioClipRef& audioClip, float delayFade, bool loop) {
    // Each call gets a new source, so the same clip can overlap itself. The target volume is 1.
    return PlaySource(audioClip, &CreateSource(SoundContainerObject()), delayFade, 1, loop);
}

float AudioController::Play(const std::string& audioClipName, float delayFade, bool loop) {
    return Play(GetClip(audioClipName), delayFade, loop);
}

void AudioController::PlayOrUnPause(const AudioClipRef& audioClip, float delayFade, bool loop) {
    // When the clip is already playing and not paused, this adds a second, overlapping sound.
    if (IsSoundPaused(audioClip)) {
        UnPause(audioClip, delayFade, loop);
    } else {
        Play(audioClip, delayFade, loop);
    }
}

void AudioController::PlayOrUnPause(const std::string& audioClipName, float delayFade, bool loop) {
    if (IsSoundPaused(audioClipName)) {
        UnPause(audioClipName, delayFade, loop);
    } else {
        Play(audioClipName, delayFade, loop);
    }
}

void AudioController::PlayIfNotPlaying(const AudioClipRef& audioClip, float delayFade, bool loop) {
    // A paused sound does not count as playing, so a new source is started beside it.
    if (!IsSoundPlaying(audioClip)) Play(audioClip, delayFade, loop);
}

void AudioController::PlayIfNotPlaying(const std::string& audioClipName, float delayFade, bool loop) {
    if (!IsSoundPlaying(audioClipName)) Play(audioClipName, delayFade, loop);
}

void AudioController::Pause(float delayFade) {
    // Music is not in this list, so it plays on.
    for (const auto& ref : SnapshotSources()) {
        if (engine::AudioSource* source = ref.Get()) PauseSource(source, delayFade);
    }
}

bool AudioController::Pause(const AudioClipRef& audioClip, float delayFade) {
    engine::AudioSource* source = FindSource(audioClip);
    if (source) PauseSource(source, delayFade);
    // True means a source was found; the pause itself comes when the fade ends.
    return source != nullptr;
}

bool AudioController::Pause(const std::string& audioClipName, float delayFade) {
    engine::AudioSource* source = FindSource(audioClipName);
    if (source) PauseSource(source, delayFade);
    return source != nullptr;
}

void AudioController::UnPause(float delayFade, bool loop) {
    for (const auto& ref : SnapshotSources()) {
        // Sounds that were not paused are included, so one lowered to 0.3 also goes back to 1.
        if (engine::AudioSource* source = ref.Get()) UnPauseSource(source, delayFade, loop);
    }
}

bool AudioController::UnPause(const AudioClipRef& clip, float delayFade, bool loop) {
    engine::AudioSource* source = FindSource(clip);
    if (source) UnPauseSource(source, delayFade, loop);
    return source != nullptr;
}

bool AudioController::UnPause(const std::string& audioClipName, float delayFade, bool loop) {
    engine::AudioSource* source = FindSource(audioClipName);
    if (source) UnPauseSource(source, delayFade, loop);
    return source != nullptr;
}

void AudioController::Stop(float delayFade) {
    for (const auto& ref : SnapshotSources()) {
        if (engine::AudioSource* source = ref.Get()) StopSource(source, delayFade);
    }
}

bool AudioController::Stop(const AudioClipRef& clip, float delayFade) {
    // If the clip plays twice, the newer sound goes on.
    engine::AudioSource* source = FindSource(clip);
    if (source) StopSource(source, delayFade);
    return source != nullptr;
}

bool AudioController::Stop(const std::string& audioClipName, float delayFade) {
    engine::AudioSource* source = FindSource(audioClipName);
    if (source) StopSource(source, delayFade);
    return source != nullptr;
}

bool AudioController::IsSoundPlaying(const AudioClipRef& audioClip) const {
    const engine::AudioSource* source = FindSource(audioClip);
    // Judges the oldest source of the clip; the version without arguments looks at all sounds.
    return source && IsPlaying(*source);
}

bool AudioController::IsSoundPlaying(const std::string& audioClipName) const {
    const engine::AudioSource* source = FindSource(audioClipName);
    return source && IsPlaying(*source);
}

bool AudioController::IsSoundPlaying() const {
    return std::any_of(_audioSourcesList.begin(), _audioSourcesList.end(), [](const auto& ref) {
        const engine::AudioSource* source = ref.Get();
        return source && IsPlaying(*source);
    });
}

bool AudioController::IsSoundPaused(const AudioClipRef& audioClip) const {
    const engine::AudioSource* source = FindSource(audioClip);
    // Asks the list, not the source. During a pause fade of 1 s the sound therefore counts as
    // paused and as playing at once.
    return source && IsListedPaused(source);
}

bool AudioController::IsSoundPaused(const std::string& audioClipName) const {
    const engine::AudioSource* source = FindSource(audioClipName);
    return source && IsListedPaused(source);
}

void AudioController::SetVolume(float volume, float delayFade) {
    // Reaches only the sounds that exist now. No sound volume is stored, so the next Play aims at
    // 1 again.
    for (const auto& ref : SnapshotSources()) {
        if (engine::AudioSource* source = ref.Get()) SetVolumeSource(source, volume, delayFade);
    }
}

engine::Tween AudioController::SetVolume(const AudioClipRef& audioClip, float volume, float delayFade) {
    // With no such sound, SetVolumeSource logs an error and returns an empty tween.
    return SetVolumeSource(FindSource(audioClip), volume, delayFade);
}

engine::Tween AudioController::SetVolume(const std::string& audioClipName, float volume, float delayFade) {
    return SetVolumeSource(FindSource(audioClipName), volume, delayFade);
}

float AudioController::GetSourceVolume(const AudioClipRef& audioClip) const {
    const engine::AudioSource* source = FindSource(audioClip);
    // 0 can mean either that there is no such sound or that it is silent.
    return source ? source->Volume() : 0.0f;
}

float AudioController::GetSourceVolume(const std::string& audioClipName) const {
    const engine::AudioSource* source = FindSource(audioClipName);
    return source ? source->Volume() : 0.0f;
}

// --- switches and scene changes -----------------------------------------------------------------

void AudioController::MuteAudio(bool needMuteAudio) {
    _isAudioPlayed = !needMuteAudio;
    // Stored as 1 for on, the reverse of the argument: MuteAudio(true) writes 0, which Start reads
    // back as off.
    StoreSwitch(kAudioKey, _isAudioPlayed);
}

void AudioController::MuteMusic(bool needMuteMusic) {
    _isMusicPlayed = !needMuteMusic;
    StoreSwitch(kMusicKey, _isMusicPlayed);
}

void AudioController::OnSceneLoadStartedHandler(SceneName /*sceneName*/) {
    // Removals begun here may complete after the lists are cleared; RemoveSource still destroys a
    // source that is no longer listed. The music is left alone.
    Stop(0);
    _audioSourcesList.clear();
    _pausedSourcesList.clear();
}

void AudioController::OnSceneLoadEndedHandler(LoadSceneResult /*loadSceneResult*/, SceneName /*sceneName*/) {
    // Runs whatever the load's result. Sounds left in the old container go with it, and Update
    // drops the entries of any started during the load.
    if (engine::Object* old = _audioContainerGO.Get()) world().Destroy(*old);
    // Emptied first, or SoundContainerObject could hand back the old container if its destruction
    // has not taken effect yet.
    _audioContainerGO.Reset();
    SoundContainerObject();
}

}  // namespace AppCore
