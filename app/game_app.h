#pragma once
// The running game: one engine World with every module plugged in, the component types
// registered, the SDK stand-ins, the preference store, and the start-up scene loaded.
// Both front ends drive it: headless runs step it on a fixed frame time, the window steps it
// by the measured frame time and draws it.

#include <memory>
#include <string>

#include "app/options.h"
#include "app/trace.h"
#include "engine/object/world.h"

namespace app {

class AudioRecorder;
class Bot;
class GameTrace;

class GameApp {
public:
    explicit GameApp(const Options& options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Checks the campaign file (Data/Campaign.json), opens the trace, the sound recording and
    /// the input script and loads the start-up scene.
    /// Returns false with `error` set when something the run needs is missing or broken.
    bool Start(std::string& error);
    /// One frame of `realSeconds` (and its sound, when recording). The first time a save fails,
    /// logs it and tells the player with a notice on the screen (once per run).
    void Step(float realSeconds);
    /// The back key (Escape in the window): closes the open audio or settings panel, dojo or
    /// store (UIManager::Back); with none open, pauses or resumes the game through the time
    /// manager. Without one (the demo scene) it freezes and resumes the engine clock.
    void TogglePause();
    /// Saves and flushes the store, finishes the sound file and writes the closing trace lines;
    /// returns the one-line summary. When the final save fails, the summary and the trace's
    /// "prefs" line say so ("saved": false) and ExitCode() becomes kExitNotSaved; when the sound
    /// file cannot be written completely, the summary says so and ExitCode() becomes
    /// kExitBadFile.
    std::string Finish();

    /// The autoplay bot (--autoplay) has won its levels: the run is over.
    bool Done() const;
    /// Exit code of the run: kExitNotSaved when Finish() could not save the progress, else
    /// kExitBadFile when it could not write the sound file, else 1 when the autoplay bot was asked
    /// for and has not won its levels, else 0.
    int ExitCode() const;

    engine::World& world() { return world_; }

private:
    Options options_;
    engine::World world_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<AudioRecorder> recorder_;
    GameTrace* watch_ = nullptr;
    Bot* bot_ = nullptr;
    float resumeTimeScale_ = 1;  // the engine time scale a pause without time manager restores
    bool saveWarned_ = false;    // the player has been told that saving fails
    bool saveFailed_ = false;    // the final save of Finish() failed
    bool soundFailed_ = false;   // the sound file could not be written completely

    void WarnIfSaveFailed();
};

/// Exit code of a run given a bad option or a file it cannot read or write.
inline constexpr int kExitBadFile = 2;
/// Exit code of a run whose progress could not be saved.
inline constexpr int kExitNotSaved = 3;

/// Registers every component type of the engine and the game (once per process).
void RegisterAllComponents();

}  // namespace app
