#pragma once
// The social kit: started once, then told each time the app is activated.
//
// Calls are reported as {"kind":"social","call":"initialize"|"initialized"|"activate"}, where
// "initialized" marks the kit finishing its start.

#include <functional>

#include "engine/sdk/stand_in.h"

namespace engine::sdk {

class Social : public SdkStandIn {
public:
    virtual bool IsInitialized() const = 0;
    /// Starts the kit. `onComplete` runs once it has started; `onHideGame(true)` asks the game
    /// to pause and hide while the kit covers the screen, `onHideGame(false)` to come back.
    virtual void Initialize(std::function<void()> onComplete,
                            std::function<void(bool hidden)> onHideGame) = 0;
    /// Reports an app activation (start or return to the foreground).
    virtual void ActivateApp() = 0;
};

/// The social kit on desktop: starts at the next Update and never covers the game, so
/// onHideGame is never called.
class DesktopSocial : public Social {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onComplete, std::function<void(bool hidden)> onHideGame) override;
    void ActivateApp() override;
    /// Finishes a pending start and runs its onComplete.
    void Update(float realSeconds) override;

private:
    bool initialized_ = false;
    bool starting_ = false;
    std::function<void()> onComplete_;
};

using RecordingSocial = Recording<DesktopSocial>;

}  // namespace engine::sdk
