#include "engine/sdk/haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::sdk {

std::string_view HapticImpactName(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light:
            return "Light";
        case HapticImpact::Medium:
            return "Medium";
        case HapticImpact::Heavy:
            return "Heavy";
    }
    // Reached only by a value outside the enumerators.
    return "Light";
}

namespace {

// In a browser page the phone vibrates, for longer the stronger the impact, where it can.
void Vibrate([[maybe_unused]] HapticImpact impact) {
#ifdef __EMSCRIPTEN__
    const int milliseconds = impact == HapticImpact::Heavy ? 40 : impact == HapticImpact::Medium ? 20 : 10;
    EM_ASM(
        {
            if (typeof navigator != 'undefined' && navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
#endif
}

}  // namespace

void DesktopHaptics::Impact(HapticImpact impact) {
    Report({{"kind", "haptic"}, {"impact", HapticImpactName(impact)}});
    Vibrate(impact);
}

}  // namespace engine::sdk
