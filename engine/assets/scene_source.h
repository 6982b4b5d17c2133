#pragma once
// Scenes served from asset files: scene "Game" is <root>/Scenes/Game.json (format in loader.h).
//
//   world.SetSceneSource(engine::JsonSceneSource(world));
//   world.LoadSceneAsync("Game");
//
// A scene whose file does not exist is refused at once, leaving the current scene alone. The
// preparation works in slices, one per frame of an asynchronous load: read the file, parse it,
// then load each template the scene instances or names in an {"asset": path} reference (a
// list of levels in a field), one per slice; its progress counts those slices. The World then
// builds the scene's objects in one go, finding those templates built.

#include "engine/object/world.h"

namespace engine {

/// A scene source reading scenes of the asset root (Resources::Root()) into `world`.
SceneSource JsonSceneSource(World& world);

}  // namespace engine
