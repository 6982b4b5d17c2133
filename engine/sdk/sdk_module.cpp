/*
 * Both functions look the module up again on each call, so neither keeps a pointer that could
 * outlive its world.
 */
#include "engine/sdk/sdk_module.h"

namespace engine::sdk {

SdkModule& SdkModule::Get() {
    auto* module = World::Current().GetModule<SdkModule>();
    if (!module) throw StaleReference("the SDK stand-ins are not plugged into the running world");
    return *module;
}

void PlayHaptic(World& world, HapticImpact impact) {
    if (auto* module = world.GetModule<SdkModule>()) module->HapticsPlugin().Impact(impact);
}

}  // namespace engine::sdk
