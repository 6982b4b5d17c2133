#pragma once
// Haptic feedback. Each impact is reported as {"kind":"haptic","impact":"Light"|"Medium"|"Heavy"}.

#include <string_view>

#include "engine/sdk/stand_in.h"

namespace engine::sdk {

enum class HapticImpact { Light, Medium, Heavy };

/// "Light", "Medium" or "Heavy".
std::string_view HapticImpactName(HapticImpact impact);

class Haptics : public SdkStandIn {
public:
    /// Plays one impact of the given strength.
    virtual void Impact(HapticImpact impact) = 0;
};

/// Desktop has no vibration: impacts are only reported. In a browser page they also vibrate the
/// phone (navigator.vibrate) where the browser can.
class DesktopHaptics : public Haptics {
public:
    void Impact(HapticImpact impact) override;
};

using RecordingHaptics = Recording<DesktopHaptics>;

}  // namespace engine::sdk
