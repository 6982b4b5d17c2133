/*
 * Binds eight render component types to the names they are registered under, one call for each
 * type; a new component type needs its own line in the function below.
 */
#include "engine/render/render.h"

#include "engine/assets/fields.h"

namespace engine {

void RegisterRenderComponents() {
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterComponent<SpriteRenderer>("SpriteRenderer");
    RegisterComponent<LineRenderer>("LineRenderer");
    RegisterComponent<TrailRenderer>("TrailRenderer");
    RegisterComponent<ParticleEffect>("ParticleEffect");
}

}  // namespace engine
