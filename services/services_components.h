#pragma once
// Registration of the services layer's component types, so that scenes can place them.

namespace Game {

/// Registers AdvertisementManager, MyRemoteSettings, MyMetricsManager, AdsKitInitializer,
/// MySocial and InternetConnetction under their own names. Safe to call more than once.
void RegisterServicesComponents();

}  // namespace Game
