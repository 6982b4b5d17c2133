/*
 * Ties each services component type to the name under which scenes place it. The names are plain
 * strings, separate from the C++ identifiers, so a renamed class still matches existing scenes as
 * long as its string stays the same.
 */
#include "services/services_components.h"

#include "engine/assets/fields.h"
#include "services/advertisement_manager.h"
#include "services/internet_connetction.h"
#include "services/my_metrics_manager.h"
#include "services/my_remote_settings.h"
#include "services/sdk_startup.h"

namespace Game {

void RegisterServicesComponents() {
    engine::RegisterComponent<AdvertisementManager>("AdvertisementManager");
    engine::RegisterComponent<MyRemoteSettings>("MyRemoteSettings");
    engine::RegisterComponent<MyMetricsManager>("MyMetricsManager");
    engine::RegisterComponent<AdsKitInitializer>("AdsKitInitializer");
    engine::RegisterComponent<MySocial>("MySocial");
    engine::RegisterComponent<InternetConnetction>("InternetConnetction");
}

}  // namespace Game
