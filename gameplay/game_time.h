#pragma once
// The gameplay's one way to change the engine time scale: through the time manager, which keeps
// a pause in force over it.

namespace Game {

/// Asks the time manager for the engine time scale `scale` (0 stops time, 1 is normal speed).
/// Without a time manager an error is logged and nothing changes.
void SetGameTimescale(float scale);

}  // namespace Game
