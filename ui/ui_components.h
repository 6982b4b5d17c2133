#pragma once
// Registration of the component types of ui/ (the interface manager, the death beat's flash and
// reason, the safe-area fit), so scenes and templates can place them and Instantiate can copy
// them.

namespace Game {

/// Registers every component type of ui/ under its own name. Safe to call more than once.
void RegisterInterfaceComponents();

}  // namespace Game
