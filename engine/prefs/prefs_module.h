#pragma once
// The running game's preference store, plugged into the frame.
//
//   world.AddModule<engine::PrefsModule>(dataDir);   // the app, once
//   engine::Prefs& prefs = engine::PrefsModule::Store();   // game code
//
// The module polls the store once per frame (after the per-frame callbacks), so errors of the
// background writer reach the log on the main thread, and flushes it when the world ends.

#include <filesystem>
#include <memory>

#include "engine/object/world.h"
#include "engine/prefs/prefs.h"

namespace engine {

class PrefsModule : public Module {
public:
    explicit PrefsModule(std::filesystem::path dataDir = {},
                         std::shared_ptr<PrefsFileSystem> fileSystem = nullptr)
        : prefs_(std::move(dataDir), std::move(fileSystem)) {}
    ~PrefsModule() override { prefs_.Flush(); }

    /// The store of the running world; throws StaleReference when no store is plugged in.
    static Prefs& Store();

    Prefs& prefs() { return prefs_; }
    void AfterUpdate(World&) override { prefs_.Poll(); }

private:
    Prefs prefs_;
};

}  // namespace engine
