/*
 * Drives an AudioManager inside a real world and checks what reaches the audio controller: which
 * clip a value plays, how variants are drawn and how music changes with the kind of level. Clips
 * are silent and made in memory, and carry names, so a test can tell what was played by reading
 * the name on a sound source. The fixture sets up modules, controller and manager in that order
 * and steps once. Sounds are read straight after the call that made them, before a step lets the
 * controller sweep ended sources. The last test swaps the made clips for those of the loaded
 * template.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio_controller.h"
#include "core/prefs_pools_audio_components.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "gameplay/audio/audio_components.h"
#include "gameplay/audio/audio_manager.h"
#include "tests/support/frames.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "util/random.h"

namespace Game::test {
namespace {

using test_support::kFrame;
using Clip = AudioManager::Clip;

// A silent clip called `name`, `seconds` long.
Clip MakeClip(const std::string& name, float seconds = 0.05f) {
    // At 1000 samples a second, one sample is one millisecond: the default 0.05 seconds gives 50
    // samples, and 4 seconds give 4000.
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<size_t>(seconds * 1000), 0.0f);
    return Clip("", std::move(clip));
}

// Numbers the names from 0, so a stem of "BossDamage" and a count of 3 give BossDamage0 to
// BossDamage2. The random test rebuilds these names to count the draws.
std::vector<Clip> MakeClips(const std::string& stem, int count) {
    std::vector<Clip> clips;
    for (int i = 0; i < count; ++i) clips.push_back(MakeClip(stem + std::to_string(i)));
    return clips;
}

// Every field filled with clips named after what they are for.
void FillClips(AudioManager& m) {
    // The two themes last 4 seconds so that they are still running after the frames a test steps
    // through. The effects keep the short default.
    m._audioClipLevelMusic = MakeClip("LevelMusic", 4);
    m._audioClipBossMusic = MakeClip("BossMusic", 4);
    m._audioClipBossAttack = MakeClip("BossAttack");
    m._audioClipsBossDamage = MakeClips("BossDamage", 3);
    m._audioClipBossDeath = MakeClip("BossDeath");
    m._audioClipEnemyThrowSuriken = MakeClip("EnemyThrow");
    m._audioClipSurikenDamage = MakeClip("SurikenDamage");
    m._audioClipsEnemyDeath = MakeClips("EnemyDeath", 2);
    m._audioClipsSingleAttack = MakeClips("SingleAttack", 4);
    // This field and the next hold a single clip each, in spite of the plural in their names, so
    // there is no variant to draw.
    m._audioClipsDoubleAttack = MakeClip("DoubleAttack");
    m._audioClipsCutEnemyInAir = MakeClip("CutEnemyInAir");
    // The position is the meaning here: the first is the death from a shuriken, the second the
    // death from the boss.
    m._audioClipsMainCharacterDeath = {MakeClip("DeathFromShuriken"), MakeClip("DeathFromBoss")};
    // Also picked by position, in the order Next, Restart, TapToStart. Reordering the list would
    // play the wrong sound.
    m._audioClipsUI = {MakeClip("UINext"), MakeClip("UIRestart"), MakeClip("UITapToStart")};
    m._audioClipGirlDeath = MakeClip("GirlDeath");
    m._audioClipCheckPoint = MakeClip("CheckPoint");
}

// A world with the audio module, a preference store in a fresh folder, the audio controller
// (started) and an AudioManager with every clip set.
class AudioManagerTest : public testing::Test {
protected:
    // The component types are registered and the modules added before the objects that use them.
    // The clips are set before the first step, so the manager already has them when its first
    // frame runs.
    AudioManagerTest() {
        AppCore::RegisterPrefsPoolsAudioComponents();
        RegisterAudioManagerComponents();
        world->AddModule<engine::Audio>();
        world->AddModule<engine::PrefsModule>(dir_.Path());
        controller = &world->CreateObject("AudioController").AddComponent<AppCore::AudioController>();
        manager = &world->CreateObject("AudioManager").AddComponent<AudioManager>();
        FillClips(*manager);
        Step();
    }
    void Step(int frames = 1) { test_support::StepFrames(*world, frames); }
    size_t SoundCount() const { return controller->SoundSources().size(); }
    // The clip name of the sound source the controller made last.
    std::string LastSound() const {
        // Needs at least one sound source in the list, as back() on an empty one is undefined. A
        // source that is gone, or has no clip, gives an empty name.
        const engine::AudioSource* s = controller->SoundSources().back().Get();
        return s && s->Clip() ? s->Clip()->name : "";
    }
    // Names of the clips of the sound sources made by `play`, in order.
    std::vector<std::string> SoundsOf(const std::function<void()>& play) {
        const size_t before = SoundCount();
        play();
        std::vector<std::string> names;
        for (size_t i = before; i < SoundCount(); ++i) {
            const engine::AudioSource* s = controller->SoundSources()[i].Get();
            // A source without a clip still adds an entry, so an unexpected sound can't go
            // unnoticed.
            names.push_back(s && s->Clip() ? s->Clip()->name : "");
        }
        return names;
    }
    std::string MusicName() const {
        const Clip music = controller->GetMusicClip();
        return music ? music->name : "";
    }

    // Declared first and so destroyed last: it catches what is logged from the constructor through
    // to the end of the world.
    test_support::LogCapture log;
    // Before the world, so that its preference store is gone before the folder is removed.
    test_support::ScratchDir dir_;
    // Held by pointer so that a test can destroy the world early and look at what remains.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    // Both pointers refer to components the world owns. They dangle once their object or the world
    // is destroyed.
    AppCore::AudioController* controller = nullptr;
    AudioManager* manager = nullptr;
};

// A case lists the exact names expected, so a sound played twice fails just like a wrong one.
// Values outside an enum, such as 3 or -1, are expected to play nothing.
TEST_F(AudioManagerTest, EachValuePlaysItsClipOnceThroughTheController) {
    struct Case {
        std::string what;
        std::function<void(AudioManager&)> play;
        std::vector<std::string> sounds;  // clip names the controller is asked to play
    };
    using M = MainCharacterAudioSource;
    // The variant lists of the random kinds hold one clip here; the draw is tested separately.
    manager->_audioClipsBossDamage = {MakeClip("BossDamage")};
    manager->_audioClipsEnemyDeath = {MakeClip("EnemyDeath")};
    manager->_audioClipsSingleAttack = {MakeClip("SingleAttack")};
    // Passed to the calls that accept a source. The sound must still come from one of the
    // controller's sources, with this one left idle.
    engine::AudioSource& callerSource = world->CreateObject("Caller").AddComponent<engine::AudioSource>();
    const std::vector<Case> cases{
        {"UI Next", [](AudioManager& m) { m.PlayUISource(UIAudioSource::Next); }, {"UINext"}},
        {"UI Restart", [](AudioManager& m) { m.PlayUISource(UIAudioSource::Restart); }, {"UIRestart"}},
        {"UI TapToStart",
         [](AudioManager& m) { m.PlayUISource(UIAudioSource::TapToStart); },
         {"UITapToStart"}},
        {"UI 3", [](AudioManager& m) { m.PlayUISource(static_cast<UIAudioSource>(3)); }, {}},
        {"boss Attack",
         [&](AudioManager& m) { m.PlayBossAudioSource(BossAudioSource::Attack, &callerSource); },
         {"BossAttack"}},
        {"boss Damage",
         [](AudioManager& m) { m.PlayBossAudioSource(BossAudioSource::Damage); },
         {"BossDamage"}},
        {"boss Death", [](AudioManager& m) { m.PlayBossAudioSource(BossAudioSource::Death); }, {"BossDeath"}},
        {"boss 3", [](AudioManager& m) { m.PlayBossAudioSource(static_cast<BossAudioSource>(3)); }, {}},
        {"enemy Attack",
         [&](AudioManager& m) { m.PlayEnemyAudioSource(EnemyAudioSource::Attack, &callerSource); },
         {"EnemyThrow"}},
        {"enemy ShurikenDamage",
         [](AudioManager& m) { m.PlayEnemyAudioSource(EnemyAudioSource::ShurikenDamage); },
         {"SurikenDamage"}},
        {"enemy Death",
         [](AudioManager& m) { m.PlayEnemyAudioSource(EnemyAudioSource::Death); },
         {"EnemyDeath"}},
        {"enemy -1", [](AudioManager& m) { m.PlayEnemyAudioSource(static_cast<EnemyAudioSource>(-1)); }, {}},
        {"DeathFromShuriken",
         [](AudioManager& m) { m.PlayMainCharacterAudioSource(M::DeathFromShuriken); },
         {"DeathFromShuriken"}},
        {"DeathFromBoss",
         [](AudioManager& m) { m.PlayMainCharacterAudioSource(M::DeathFromBoss); },
         {"DeathFromBoss"}},
        {"SingleAttack",
         [](AudioManager& m) { m.PlayMainCharacterAudioSource(M::SingleAttack); },
         {"SingleAttack"}},
        {"DoubleAttack",
         [](AudioManager& m) { m.PlayMainCharacterAudioSource(M::DoubleAttack); },
         {"DoubleAttack"}},
        {"CutEnemyInAir",
         [](AudioManager& m) { m.PlayMainCharacterAudioSource(M::CutEnemyInAir); },
         {"CutEnemyInAir"}},
        {"main 5", [](AudioManager& m) { m.PlayMainCharacterAudioSource(static_cast<M>(5)); }, {}},
        {"checkpoint", [&](AudioManager& m) { m.PlayCheckPointAudioSource(&callerSource); }, {"CheckPoint"}},
        {"hostage", [&](AudioManager& m) { m.PlayGirlDeathAudioSource(&callerSource); }, {"GirlDeath"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SoundsOf([&] { c.play(*manager); }), c.sounds);
        EXPECT_FALSE(callerSource.Playing()) << "the caller's own source is left alone";
        Step();
    }
    // Covers the out-of-range values too: they are ignored silently, while a missing clip is worth
    // a warning in a later test.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

// Two properties for each random kind: all its variants turn up in nearly equal shares, and the
// same seed gives the same sequence.
TEST_F(AudioManagerTest, RandomKindsDrawEachVariantEvenlyAndRepeatForASeed) {
    struct Case {
        std::string what;
        std::function<void(AudioManager&)> play;
        std::string stem;  // the variants are stem0 .. stem<count-1>
        int count;
    };
    const std::vector<Case> cases{
        {"boss damage", [](AudioManager& m) { m.PlayBossAudioSource(BossAudioSource::Damage); }, "BossDamage",
         3},
        {"enemy death", [](AudioManager& m) { m.PlayEnemyAudioSource(EnemyAudioSource::Death); },
         "EnemyDeath", 2},
        {"single attack",
         [](AudioManager& m) { m.PlayMainCharacterAudioSource(MainCharacterAudioSource::SingleAttack); },
         "SingleAttack", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Plays the sound and notes the pick at once, while its source is still the newest in the
        // list.
        auto draw = [&](int calls) {
            std::vector<std::string> picks;
            for (int i = 0; i < calls; ++i) {
                c.play(*manager);
                picks.push_back(LastSound());
                // Let the controller sweep the ended sources now and then.
                if (i % 200 == 199) Step(5);
            }
            return picks;
        };

        constexpr int kCalls = 3000;
        // The generator is shared, so it is seeded for each case. The picks then don't depend on
        // the cases that ran before.
        Extensions::DefaultRandom().Seed(7);
        const std::vector<std::string> first = draw(kCalls);
        std::map<std::string, int> counts;
        for (const std::string& p : first) ++counts[p];
        // The count catches both a variant that was never drawn and a clip from another kind. It
        // also ensures the lookups below find their entries.
        ASSERT_EQ(counts.size(), static_cast<size_t>(c.count))
            << "only the kind's own variants, each of them";
        for (int v = 0; v < c.count; ++v) {
            const double share = counts[c.stem + std::to_string(v)] / static_cast<double>(kCalls);
            // With 3000 draws, the share of one variant in two varies by about 0.009 (one standard
            // deviation), so 0.04 leaves more than four of them. The fixed seed makes the result
            // repeat from run to run.
            EXPECT_NEAR(share, 1.0 / c.count, 0.04) << c.stem << v;
        }

        Extensions::DefaultRandom().Seed(7);
        // Fifty draws stay below the 200 that trigger a step, so nothing but the plays themselves
        // runs between seeding and comparing.
        EXPECT_EQ(draw(50), std::vector<std::string>(first.begin(), first.begin() + 50));
    }
}

TEST_F(AudioManagerTest, MusicFollowsTheLevelKindAndIsNotRestartedForTheSameKind) {
    EXPECT_EQ(manager->GameMusic(), GameMusic::Other);
    EXPECT_EQ(controller->GetMusicClip(), Clip()) << "nothing plays before the first level";

    // What the game controller does when it starts level `index`.
    auto startLevel = [&](int index) {
        // The last level in each ten is a boss level: 9 % 10 is 9, while 8, 10 and 11 leave 8, 0
        // and 1.
        manager->SetGameMusic(index % 10 == 9 ? GameMusic::Boss : GameMusic::Level);
        // Thirty frames let the theme move on, which the comparison of positions below relies on.
        Step(30);
    };
    struct LevelStart {
        int level;
        GameMusic music;
        std::string clip;
    };
    // Goes from an ordinary level to a boss and back, so the music has to change twice, the second
    // time to a clip already used.
    const std::vector<LevelStart> road{{8, GameMusic::Level, "LevelMusic"},
                                       {9, GameMusic::Boss, "BossMusic"},
                                       {10, GameMusic::Level, "LevelMusic"}};
    for (const LevelStart& s : road) {
        SCOPED_TRACE(s.level);
        startLevel(s.level);
        EXPECT_EQ(manager->GameMusic(), s.music);
        EXPECT_EQ(MusicName(), s.clip);
        EXPECT_TRUE(controller->IsMusicPlaying());
    }

    // A second ordinary level keeps the running theme: same source, still moving on.
    const engine::AudioSource* theme = controller->MusicSource();
    // Read before the next level starts. That makes about sixty frames since level 10, which must
    // fit within the 4-second clip or the position could wrap round.
    const float position = theme->Time();
    startLevel(11);
    // The same source alone would not rule out a restart; the position having grown does.
    EXPECT_EQ(controller->MusicSource(), theme);
    EXPECT_GT(theme->Time(), position);

    // Other asks nothing of the controller: the theme goes on.
    manager->SetGameMusic(GameMusic::Other);
    Step();
    EXPECT_EQ(controller->MusicSource(), theme);
    // Names the clip, so it would fail if some other music were playing on the source.
    EXPECT_TRUE(controller->IsMusicPlaying(manager->_audioClipLevelMusic));

    // Asking for the paused theme again resumes it on its own source.
    controller->PauseMusic(0);
    Step();
    // The value set before this was Other, so this is a change of kind as well as a request for
    // the paused clip.
    manager->SetGameMusic(GameMusic::Level);
    Step();
    // The pointer is still the one taken before the pause, so resuming did not make a second
    // source for the theme.
    EXPECT_EQ(controller->MusicSource(), theme);
    EXPECT_FALSE(controller->IsMusicPaused());
    EXPECT_TRUE(controller->IsMusicPlaying(manager->_audioClipLevelMusic));
}

// The preference folder is new for each test, so the switches start at their first-run values:
// music muted, sounds audible.
TEST_F(AudioManagerTest, ControllerSwitchesSilenceSoundsAndMusic) {
    // Music is off on a first run; the theme plays muted.
    manager->SetGameMusic(GameMusic::Level);
    manager->PlayUISource(UIAudioSource::Next);
    Step();
    // Muted music still has a source of its own, so switching it on later has something to act on.
    EXPECT_TRUE(controller->MusicSource()->Mute());
    EXPECT_FALSE(controller->SoundSources().back()->Mute());

    controller->MuteMusic(false);
    controller->MuteAudio(true);
    // Played after the switch: the controller has to mute a source it makes from now on, not just
    // those it already had.
    manager->PlayEnemyAudioSource(EnemyAudioSource::Attack);
    Step();
    EXPECT_FALSE(controller->MusicSource()->Mute());
    // Makes sure the last source is the new one. Otherwise the check below would be looking at the
    // sound from the first half.
    ASSERT_EQ(LastSound(), "EnemyThrow");
    EXPECT_TRUE(controller->SoundSources().back()->Mute());
}

TEST_F(AudioManagerTest, MissingVariantsAndMissingControllerPlayNothingWithAWarning) {
    // Three ways for a clip to be missing: no variant left to draw, then position 1 gone from a
    // list cut to one, then position 2 gone from a list cut to two.
    manager->_audioClipsBossDamage.clear();
    manager->_audioClipsMainCharacterDeath.resize(1);
    manager->_audioClipsUI.resize(2);
    EXPECT_TRUE(SoundsOf([&] {
                    manager->PlayBossAudioSource(BossAudioSource::Damage);
                    manager->PlayMainCharacterAudioSource(MainCharacterAudioSource::DeathFromBoss);
                    manager->PlayUISource(UIAudioSource::TapToStart);
                }).empty());
    const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    // The warnings come in the order of the calls and name the field at fault, which tells whoever
    // sets up the object what to fill.
    EXPECT_NE(warnings[0].find("_audioClipsBossDamage"), std::string::npos);
    EXPECT_NE(warnings[1].find("_audioClipsMainCharacterDeath"), std::string::npos);
    EXPECT_NE(warnings[2].find("_audioClipsUI"), std::string::npos);

    // Destroyed at once, without a step. The fixture's controller pointer is invalid from here on,
    // and so are the helpers that read through it.
    world->DestroyImmediate(controller->object());
    ASSERT_EQ(AppCore::AudioController::Instance(), nullptr);
    manager->PlayCheckPointAudioSource();
    manager->SetGameMusic(GameMusic::Boss);
    // The log still holds the first three warnings; the checkpoint sound and the boss music add
    // one each.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 5);
}

TEST_F(AudioManagerTest, InstanceIsTheLatestManagerUntilItIsDestroyed) {
    EXPECT_EQ(AudioManager::Instance(), manager);
    // The first manager stays alive beside it, so Instance follows the newest one and does not
    // wait for the old one to go.
    auto& later = world->CreateObject("AudioManager (2)").AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), &later);
    // Destroys both managers together. Instance must not be left pointing at either, and the
    // fixture's raw pointers are unusable afterwards.
    world.reset();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

// Uses the real template instead of the made clips, so it fails when a field of the template is
// left empty or names a sound that can't be loaded.
TEST_F(AudioManagerTest, TemplateSetsEveryClipFromTheSoundFiles) {
    engine::Object* source = engine::Resources::Load("Prefabs/AudioManager");
    ASSERT_NE(source, nullptr);
    // The checks run on a copy of the loaded object, and the source itself is left as it was
    // loaded.
    engine::Object* copy = engine::Instantiate(*source);
    ASSERT_NE(copy, nullptr);
    AudioManager* m = copy->GetComponent<AudioManager>();
    ASSERT_NE(m, nullptr);
    // The fixture's manager still exists, so this also shows that a copied manager takes over as
    // the latest.
    EXPECT_EQ(AudioManager::Instance(), m);

    // At least 4 seconds for a theme against less than 3 for an effect, so a theme and an effect
    // swapped by mistake would be caught.
    EXPECT_GE(m->_audioClipLevelMusic->Length(), 4.0f);
    EXPECT_GE(m->_audioClipBossMusic->Length(), 4.0f);
    EXPECT_NE(m->_audioClipLevelMusic, m->_audioClipBossMusic);
    const std::vector<const Clip*> effects{&m->_audioClipBossAttack,        &m->_audioClipBossDeath,
                                           &m->_audioClipEnemyThrowSuriken, &m->_audioClipSurikenDamage,
                                           &m->_audioClipsDoubleAttack,     &m->_audioClipsCutEnemyInAir,
                                           &m->_audioClipGirlDeath,         &m->_audioClipCheckPoint};
    // Holds pointers to the fields rather than copies; the lists' clips join the single ones so
    // that one loop checks them all.
    std::vector<const Clip*> all = effects;
    for (const auto* list :
         {&m->_audioClipsBossDamage, &m->_audioClipsEnemyDeath, &m->_audioClipsSingleAttack,
          &m->_audioClipsMainCharacterDeath, &m->_audioClipsUI}) {
        EXPECT_FALSE(list->empty());
        for (const Clip& c : *list) all.push_back(&c);
    }
    // These two lists are picked by position, so their exact length matters. For the drawn ones it
    // is enough not to be empty.
    EXPECT_EQ(m->_audioClipsMainCharacterDeath.size(), 2u);
    EXPECT_EQ(m->_audioClipsUI.size(), 3u);
    for (const Clip* c : all) {
        // Comes before the length checks because those look inside the clip. The path in the trace
        // then tells which sound failed.
        ASSERT_TRUE(*c);
        SCOPED_TRACE(c->Path());
        EXPECT_GT((*c)->Length(), 0.0f);
        EXPECT_LT((*c)->Length(), 3.0f) << "effects are short";
    }

    // The loaded clips go through the controller like any other.
    m->PlayUISource(UIAudioSource::TapToStart);
    // Position 2 is TapToStart. The clip itself is compared here, as the loaded clips don't carry
    // the names made up for the tests.
    EXPECT_EQ(controller->SoundSources().back()->Clip(), m->_audioClipsUI[2]);
    m->SetGameMusic(GameMusic::Boss);
    // The copy works with the controller the fixture made, the same one the first manager uses.
    EXPECT_EQ(controller->GetMusicClip(), m->_audioClipBossMusic);
}

}  // namespace
}  // namespace Game::test
