/*
 * Finds the store through the current world on each call, so nothing is cached here.
 */
#include "engine/prefs/prefs_module.h"

namespace engine {

Prefs& PrefsModule::Store() {
    auto* module = World::Current().GetModule<PrefsModule>();
    if (!module) throw StaleReference("no preference store is plugged into the running world");
    return module->prefs();
}

}  // namespace engine
