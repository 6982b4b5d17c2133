// Start-up of the whole application, headless, through the same GameApp the executable runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "core/service_bootstrap.h"
#include "engine/prefs/prefs_module.h"
#include "engine/sdk/ads.h"
#include "engine/sdk/sdk_module.h"
#include "engine/ui/elements.h"
#include "engine/ui/ui_system.h"
#include "services/service_settings.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Starts whole applications through app::GameApp and watches them from outside: what the world
// holds between steps, what was logged, stored and traced. A test builds options with Headless,
// constructs the game, calls Start, then drives time itself with Step at 1/60 s, since nothing
// else advances the frames. Scene changes finish several steps later, so the helpers poll the
// world after a step. Logging to stderr is a process-wide switch that the tests turn off first and
// on again last.
struct LogLines {
    std::vector<std::string> all, errors;
    // Declared after the vectors, so they exist before the first line can arrive and outlive the
    // sink, members being destroyed in reverse order. The callback holds this, so a LogLines must
    // stay where it was made.
    engine::ScopedLogSink sink{[this](engine::LogLevel level, std::string_view text) {
        all.emplace_back(text);
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    }};
};

// Both paths lie below the given directory, so a test with its own scratch directory starts
// without data saved by another. Tests change single options on the returned copy.
app::Options Headless(const fs::path& dataDir) {
    app::Options o;
    o.headless = true;
    o.offline = true;
    o.dataDir = (dataDir / "data").string();
    o.tracePath = (dataDir / "trace.jsonl").string();
    return o;
}

// Runs frames until the game scene is active, at most `limit`.
int FramesUntilGameScene(app::GameApp& game, int limit) {
    // Steps before it looks, so the result is at least 1 even if the scene was already active. The
    // -1 for running out of frames lies below the bounds the callers assert, so a timeout fails
    // the same check.
    for (int i = 1; i <= limit; ++i) {
        game.Step(1.0f / 60);
        if (game.world().ActiveSceneName() == "Game") return i;
    }
    return -1;
}

TEST(Startup, AFreshOfflineStartCreatesTheServicesInOrderAndLoadsTheGameScene) {
    engine::SetLogToStderr(false);
    // Made before the game, so it also catches what the constructor and Start log.
    LogLines log;
    const test_support::ScratchDir scratch;
    const fs::path& dir = scratch.Path();
    app::GameApp game(Headless(dir));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    EXPECT_EQ(game.world().ActiveSceneName(), "InitScene");

    // More than 1 rules out both the -1 of a timeout and a change completed within the first step.
    // The limit of 120 frames is two simulated seconds.
    EXPECT_GT(FramesUntilGameScene(game, 120), 1) << "the change to the game scene is asynchronous";
    std::vector<std::string> services;
    // Names are collected in the order the world lists its objects, so the comparison below checks
    // order as well as presence, and a service created twice would appear twice and fail.
    for (engine::Object* o : game.world().Objects()) {
        for (const char* name : {"LogManager", "TimeManager", "DataManager", "SceneManager",
                                 "AudioController", "InputController"}) {
            if (o->Name() == name) services.push_back(name);
        }
    }
    EXPECT_EQ(services, (std::vector<std::string>{"LogManager", "TimeManager", "DataManager", "SceneManager",
                                                  "AudioController", "InputController"}));
    EXPECT_EQ(game.world().Find("Initializer"), nullptr);
    // Half a second more, so that errors from the game scene's first frames are caught too.
    for (int i = 0; i < 30; ++i) game.Step(1.0f / 60);
    game.Finish();
    // The message is evaluated only when the check fails, which is when front() has an element to
    // return.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    engine::SetLogToStderr(true);
}

// The interface draws the game's title, and is it the title screen's (under its emblem)?
bool TitleShown(app::GameApp& game) {
    bool title = false, emblem = false;
    // The text and the emblem may sit on different objects, so each gets its own flag and both are
    // needed at the end. Inactive elements, or those under an inactive parent, do not count.
    for (engine::Object* o : game.world().GetModule<engine::UiSystem>()->ElementsInDrawOrder()) {
        if (!o->ActiveInHierarchy()) continue;
        if (const auto* text = o->GetComponent<engine::UIText>()) title = title || text->Text() == "VELKARO";
        if (const auto* image = o->GetComponent<engine::UIImage>())
            emblem = emblem || image->Sprite() == "title_logo";
    }
    return title && emblem;
}

// Is any part of the loading canvas drawn?
bool LoadingCanvasShown(app::GameApp& game) {
    for (engine::Object* o : game.world().Objects()) {
        // The canvas may exist while hidden; only an active one counts as shown.
        if (o->GetComponent<AppCore::LoadingCanvas>() && o->ActiveInHierarchy()) return true;
    }
    return false;
}

