#pragma once
// AudioManager: the game scene's sound facade.
//
// Gameplay code never handles clips: it names a sound by one of the enumerations below (which
// kind of sound, for which actor), and the AudioManager picks the clip set up for it, at random
// where a kind has several variants, and hands it to the audio controller
// (AppCore::AudioController::Instance()->Play(clip, 0, false)), which plays it on a sound
// source of its own. It also switches the background music between the level theme and the
// boss theme. Muting and volumes belong to the audio controller, so its sound and music switches
// silence everything played here without anything changing in this component.
//
// Who asks for what:
//   UIAudioSource::Next / TapToStart / Restart    the game controller: a level is started / the
//                                                 first tap starts the run / a lost level restarts
//   SetGameMusic(Boss or Level)                   the game controller, each time a level is
//                                                 started (Boss when the level index mod 10 is 9)
//   MainCharacterAudioSource::SingleAttack, DoubleAttack, CutEnemyInAir
//                                                 the player's attacks (SingleAttack also for the
//                                                 blows of the boss duels)
//   MainCharacterAudioSource::DeathFromShuriken   a bullet or thrown weapon kills the player
//   MainCharacterAudioSource::DeathFromBoss       a boss kills the player
//   EnemyAudioSource::Attack                      an enemy's bullet is fired; the throwing bosses
//   EnemyAudioSource::ShurikenDamage              a bullet reaches and kills the player
//   EnemyAudioSource::Death                       an enemy is cut
//   BossAudioSource::*                            the boss duels
//   PlayCheckPointAudioSource                     a checkpoint is reached
//   PlayGirlDeathAudioSource                      a hostage dies
//
// The audio-source arguments are the callers' own sources; they are accepted so a caller can
// say where the sound comes from, but playback always goes through the audio controller.
//
// Random variants are drawn from Game::Extensions::DefaultRandom() (util/random.h), each element
// of the array with equal probability, so a seeded run picks the same variants every time.
//
// Set-up faults: a value outside an enumeration plays nothing. An array that lacks the element a
// sound needs (an empty variant list, fewer than two death clips or three interface clips) also
// plays nothing, with a warning naming the field, instead of reading past the array.

#include <string_view>
#include <vector>

#include "core/i_audio_controller.h"
#include "engine/assets/fields_fwd.h"
#include "engine/audio/audio_source.h"
#include "engine/object/component.h"

enum class GameMusic : int { Other = 0, Boss = 1, Level = 2 };
enum class BossAudioSource : int { Attack = 0, Damage = 1, Death = 2 };
enum class EnemyAudioSource : int { Attack = 0, ShurikenDamage = 1, Death = 2 };
enum class UIAudioSource : int { Next = 0, Restart = 1, TapToStart = 2 };
enum class MainCharacterAudioSource : int {
    DeathFromShuriken = 0,
    DeathFromBoss = 1,
    SingleAttack = 2,
    DoubleAttack = 3,
    CutEnemyInAir = 4
};

namespace Game {

class AudioManager : public engine::Component {
public:
    using Clip = AppCore::AudioClipRef;

    static void Describe(engine::FieldTable<AudioManager>& t);

    /// The most recently created AudioManager, or nullptr once it is destroyed.
    static AudioManager* Instance();

    /// Becomes Instance (a later AudioManager simply replaces an earlier one).
    void Awake() override;

    /// Next: `_audioClipsUI`[0], Restart: [1], TapToStart: [2].
    void PlayUISource(UIAudioSource uiAudioSource);
    /// Attack: `_audioClipBossAttack`; Damage: a random one of `_audioClipsBossDamage`;
    /// Death: `_audioClipBossDeath`.
    void PlayBossAudioSource(BossAudioSource bossAudioSource,
                             engine::AudioSource* bossAudioSourceComponent = nullptr);
    /// Attack (a throw): `_audioClipEnemyThrowSuriken`; ShurikenDamage: `_audioClipSurikenDamage`;
    /// Death: a random one of `_audioClipsEnemyDeath`.
    void PlayEnemyAudioSource(EnemyAudioSource enemyAudioSource,
                              engine::AudioSource* enemyAudioSourceComponent = nullptr);
    /// DeathFromShuriken: `_audioClipsMainCharacterDeath`[0]; DeathFromBoss: [1]; SingleAttack: a
    /// random one of `_audioClipsSingleAttack`; DoubleAttack: `_audioClipsDoubleAttack`;
    /// CutEnemyInAir: `_audioClipsCutEnemyInAir`.
    void PlayMainCharacterAudioSource(MainCharacterAudioSource mainCharacterAudioSource);
    /// `_audioClipCheckPoint`.
    void PlayCheckPointAudioSource(engine::AudioSource* checkPointAudioSource = nullptr);
    /// `_audioClipGirlDeath`.
    void PlayGirlDeathAudioSource(engine::AudioSource* hostageAudioSource = nullptr);

    /// The music last asked for (Other until the first level starts).
    ::GameMusic GameMusic() const { return _gameMusic; }
    /// Nothing when `music` is the current value, so the running theme is neither restarted nor
    /// resumed. Otherwise records it and, for Boss or Level, asks the audio controller to play or
    /// resume that theme at once (PlayOrUnPauseMusic(clip, 0)); Other leaves the music playing.
    void SetGameMusic(::GameMusic music);

    Clip _audioClipLevelMusic;
    Clip _audioClipBossMusic;
    Clip _audioClipBossAttack;
    std::vector<Clip> _audioClipsBossDamage;
    Clip _audioClipBossDeath;
    Clip _audioClipEnemyThrowSuriken;
    Clip _audioClipSurikenDamage;
    std::vector<Clip> _audioClipsEnemyDeath;
    std::vector<Clip> _audioClipsSingleAttack;
    Clip _audioClipsDoubleAttack;
    Clip _audioClipsCutEnemyInAir;
    std::vector<Clip> _audioClipsMainCharacterDeath;  ///< [0] death by shuriken, [1] death by boss
    std::vector<Clip> _audioClipsUI;                  ///< [0] next, [1] restart, [2] tap to start
    Clip _audioClipGirlDeath;
    Clip _audioClipCheckPoint;

private:
    // Hands `clip` to the audio controller; logged when there is no controller.
    static void Play(const Clip& clip);
    // Plays clips[index], or warns that `field` has no such element.
    static void PlayAt(const std::vector<Clip>& clips, int index, std::string_view field);
    // Plays an element of `clips` drawn uniformly at random, or warns that `field` is empty.
    static void PlayRandom(const std::vector<Clip>& clips, std::string_view field);

    ::GameMusic _gameMusic = ::GameMusic::Other;
};

}  // namespace Game
