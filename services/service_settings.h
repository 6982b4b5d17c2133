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
    /// Time-outs of the periodic check's request: only a backstop for a transfer nobody waits
    /// for any more. The check's own limit, 8 seconds of scaled time, decides when a hanging
    /// probe counts as no connection; in slow motion (time scale 0.1) that is 80 real seconds,
    /// so the backstop lies well beyond it. The check cancels the request at its limit.
    engine::HttpOptions monitorTimeouts{.connectTimeoutSeconds = 600, .totalTimeoutSeconds = 600};

    /// The settings of the running game.
    static ServiceSettings& Get();
};

}  // namespace Game