// What a frame shows is what the world holds at the end of its step: the loading canvas, made in
// one of these frames, never covers the title.
TEST(Startup, TheTitleShowsFromTheFirstFrameUntilTheGameSceneIsUp) {
    engine::SetLogToStderr(false);
    const test_support::ScratchDir scratch;
    app::GameApp game(Headless(scratch.Path()));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    int frames = 0;
    // The checks come before the step, so frame 0 is the state Start leaves behind. The frame
    // limit ends the loop if the scene never changes.
    while (game.world().ActiveSceneName() != "Game") {
        ASSERT_TRUE(TitleShown(game)) << "frame " << frames;
        ASSERT_FALSE(LoadingCanvasShown(game)) << "frame " << frames;
        ASSERT_LT(frames, 120);
        game.Step(1.0f / 60);
        ++frames;
    }
    EXPECT_FALSE(TitleShown(game)) << "the game scene's own screen replaces the title screen";
    EXPECT_FALSE(LoadingCanvasShown(game));
    game.Finish();
    engine::SetLogToStderr(true);
}

// Nothing of a finished application may hold back the next one made in the same process.
TEST(Startup, ASecondApplicationAfterTheFirstInOneProcessLoadsTheGameSceneToo) {
    engine::SetLogToStderr(false);
    // Log, directory and game belong to one pass of the loop, so the first application is
    // destroyed before the second is constructed.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("application " + std::to_string(run + 1));
        LogLines log;
        const test_support::ScratchDir scratch;
        app::GameApp game(Headless(scratch.Path()));
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        ASSERT_GT(FramesUntilGameScene(game, 120), 0)
            << "the start-up stays in " << game.world().ActiveSceneName();
        for (int i = 0; i < 30; ++i) game.Step(1.0f / 60);
        game.Finish();
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
    engine::SetLogToStderr(true);
}

// The reachability probe's address is a setting of the process; each application sets it from
// its own options alone, whatever the one before it was told.
TEST(Startup, EachApplicationProbesWhereItsOwnOptionsSay) {
    engine::SetLogToStderr(false);
    struct Case {
        bool offline;
        std::string probeUrl;
        std::string probed;
    };
    const std::string standard = Game::ServiceSettings{}.probeUrl;
    for (const Case& c : {Case{true, "", ""}, Case{false, "http://127.0.0.1:9/", "http://127.0.0.1:9/"},
                          Case{false, "", standard}}) {
        SCOPED_TRACE(c.offline ? "offline" : c.probeUrl.empty() ? "the standard probe" : c.probeUrl);
        const test_support::ScratchDir scratch;
        app::Options o = Headless(scratch.Path());
        o.offline = c.offline;
        o.probeUrl = c.probeUrl;
        // Neither started nor stepped: the constructor alone has to apply the setting.
        const app::GameApp game(o);
        EXPECT_EQ(Game::ServiceSettings::Get().probeUrl, c.probed);
    }
    engine::SetLogToStderr(true);
}

TEST(Startup, RemoteSettingsFromAFileAreStoredAndSwitchTheBannerOff) {
    engine::SetLogToStderr(false);
    const test_support::ScratchDir scratch;
    const fs::path& dir = scratch.Path();
    const fs::path config = dir / "remote.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // application starts. The values mix numbers with a quoted "0", which must be stored as the
    // integer 0 as well.
    std::ofstream(config) << R"({"inter_time": 90, "showInter": "0", "showbanner": 0})";
    app::Options options = Headless(dir);
    options.remoteConfig = config.string();
    app::GameApp game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    ASSERT_GT(FramesUntilGameScene(game, 120), 0);
    for (int i = 0; i < 30; ++i) game.Step(1.0f / 60);

    engine::Prefs& prefs = engine::PrefsModule::Store();
    // Two settings are stored under other names than in the file: inter_time as interstitialtime
    // and showInter as showInterstitial.
    EXPECT_FLOAT_EQ(prefs.GetFloat("interstitialtime"), 90.0f);
    // The default of -1 tells a value that was never stored from a stored 0.
    EXPECT_EQ(prefs.GetInt("showInterstitial", -1), 0);
    EXPECT_EQ(prefs.GetInt("showbanner", -1), 0);
    auto* ads = engine::sdk::As<engine::sdk::DesktopAdsKit>(engine::sdk::SdkModule::Get().All().ads);
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->BannerVisible());
    game.Finish();

    // BannerVisible tells only the state at that moment; the trace shows whether the banner was
    // requested at any time. The search is case-sensitive and includes the quotes, so the settings
    // key showbanner does not match.
    std::ifstream trace(options.tracePath);
    std::string line;
    bool bannerAsked = false;
    while (std::getline(trace, line)) bannerAsked |= line.find("\"showBanner\"") != std::string::npos;
    EXPECT_FALSE(bannerAsked);
    engine::SetLogToStderr(true);
}

}  // namespace
