/*
 * Assembles the world and its modules in the constructor and leaves the checks that can stop a run
 * with a message to Start. Step advances the world, records the sound of that frame and looks for
 * a failed save. Finish writes the store out and sets saveFailed_ and soundFailed_, so ExitCode is
 * final only after it. trace_, recorder_ and bot_ stay null when the options do not ask for them,
 * and watch_ is null until Start adds it.
 */
#include "app/game_app.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/audio_recorder.h"
#include "app/bot.h"
#include "app/game_trace.h"
#include "app/save_notice.h"
#include "app/store_trace.h"

#include "bosses/boss_components.h"
#include "core/campaign.h"
#include "core/core_components.h"
#include "core/stored_values.h"
#include "core/time_manager.h"
#include "core/wallet.h"
#include "engine/animation/animator.h"
#include "engine/assets/scene_source.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/registry.h"
#include "engine/render/render.h"
#include "engine/screen/screen.h"
#include "engine/sdk/sdk_module.h"
#include "engine/ui/ui_system.h"
#include "gameplay/audio/audio_components.h"
#include "gameplay/game_controller.h"
#include "gameplay/gameplay_components.h"
#include "services/service_settings.h"
#include "services/services_components.h"
#include "store/store_components.h"
#include "ui/ui_components.h"
#include "ui/ui_manager.h"
#include "util/random.h"

