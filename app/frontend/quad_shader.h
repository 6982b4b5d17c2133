#pragma once
// GLSL of the quad shader that draws every QuadBatch (ui_batch.h): the sky, sprites, ribbons,
// particles, the interface and glyphs. The Shape numbers in ui_batch.h are this shader's, and
// the icon grid is GlyphAtlas's (font.h).

namespace app {

constexpr const char* kQuadVertex = R"(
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

// A software renderer runs every branch of the shader for every pixel, whatever the quad's
// shape, so the shapes share one rounded-box distance and one texture read rather than each
// having code of its own: what costs is the sum of all the code, not the shape drawn. Shapes are
// signed distances in the quad's local coordinates (negative inside); fwidth turns them into a
// one-pixel soft edge at any size.
//
// That sum is paid for every quad drawn with it, so the renderer draws runs of quads that need
// less with variants of the shader, chosen by the #define after the #version line (see
// QuadClass in gl_renderer.h): SOLID (plain colours: the sky's strips, the vignette, panels
// without corners), GLYPH (text), SHAPES (rounded rects and circles: a hard edge), SOFT (soft
// dots and shadows), ICON (icons), none of them cut by a radial fill; no define is the whole
// shader, for radial fills.
// Each variant gives its quads the same colours as the whole shader. SOLID keeps pixels of alpha
// 0, which the whole shader throws away: blending leaves what is under them as it was, and the
// quads drawn without blending (the sky's) are opaque. A discard would cost it the fast path a
// software renderer has for plain colours.
constexpr const char* kQuadFragment = R"(
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;

// GlyphAtlas: kIconColumns square cells per row, from the middle of the atlas down.
const float kIconColumns = 8.0;
const float kFirstIconShape = 16.0;

float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Where icon `shape` samples the atlas at local point p.
vec2 IconUv(float shape, vec2 p) {
    float cell = shape - kFirstIconShape;
    return (vec2(mod(cell, kIconColumns), 0.5 * kIconColumns + floor(cell / kIconColumns)) +
            vec2(0.5 + 0.5 * p.x, 0.5 - 0.5 * p.y)) / kIconColumns;
}

// Icons: tones 0..4, each step between two tones sharpened to one pixel.
float IconTone(float texel) {
    float tone = texel * 4.0;
    float step = floor(tone);
    return step + clamp((tone - step - 0.5) / max(fwidth(tone), 1e-3) + 0.5, 0.0, 1.0);
}

// Colour `c` at an icon tone: shadow, shade, the colour itself, highlight.
vec3 Toned(vec3 c, float tone) {
    vec3 toned = mix(c * 0.3, c * 0.7, clamp(tone - 1.0, 0.0, 1.0));
    toned = mix(toned, c, clamp(tone - 2.0, 0.0, 1.0));
    return mix(toned, mix(c, vec3(1.0), 0.8), clamp(tone - 3.0, 0.0, 1.0));
}

void main() {
#if defined(SOLID)
    fragColor = vColor;
#elif defined(GLYPH)
    float texel = texture(uAtlas, vLocal).r;
    float a = vColor.a * clamp((texel - vParams.y) / max(fwidth(texel), 1e-4) + 0.5, 0.0, 1.0);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
#elif defined(SHAPES)
    vec2 halfSize = vParams.z >= 1.0 ? vec2(vParams.z, 1.0) : vec2(1.0, 1.0 / vParams.z);
    float radius = vParams.x == 3.0 ? 1.0 : vParams.w;
    float d = RoundBox(vLocal * halfSize, halfSize, radius);
    float a = vColor.a * clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
#elif defined(SOFT)
    float shape = vParams.x;
    vec2 halfSize = vParams.z >= 1.0 ? vec2(vParams.z, 1.0) : vec2(1.0, 1.0 / vParams.z);
    float soft = shape == 4.0 ? 0.325 : (shape == 5.0 ? vParams.w : 0.0);
    float radius = shape == 3.0 ? 1.0 : (shape == 4.0 ? 0.675 : vParams.w);
    float d = RoundBox(vLocal * halfSize, halfSize - soft, radius);
    float edge = clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    float a = vColor.a * (soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : edge);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
#elif defined(ICON)
    float tone = IconTone(texture(uAtlas, IconUv(vParams.x, vLocal)).r);
    float a = vColor.a * clamp(tone, 0.0, 1.0);
    if (a <= 0.0) discard;
    fragColor = vec4(Toned(vColor.rgb, tone), a);
#else
    float shape = vParams.x;
    vec2 p = vLocal;
    if (vParams.y >= 0.0 && shape != 1.0) {
        // Radial fill: clockwise from the top, atan(x, y) is 0 there and grows to the right.
        float a = atan(p.x, p.y) / 6.2831853;
        if ((a < 0.0 ? a + 1.0 : a) > vParams.y) discard;
    }

    bool icon = shape > kFirstIconShape - 0.5;
    float texel = texture(uAtlas, icon ? IconUv(shape, p) : vLocal).r;

    // Rounded rect (2), circle (3), soft dot (4) and shadow (5).
    vec2 halfSize = vParams.z >= 1.0 ? vec2(vParams.z, 1.0) : vec2(1.0, 1.0 / vParams.z);
    float soft = shape == 4.0 ? 0.325 : (shape == 5.0 ? vParams.w : 0.0);
    float radius = shape == 3.0 ? 1.0 : (shape == 4.0 ? 0.675 : vParams.w);
    float d = RoundBox(p * halfSize, halfSize - soft, radius);
    float edge = clamp(0.5 - d / max(fwidth(d), 1e-5), 0.0, 1.0);
    float alpha = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : edge;
    float glyph = clamp((texel - vParams.y) / max(fwidth(texel), 1e-4) + 0.5, 0.0, 1.0);

    float tone = IconTone(texel);
    vec3 c = vColor.rgb;
    if (icon) {
        alpha = clamp(tone, 0.0, 1.0);
        c = Toned(c, tone);
    } else if (shape == 1.0) {
        alpha = glyph;
    } else if (shape == 0.0) {
        alpha = 1.0;
    }
    float a = vColor.a * alpha;
    if (a <= 0.0) discard;
    fragColor = vec4(c, a);
#endif
}
)";

}  // namespace app
