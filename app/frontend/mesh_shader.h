#pragma once
// GLSL of the instanced mesh shader: one primitive mesh drawn per instance with its model
// matrix, colour and parameters (InstanceData in scene_batch.h), lit by SceneLighting.

namespace app {

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
flat out float vEmissive;
void main() {
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
    vNormal = mat3(iModel) * aNormal;
    vColor = iColor;
    vEmissive = iParams.x;
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
flat in float vEmissive;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    // Ambient light comes a little more from above, so faces turned from the sun keep a shape.
    vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
    vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse);
    fragColor = vec4(mix(lit, vColor.rgb, vEmissive), vColor.a);
}
)";

}  // namespace app
