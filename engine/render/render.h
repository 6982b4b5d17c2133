#pragma once
// Render data: cameras, lights, mesh, skinned mesh, sprite, line and trail renderers, particle
// effects, and the registry and settings the front end draws from. No drawing happens here.

#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/registry.h"
#include "engine/render/renderers.h"
#include "engine/render/trail.h"

namespace engine {

/// Registers every render component type with the asset field tables (idempotent).
void RegisterRenderComponents();

}  // namespace engine