namespace app {
namespace {

// Long enough to read two lines, short enough not to stay in the way.
constexpr float kSaveNoticeSeconds = 8;

// The switch has no default; a value outside the three enumerators falls through to Ready.
engine::sdk::AdsMode ToAdsMode(AdsOption ads) {
    switch (ads) {
        case AdsOption::Ready:
            return engine::sdk::AdsMode::Ready;
        case AdsOption::Unavailable:
            return engine::sdk::AdsMode::Unavailable;
        case AdsOption::Skip:
            return engine::sdk::AdsMode::Skip;
    }
    return engine::sdk::AdsMode::Ready;
}

}  // namespace

void RegisterAllComponents() {
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    AppCore::RegisterCoreComponents();
    Game::RegisterServicesComponents();
    Game::RegisterAudioManagerComponents();
    Game::RegisterGameplayComponents();
    Game::RegisterStoreComponents();
    Game::RegisterBossComponents();
    Game::RegisterInterfaceComponents();
}

// options_ is a copy, so Start and Finish can still read it whatever becomes of the caller's
// object.
GameApp::GameApp(const Options& options) : options_(options) {
    RegisterAllComponents();
    // Seeded before any module or scene exists, so whatever draws from the default generator later
    // starts from the seed in the options.
    Game::Extensions::DefaultRandom().Seed(options.seed);

    // Module order is frame order within each phase: the pointer is read before the
    // interface delivers clicks.
    auto& screen = world_.AddModule<engine::Screen>();
    screen.SetSize(options.screenWidth, options.screenHeight);
    screen.SetSafeAreaInsets(options.safeAreaBottom, options.safeAreaTop);
    world_.AddModule<engine::Input>();
    world_.AddModule<engine::UiSystem>(world_);
    world_.AddModule<engine::Physics>();
    world_.AddModule<engine::AnimationModule>();
    world_.AddModule<engine::RenderRegistry>(world_);
    world_.AddModule<engine::Audio>();
    // The trace listens before the store opens, so damage found while loading reaches it.
    if (!options.tracePath.empty()) {
        // A trace that cannot be opened is kept, not dropped: the constructor has no error to
        // return, so Start finds the failure through Ok() and passes on Error().
        trace_ = std::make_unique<Trace>(options.tracePath);
        if (trace_->Ok()) {
            trace_->Follow(world_.time());
            trace_->AttachToLog();
        }
    }
    world_.AddModule<engine::PrefsModule>(options.dataDir);
    // Runs as soon as the store is open and before a scene is loaded, so scene components meet the
    // values only after the repair.
    AppCore::RepairStoredValues(world_.GetModule<engine::PrefsModule>()->prefs());

    engine::sdk::DesktopSdkSettings sdk;
    // Taken from the path of the opened store and not from options.dataDir, so the SDK files share
    // the preference file's folder wherever the module placed it.
    sdk.dataDir = world_.GetModule<engine::PrefsModule>()->prefs().FilePath().parent_path();
    sdk.ads.mode = ToAdsMode(options.ads);
    sdk.ads.headless = options.headless;
    sdk.remoteConfig = options.remoteConfig;
    auto& sdks = world_.AddModule<engine::sdk::SdkModule>(engine::sdk::MakeDesktopSdks(sdk));
    sdks.SetInternetReachable(!options.offline);
    // The services' settings are the process's: each application sets them whole from its own
    // options, so nothing an earlier one chose holds for it.
    Game::ServiceSettings services;
    // The order decides the winner: offline clears the default probe address, then an explicit one
    // replaces whatever is there, even in an offline run.
    if (options.offline) services.probeUrl.clear();
    if (!options.probeUrl.empty()) services.probeUrl = options.probeUrl;
    Game::ServiceSettings::Get() = services;

    // Must be in place before Start, whose LoadScene call needs a source for the scene.
    world_.SetSceneSource(engine::JsonSceneSource(world_));
}

// Defaulted here and not in the header, because destroying the unique_ptr to AudioRecorder needs
// the complete type and the header only declares it.
GameApp::~GameApp() = default;

// Stops at the first step that fails. The scene is loaded last, so the trace, the recorder, the
// input script and the watching modules are already in place when its objects appear.
bool GameApp::Start(std::string& error) {
    // Without a sound campaign file the game knows neither its settings nor its levels.
    if (const auto& campaign = AppCore::ShippedCampaign(); !campaign.problems.empty()) {
        error = campaign.problems.front();
        // The remaining problems follow on lines of their own, so three problems give a message of
        // three lines.
        for (size_t i = 1; i < campaign.problems.size(); ++i) error += "\n" + campaign.problems[i];
        return false;
    }
    if (trace_) {
        if (!trace_->Ok()) {
            error = trace_->Error();
            return false;
        }
        world_.GetModule<engine::sdk::SdkModule>()->All().SetReport(
            [this](const nlohmann::json& event) { trace_->Write(event); });
    }
    if (!options_.audioOut.empty()) {
        recorder_ = AudioRecorder::Open(*world_.GetModule<engine::Audio>(), options_.audioOut, error);
        if (!recorder_) return false;
    }
    if (!options_.inputScript.empty()) {
        engine::InputScript script;
        if (!engine::LoadInputScript(options_.inputScript, script, error)) return false;
        world_.GetModule<engine::Input>()->PlayScript(std::move(script));
    }
    // Last among the modules, so they see each frame after everything else has run.
    watch_ = &world_.AddModule<GameTrace>(world_, trace_.get());
    // A bot's run tells what happened level by level as it goes.
    if (options_.autoplay)
        watch_->SetNarrator([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    world_.AddModule<StoreTrace>(trace_.get());
    // The bot takes a reference to the watcher, so GameTrace has to be added first. The autoplay
    // value is the number of levels to win.
    if (options_.autoplay) bot_ = &world_.AddModule<Bot>(world_, *watch_, *options_.autoplay, options_.shop);
    return world_.LoadScene("InitScene", &error);
}

// The world moves first, so the recorder captures the sound of the frame just stepped, for the
// same length of time.
void GameApp::Step(float realSeconds) {
    world_.Step(realSeconds);
    if (recorder_) recorder_->Capture(realSeconds);
    WarnIfSaveFailed();
}

// Polls the store's last error after each step. saveWarned_ is set at the first one found, so an
// error that persists does not log and show a notice again on every frame.
void GameApp::WarnIfSaveFailed() {
    if (saveWarned_) return;
    const std::string error = world_.GetModule<engine::PrefsModule>()->prefs().LastError();
    if (error.empty()) return;
    saveWarned_ = true;
    engine::LogError("velkaro: progress cannot be saved: {}", error);
    // A store that could not be read when it was loaded gets its own wording; any other error is
    // put down to the data folder.
    const bool unreadable =
        world_.GetModule<engine::PrefsModule>()->prefs().LoadResult() == engine::PrefsLoadResult::Unreadable;
    ShowNotice(world_,
               unreadable ? "Progress cannot be saved:\nthe saved progress cannot be read"
                          : "Progress cannot be saved:\nthe data folder is full or read-only",
               kSaveNoticeSeconds);
}

void GameApp::TogglePause() {
    // The back key of a phone: an open screen closes first, and only then does the key pause.
    if (const Game::GameController* game = Game::GameController::Instance()) {
        if (Game::UIManager* ui = game->UI(); ui && ui->Back()) return;
    }
    // When a time manager exists it alone holds the pause, so the function returns before touching
    // the engine clock.
    if (AppCore::ITimeManager* timeManager = AppCore::TimeManager::Instance()) {
        timeManager->SetIsPaused(!timeManager->IsPaused());
        return;
    }
    engine::Time& time = world_.time();
    // A scale of 0 means frozen. A clock running at 0.5 is remembered as 0.5 and set to 0, and the
    // next press restores 0.5. resumeTimeScale_ starts at 1, so a clock found at 0 with no earlier
    // pause resumes at normal speed.
    if (time.TimeScale() > 0) {
        resumeTimeScale_ = time.TimeScale();
        time.SetTimeScale(0);
    } else {
        time.SetTimeScale(resumeTimeScale_);
    }
}

std::string GameApp::Finish() {
    engine::Prefs& prefs = world_.GetModule<engine::PrefsModule>()->prefs();
    // What the summary and the trace report must be what is on disk: values set since the last
    // save are written now, and a failed write is said out loud.
    prefs.Save();
    // The result is kept in a member because the summary, the trace and ExitCode all need it
    // later.
    saveFailed_ = !prefs.Flush();
    world_.GetModule<engine::sdk::SdkModule>()->MobileMetrics().Flush();
    // Without a recorder this is false, so a run that records nothing cannot report a sound
    // failure.
    soundFailed_ = recorder_ && !recorder_->Finish();
    const auto& time = world_.time();
    // The level shown is the stored index as it stands, which counts from 0: index 0 prints as
    // level 0, while GameTrace's narrator calls the same level 1.
    std::string summary = fmt::format("velkaro: {} frames, {:.2f} s, scene {}, money {}, level {}",
                                      time.FrameCount(), time.RealTime(), world_.ActiveSceneName(),
                                      AppCore::Wallet(prefs).Balance(), prefs.GetInt("levelIndex"));
    const int levelsWon = watch_ ? watch_->LevelsWon() : 0;
    const int deaths = watch_ ? watch_->Deaths() : 0;
    if (bot_) {
        summary +=
            fmt::format(", autoplay won {} of {} levels, {} deaths", levelsWon, bot_->LevelsToWin(), deaths);
    }
    if (saveFailed_) summary += fmt::format(", progress NOT saved ({})", prefs.LastError());
    if (soundFailed_) summary += fmt::format(", sound file {} NOT written completely", options_.audioOut);
    if (trace_) {
        // The store's own dump becomes a trace line, with the outcome of the flush added, so a
        // reader can tell whether these values reached the disk.
        nlohmann::json stored = nlohmann::json::parse(prefs.DumpJson());
        stored["saved"] = !saveFailed_;
        if (saveFailed_) stored["error"] = prefs.LastError();
        trace_->Write(std::move(stored));
        trace_->Write({{"kind", "summary"},
                       {"levelsWon", levelsWon},
                       {"deaths", deaths},
                       {"money", AppCore::Wallet(prefs).Balance()},
                       {"frames", time.FrameCount()},
                       {"seconds", time.RealTime()}});
    }
    return summary;
}

// Without a bot this stays false, and the run has to end by a limit or by closing the window.
bool GameApp::Done() const {
    return bot_ && bot_->Done();
}

int GameApp::ExitCode() const {
    if (saveFailed_) return kExitNotSaved;
    if (soundFailed_) return kExitBadFile;
    return bot_ && !bot_->Done() ? 1 : 0;
}

}  // namespace app
