/*
 * Builds the report from the impact's name and passes it to the sink shared through SdkStandIn.
 */
#include "engine/sdk/haptics.h"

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

void DesktopHaptics::Impact(HapticImpact impact) {
    Report({{"kind", "haptic"}, {"impact", HapticImpactName(impact)}});
}

}  // namespace engine::sdk
