#pragma once
// GLSL of the quad shader that draws every QuadBatch (ui_batch.h): the sky, sprites, ribbons,
// particles, the interface and glyphs. The Shape numbers in ui_batch.h are this shader's.

namespace app {

constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uTransform;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vParams;
void main() {
    gl_Position = uTransform * vec4(aPosition, 1.0);
    vLocal = aLocal;
    vColor = aColor;
    vParams = aParams;
}
)";

// Shapes are signed distances in the quad's local coordinates (negative inside); fwidth turns
// them into a one-pixel soft edge at any size.
constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;

float Coverage(float d) {
    return clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
}
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float Arrow(vec2 p) {
    vec2 tip = vec2(0.0, 0.95);
    float sides = max(dot(p - tip, vec2(-0.7071, 0.7071)), dot(p - tip, vec2(0.7071, 0.7071)));
    float head = max(0.05 - p.y, sides);
    vec2 q = abs(p - vec2(0.0, -0.45)) - vec2(0.32, 0.5);
    return min(head, max(q.x, q.y));
}
float Finger(vec2 p) {
    float finger = Segment(p, vec2(0.0, -0.1), vec2(0.0, 0.75), 0.19);
    float palm = RoundBox(p - vec2(0.12, -0.55), vec2(0.42, 0.38), 0.22);
    float thumb = Segment(p, vec2(-0.25, -0.45), vec2(-0.55, -0.1), 0.14);
    return min(min(finger, palm), thumb);
}

void main() {
    if (vParams.w > 0.5) { fragColor = vColor; return; }
    int shape = int(vParams.x + 0.5);
    vec2 p = vLocal;
    float alpha = 1.0;
    if (shape == 1) {
        float d = texture(uAtlas, vLocal).r;
        alpha = clamp((d - vParams.y) / max(fwidth(d), 1e-4) + 0.5, 0.0, 1.0);
    } else {
        if (vParams.y >= 0.0) {
            // Radial fill: clockwise from the top, atan(x, y) is 0 there and grows to the right.
            float a = atan(p.x, p.y) / 6.2831853;
            if ((a < 0.0 ? a + 1.0 : a) > vParams.y) discard;
        }
        if (shape == 2) {
            vec2 halfSize = vParams.z >= 1.0 ? vec2(vParams.z, 1.0) : vec2(1.0, 1.0 / vParams.z);
            alpha = Coverage(RoundBox(p * halfSize, halfSize, 0.4));
        } else if (shape == 3) {
            alpha = Coverage(length(p) - 1.0);
        } else if (shape == 4) {
            alpha = Coverage(Arrow(p));
        } else if (shape == 5) {
            alpha = Coverage(Finger(p));
        } else if (shape == 6) {
            alpha = 1.0 - smoothstep(0.35, 1.0, length(p));
        }
    }
    float a = vColor.a * alpha;
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace app
