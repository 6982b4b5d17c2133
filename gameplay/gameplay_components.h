#pragma once
// Registration of the component types of gameplay/ (level flow, player, foes, slow-motion drawing,
// setting looks), so scenes and templates can place them and Instantiate can copy them. The
// groups are registered one by one by tests that build a headless world of just those parts.

namespace Game {

/// Registers every component type of gameplay/ under its own name. Safe to call more than once.
void RegisterGameplayComponents();

/// Registers GameController, LevelData and LevelGenerator under their own names. Safe to call
/// more than once.
void RegisterFlowComponents();

/// Registers PlayerController, CheckPoint, CameraController, SwordsTrail and JointFollower under
/// their own names. Safe to call more than once.
void RegisterPlayerComponents();

/// Registers SlowMotionMode, Tutorial, SwipeLine and PointersController under their own names.
/// Safe to call more than once.
void RegisterSlashComponents();

/// Registers Enemy, Bullet, Hostage, Rope and HangingCrate under their own names. Safe to call
/// more than once.
void RegisterFoesComponents();

}  // namespace Game
