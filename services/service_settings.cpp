/*
 * Keeps the one shared settings object, built with its defaults on the first call of Get.
 */
#include "services/service_settings.h"

namespace Game {

ServiceSettings& ServiceSettings::Get() {
    static ServiceSettings settings;
    return settings;
}

}  // namespace Game
