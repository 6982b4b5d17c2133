#pragma once
// Start-up of the outside SDKs that nothing else starts: the ads kit and the social kit.
// (The game-analytics SDK is started by the start-up and MyRemoteSettings.)

#include "engine/object/component.h"

namespace Game {

/// Initialises the ads kit when created, unless it already is, so that it is ready before the
/// advertisement manager uses it.
class AdsKitInitializer : public engine::Component {
public:
    void Awake() override;
};

/// Starts the social kit, reports the application's activation to it once per run, and freezes
/// the game while the kit's own interface covers it.
class MySocial : public engine::Component {
public:
    /// The running instance, or nullptr when there is none.
    static MySocial* instance();

    /// Reports an activation when the kit is already initialised; otherwise initialises it with
    /// InitCallback and OnHideGame as its callbacks.
    void SocialStartInit();
    /// The kit finished initialising: reports the activation when it succeeded; logs either way.
    void InitCallback();
    /// The kit hides the game behind its interface (false) or shows it again (true): sets the
    /// engine time scale to 0, resp. 1, whatever it was before.
    void OnHideGame(bool isGameShown);

    void Awake() override;
};

}  // namespace Game
