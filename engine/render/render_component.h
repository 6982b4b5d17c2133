#pragma once
// Base of every component the render registry lists (cameras, lights and renderers).
//
// A render component joins its world's RenderRegistry when it becomes enabled on an active
// object and leaves it when it is disabled, deactivated or destroyed, so the registry always
// holds exactly the enabled ones on active objects. Without a RenderRegistry module in the
// world nothing is listed (nothing would draw it); a registry added later picks up the
// components already enabled.

#include <glm/glm.hpp>

#include "engine/object/component.h"

namespace engine {

/// Colours are RGBA with components in [0, 1].
using Rgba = glm::vec4;

enum class RenderKind { Camera, Light, Mesh, SkinnedMesh, Sprite, Line, Trail, Particles };

class RenderComponent : public Component {
public:
    RenderKind Kind() const { return kind_; }

    /// Overrides must call these so the registry stays in step.
    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit RenderComponent(RenderKind kind) : kind_(kind) {}

private:
    RenderKind kind_;
};

}  // namespace engine
