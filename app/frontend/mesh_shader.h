#pragma once
// GLSL of the instanced mesh shader: one primitive mesh drawn per instance with its model
// matrix, colour and parameters (InstanceData in scene_batch.h), lit by SceneLighting: the sun,
// hemisphere ambient light, a rim light on figures, and haze with distance.

namespace app {

// The sources start after the #version line, which the renderer puts first, and the defines
// of the variant (see MeshLight in scene_batch.h). With VERTEX_LIGHT each vertex is lit, and the
// pixels only get the haze, which follows the depth: a flat face (cubes, planes, quads) has one
// normal all over, so its light is the same at every pixel, and on a round mesh, which has no
// highlight, the light between the vertices is all but a straight line. With VERTEX_HAZE too
// (the world's meshes lit per vertex) the vertices also take the haze and the pixels have nothing
// left to do: the haze is nothing nearer than the play plane's surroundings and bends so gently
// further off that it is all but a straight line between a face's corners. The backdrop's far
// plain spans the whole haze, so it keeps it per pixel (its picture is drawn only when it
// changes). Without either, light and haze are per pixel: the figures' round pieces, whose rim
// light needs it, and the backdrop's round meshes. A software renderer pays the per-pixel code on
// every pixel, and the ground's boxes and the trees fill much of the screen.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProjection;
out vec4 vColor;
#ifdef VERTEX_LIGHT
uniform vec3 uToLight;
uniform vec3 uToCamera;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRimColor;
vec3 Lit(vec3 n, vec3 albedo, vec2 params);
#else
out vec3 vNormal;
flat out vec2 vParams;
#endif
#ifdef VERTEX_HAZE
uniform vec3 uHazeColor;
uniform vec3 uHaze;
uniform vec3 uTint;
vec4 Hazed(vec3 color, float emissive, float depth, float alpha);
#else
out float vDepth;
flat out float vEmissive;
#endif

void main() {
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
    // Scaling the normal by the inverse square of each axis's scale turns it as the inverse
    // transpose would for a rotation and scale, so squashed spheres shade like ellipsoids.
    mat3 m = mat3(iModel);
    vec3 normal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    // The distance in front of the camera: it varies linearly over a face, so it can be
    // interpolated however large the face (the backdrop's are).
    float depth = gl_Position.w;
#ifdef VERTEX_LIGHT
    vColor = vec4(Lit(normalize(normal), iColor.rgb, iParams.xy), iColor.a);
#else
    vColor = iColor;
    vNormal = normal;
    vParams = iParams.xy;
#endif
#ifdef VERTEX_HAZE
    vColor = Hazed(vColor.rgb, iParams.x, depth, vColor.a);
#else
    vDepth = depth;
    vEmissive = iParams.x;
#endif
}
)";

// The lighting and the haze, shared by the vertex and fragment shaders as the variant needs:
// the light of a surface of `albedo` with unit normal `n` from the sun, ambient light from a
// hemisphere, and on figures (`params.y`) a rim where the surface turns away from the camera;
// emissive things (`params.x`) keep their own colour. Haze fades a colour at `depth` into the
// horizon's; glowing things (the moon) shine through it more than lit ones. The tint goes on
// last.
constexpr const char* kMeshLighting = R"(
vec3 Lit(vec3 n, vec3 albedo, vec2 params) {
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 lit = albedo * (ambient + uLightColor * diffuse);
    // Figures catch light along their outline, which parts them from the ground behind. They
    // are small and far enough for the view direction to be the camera's everywhere on them.
    float edge = 1.0 - max(dot(n, uToCamera), 0.0);
    lit += uRimColor * (edge * edge * edge * params.y);
    return mix(lit, albedo, params.x);
}
)";

constexpr const char* kMeshHaze = R"(
vec4 Hazed(vec3 color, float emissive, float depth, float alpha) {
    float haze = smoothstep(uHaze.x, uHaze.y, depth) * uHaze.z;
    return vec4(mix(color, uHazeColor, haze * (1.0 - 0.6 * emissive)) * uTint, alpha);
}
)";

// Per pixel only what must be: filling pixels is what a software renderer pays for most.
constexpr const char* kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
#ifndef VERTEX_LIGHT
in vec3 vNormal;
flat in vec2 vParams;
uniform vec3 uToLight;
uniform vec3 uToCamera;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRimColor;
vec3 Lit(vec3 n, vec3 albedo, vec2 params);
#endif
#ifndef VERTEX_HAZE
in float vDepth;
flat in float vEmissive;
uniform vec3 uHazeColor;
uniform vec3 uHaze;
uniform vec3 uTint;
vec4 Hazed(vec3 color, float emissive, float depth, float alpha);
#endif
void main() {
    vec4 color = vColor;
#ifndef VERTEX_LIGHT
    color.rgb = Lit(normalize(vNormal), vColor.rgb, vParams);
#endif
#ifndef VERTEX_HAZE
    color = Hazed(color.rgb, vEmissive, vDepth, color.a);
#endif
    fragColor = color;
}
)";

// A band of rows of the picture of the sky and the backdrop (see picture_rows.h), tinted by
// uTint (slow motion; untinted, the renderer copies the rows as they are), one pixel per pixel
// across the whole target: a strip from the vertex numbers alone, from target row uRows.x up
// uRows.y rows of a uSize picture. The picture is stored upside down (its top row is texture
// row 0; see GlRenderer::DrawPictureStrip): drawn onto the screen (uTurnOver 1) the
// screen's row y reads its row uSize.y - 1 - y; drawn into another picture (uTurnOver 0), row
// for row.
constexpr const char* kImageVertex = R"(
uniform vec2 uRows;
uniform vec2 uSize;
uniform float uTurnOver;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    vec2 target = vec2(corner.x, (uRows.x + corner.y * uRows.y) / uSize.y);
    vUv = vec2(target.x, mix(target.y, 1.0 - target.y, uTurnOver));
    gl_Position = vec4(target * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Also after the #version line.
constexpr const char* kImageFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uImage, vUv).rgb * uTint, 1.0);
}
)";

}  // namespace app
