#pragma once
// The SDK stand-ins plugged into the frame.
//
// The app builds the stand-ins (desktop or recording) and hands them to the World as a module:
//   world.AddModule<engine::sdk::SdkModule>(engine::sdk::MakeDesktopSdks(settings));
// Game code reaches them through SdkModule::Get() (the module of World::Current()). Every
// stand-in is updated once per frame by the real frame length, after the per-frame callbacks,
// so advert outcomes and remote configuration arrive inside the frame loop, on the main thread.
//
// Internet reachability is a setting of the run rather than a measurement: headless runs with
// --offline report the internet as not reachable at once (the probe and remote settings then
// give up without waiting).

#include "engine/object/world.h"
#include "engine/sdk/sdks.h"

namespace engine::sdk {

class SdkModule : public Module {
public:
    explicit SdkModule(Sdks sdks) : sdks_(std::move(sdks)) {}

    /// The module of the running world; throws StaleReference when there is none.
    static SdkModule& Get();

    AdsKit& Ads() { return *sdks_.ads; }
    Analytics& GameAnalytics() { return *sdks_.analytics; }
    Metrics& MobileMetrics() { return *sdks_.metrics; }
    Social& SocialSdk() { return *sdks_.social; }
    Haptics& HapticsPlugin() { return *sdks_.haptics; }
    Sdks& All() { return sdks_; }

    /// False when the run is offline: the engine reports the internet as not reachable.
    bool InternetReachable() const { return internetReachable_; }
    void SetInternetReachable(bool reachable) { internetReachable_ = reachable; }

    void AfterUpdate(World& world) override { sdks_.Update(world.time().UnscaledDeltaTime()); }

private:
    Sdks sdks_;
    bool internetReachable_ = true;
};

/// Plays one haptic impact through `world`'s SDK stand-ins; a world without them (a bare test
/// scene) has none to play, and nothing happens.
void PlayHaptic(World& world, HapticImpact impact);

}  // namespace engine::sdk
