/*
 * Turns requests for a kind of sound into a clip and passes that clip to the audio controller. The
 * public methods pick a field or a list; a random pick goes through PlayRandom to PlayAt, a fixed
 * one straight to PlayAt or Play, and every one-shot sound leaves through Play. Music takes a
 * separate path, in which SetGameMusic compares the request with the last one before it reaches
 * the controller. The controller is looked up again for each sound, while the current manager sits
 * in one file-level reference that Awake sets.
 */
#include "gameplay/audio/audio_manager.h"

#include "core/audio_controller.h"
#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "util/random.h"

namespace Game {

namespace {

// Reads as null before the first Awake and again once the manager is destroyed, so callers of
// Instance have to check the result each time.
engine::Ref<AudioManager> gAudioManager;

// Returns null after the warning, and callers then skip the sound; `what` serves only to name it
// in the log.
AppCore::IAudioController* Controller(std::string_view what) {
    AppCore::IAudioController* controller = AppCore::AudioController::Instance();
    if (!controller) engine::LogWarning("AudioManager: no audio controller to play {}", what);
    return controller;
}

}  // namespace

void AudioManager::Describe(engine::FieldTable<AudioManager>& t) {
    t.Field("_audioClipLevelMusic", &AudioManager::_audioClipLevelMusic);
    t.Field("_audioClipBossMusic", &AudioManager::_audioClipBossMusic);
    t.Field("_audioClipBossAttack", &AudioManager::_audioClipBossAttack);
    t.Field("_audioClipsBossDamage", &AudioManager::_audioClipsBossDamage);
    t.Field("_audioClipBossDeath", &AudioManager::_audioClipBossDeath);
    t.Field("_audioClipEnemyThrowSuriken", &AudioManager::_audioClipEnemyThrowSuriken);
    t.Field("_audioClipSurikenDamage", &AudioManager::_audioClipSurikenDamage);
    t.Field("_audioClipsEnemyDeath", &AudioManager::_audioClipsEnemyDeath);
    t.Field("_audioClipsSingleAttack", &AudioManager::_audioClipsSingleAttack);
    // Despite the plural names, this field and _audioClipsCutEnemyInAir hold one clip each, which
    // is why they are played with Play and not PlayRandom.
    t.Field("_audioClipsDoubleAttack", &AudioManager::_audioClipsDoubleAttack);
    t.Field("_audioClipsCutEnemyInAir", &AudioManager::_audioClipsCutEnemyInAir);
    t.Field("_audioClipsMainCharacterDeath", &AudioManager::_audioClipsMainCharacterDeath);
    t.Field("_audioClipsUI", &AudioManager::_audioClipsUI);
    t.Field("_audioClipGirlDeath", &AudioManager::_audioClipGirlDeath);
    t.Field("_audioClipCheckPoint", &AudioManager::_audioClipCheckPoint);
}

AudioManager* AudioManager::Instance() {
    return gAudioManager.Get();
}

void AudioManager::Awake() {
    gAudioManager = this;
}

void AudioManager::Play(const Clip& clip) {
    // The fallback text only keeps the log argument from dereferencing an empty clip; the empty
    // clip itself is still handed to the controller.
    if (AppCore::IAudioController* controller = Controller(clip ? clip->name : "an empty clip")) {
        controller->Play(clip, 0, false);
    }
}

void AudioManager::PlayAt(const std::vector<Clip>& clips, int index, std::string_view field) {
    // The sign is tested before the cast to size_t, where -1 would wrap to a huge index. With two
    // clips, 0 and 1 play and 2 ends in the warning.
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        engine::LogWarning("AudioManager: {} has no clip {}", field, index);
        return;
    }
    Play(clips[static_cast<size_t>(index)]);
}

void AudioManager::PlayRandom(const std::vector<Clip>& clips, std::string_view field) {
    if (clips.empty()) {
        engine::LogWarning("AudioManager: {} has no clips", field);
        return;
    }
    // The empty list has to be turned away first, since it leaves no index to draw. With three
    // clips the draw gives 0, 1 or 2.
    PlayAt(clips, Game::Extensions::DefaultRandom().Index(static_cast<int>(clips.size())), field);
}

void AudioManager::PlayUISource(UIAudioSource uiAudioSource) {
    switch (uiAudioSource) {
        case UIAudioSource::Next:
        case UIAudioSource::Restart:
        case UIAudioSource::TapToStart:
            // The enumerator's number is the position in the list, so renumbering UIAudioSource or
            // reordering the clips changes which sound is heard. Listing the cases keeps a value
            // outside the enumeration from reaching PlayAt.
            PlayAt(_audioClipsUI, static_cast<int>(uiAudioSource), "_audioClipsUI");
            break;
    }
}

void AudioManager::PlayBossAudioSource(BossAudioSource bossAudioSource, engine::AudioSource*) {
    switch (bossAudioSource) {
        case BossAudioSource::Attack:
            Play(_audioClipBossAttack);
            break;
        case BossAudioSource::Damage:
            PlayRandom(_audioClipsBossDamage, "_audioClipsBossDamage");
            break;
        case BossAudioSource::Death:
            Play(_audioClipBossDeath);
            break;
    }
}

void AudioManager::PlayEnemyAudioSource(EnemyAudioSource enemyAudioSource, engine::AudioSource*) {
    switch (enemyAudioSource) {
        case EnemyAudioSource::Attack:
            Play(_audioClipEnemyThrowSuriken);
            break;
        case EnemyAudioSource::ShurikenDamage:
            Play(_audioClipSurikenDamage);
            break;
        case EnemyAudioSource::Death:
            PlayRandom(_audioClipsEnemyDeath, "_audioClipsEnemyDeath");
            break;
    }
}

void AudioManager::PlayMainCharacterAudioSource(MainCharacterAudioSource mainCharacterAudioSource) {
    switch (mainCharacterAudioSource) {
        case MainCharacterAudioSource::DeathFromShuriken:
            PlayAt(_audioClipsMainCharacterDeath, 0, "_audioClipsMainCharacterDeath");
            break;
        case MainCharacterAudioSource::DeathFromBoss:
            PlayAt(_audioClipsMainCharacterDeath, 1, "_audioClipsMainCharacterDeath");
            break;
        case MainCharacterAudioSource::SingleAttack:
            PlayRandom(_audioClipsSingleAttack, "_audioClipsSingleAttack");
            break;
        case MainCharacterAudioSource::DoubleAttack:
            Play(_audioClipsDoubleAttack);
            break;
        case MainCharacterAudioSource::CutEnemyInAir:
            Play(_audioClipsCutEnemyInAir);
            break;
    }
}

void AudioManager::PlayCheckPointAudioSource(engine::AudioSource*) {
    Play(_audioClipCheckPoint);
}

void AudioManager::PlayGirlDeathAudioSource(engine::AudioSource*) {
    Play(_audioClipGirlDeath);
}

// The leading :: is needed because inside the class GameMusic is the name of the getter.
void AudioManager::SetGameMusic(::GameMusic music) {
    if (music == _gameMusic) return;
    _gameMusic = music;
    // Other maps to no theme but has already been recorded, so going Level, Other, Level passes
    // the equality test each time and asks the controller for the level theme again.
    const Clip* theme = music == ::GameMusic::Boss    ? &_audioClipBossMusic
                        : music == ::GameMusic::Level ? &_audioClipLevelMusic
                                                      : nullptr;
    if (!theme) return;
    if (AppCore::IAudioController* controller = Controller("the music"))
        controller->PlayOrUnPauseMusic(*theme, 0);
}

}  // namespace Game
