#pragma once
// Registration of the core layer's component types, so that scenes and templates can place them.

namespace AppCore {

/// Registers every core component type under its own name (SceneManager, SceneButton,
/// TimeManager, PauseActivatable, PauseButton, InputController, LogManager, ...). Safe to call
/// more than once.
void RegisterCoreComponents();

}  // namespace AppCore
