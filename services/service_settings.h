#pragma once
// Settings of the outside services that the app fills in before the start-up scene loads.

#include <string>

#include "engine/net/http.h"

namespace Game {

struct ServiceSettings {
    /// Web page the internet monitor fetches to tell whether the internet is reachable: a
    /// well-known public page over plain HTTP. Empty means the run is offline: every check
    /// fails at once without touching the network (the app empties it for --offline).
    std::string probeUrl = "http://example.com/";
    /// Time-outs of the blocking check made when the monitor starts. Kept short so that a
    /// start without network reaches the game in a few seconds.
    engine::HttpOptions probeTimeouts{.connectTimeoutSeconds = 2, .totalTimeoutSeconds = 3};
    /// Time-outs of the periodic check's request. Longer than the 8 seconds of scaled time the
    /// check waits, so that its own limit decides when a hanging probe counts as no connection.
    engine::HttpOptions monitorTimeouts{.connectTimeoutSeconds = 10, .totalTimeoutSeconds = 12};

    /// The settings of the running game.
    static ServiceSettings& Get();
};

}  // namespace Game
