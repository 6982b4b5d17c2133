#include "app/frontend/icon_painter.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/font.h"

namespace app {

namespace {

using glm::vec2;

// Tones (ui_batch.h).
constexpr float kOutline = 1, kShade = 2, kBase = 3, kLight = 4;
// Width of the outline around each part, in drawing units (the cell spans −1..1).
constexpr float kLine = 0.08f;

// Signed distances (negative inside) of the parts icons are made of.
float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
float Box(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float Capsule(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// An ellipse of half axes `ab`, near enough to a distance for shapes a few texels across.
float Ellipse(vec2 p, vec2 c, vec2 ab) {
    return (glm::length((p - c) / ab) - 1) * std::min(ab.x, ab.y);
}
// Any simple polygon, corners in order.
template <size_t N>
float Polygon(vec2 p, const std::array<vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Crossings of the edge by a ray from p towards +x flip the sign (inside or out).
        const bool fromBelow = p.y >= v[i].y;
        const bool toAbove = p.y < v[j].y;
        const bool leftOf = e.x * w.y > e.y * w.x;
        if ((fromBelow && toAbove && leftOf) || (!fromBelow && !toAbove && !leftOf)) sign = -sign;
    }
    return sign * std::sqrt(d);
}
float Ring(float d, float halfWidth) {
    return std::abs(d) - halfWidth;
}
float Cut(float d, float away) {
    return std::max(d, -away);
}
// `p` turned clockwise by `degrees` about the origin.
vec2 Turn(vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
vec2 MirrorX(vec2 p) {
    return {std::abs(p.x), p.y};
}
// The part of a shape `d` seen from `c` between two directions (degrees counter-clockwise from
// +x, `from` < `to`); outside them the distance is that to the nearer bounding ray.
float Sector(float d, vec2 p, vec2 c, float from, float to) {
    const vec2 q = Turn(p - c, (from + to) / 2);
    const float outside = std::abs(glm::degrees(std::atan2(q.y, q.x))) - (to - from) / 2;
    if (outside <= 0) return d;
    return std::max(d, glm::length(q) * std::sin(glm::radians(std::min(outside, 90.0f))));
}

// Paints tones into a square cell, shape by shape.
class IconPainter {
public:
    explicit IconPainter(int size)
        : size_(size),
          texel_(2.0f / static_cast<float>(size)),
          tones_(static_cast<size_t>(size * size), 0.0f) {}

    // Paints `tone` where `d` < 0, with a one-texel soft edge. Blocks of texels far from the
    // edge are decided from their centre alone: a distance changes no faster than the position.
    template <class F>
    void Fill(const F& d, float tone) {
        constexpr int kBlock = 8;
        const float reach = (static_cast<float>(kBlock) * 0.75f + 1) * texel_;
        for (int by = 0; by < size_; by += kBlock) {
            for (int bx = 0; bx < size_; bx += kBlock) {
                const float centre = d(At(static_cast<float>(bx) + kBlock / 2.0f - 0.5f,
                                          static_cast<float>(by) + kBlock / 2.0f - 0.5f));
                if (centre > reach) continue;
                for (int y = by; y < std::min(by + kBlock, size_); ++y) {
                    for (int x = bx; x < std::min(bx + kBlock, size_); ++x) {
                        const float cover =
                            centre < -reach
                                ? 1.0f
                                : std::clamp(
                                      0.5f - d(At(static_cast<float>(x), static_cast<float>(y))) / texel_,
                                      0.0f, 1.0f);
                        float& t = tones_[static_cast<size_t>(y * size_ + x)];
                        t += (tone - t) * cover;
                    }
                }
            }
        }
    }

    // The shape in `tone` inside an outline kLine wide.
    template <class F>
    void Sticker(const F& d, float tone) {
        Fill([&](vec2 p) { return d(p) - kLine; }, kOutline);
        Fill(d, tone);
    }

    void Write(std::vector<std::uint8_t>& out) const {
        out.resize(tones_.size());
        for (size_t i = 0; i < tones_.size(); ++i)
            out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(tones_[i], 0.0f, 4.0f) * 63.75f));
    }

private:
    vec2 At(float x, float y) const { return {-1 + (x + 0.5f) * texel_, 1 - (y + 0.5f) * texel_}; }

    int size_;
    float texel_;
    std::vector<float> tones_;
};

// A light arc near the upper left of a round part: the glint of a lit surface.
void Glint(IconPainter& paint, vec2 c, float r) {
    paint.Fill([&](vec2 p) { return Sector(Ring(Circle(p, c, r), 0.035f), p, c, 105, 160); }, kLight);
}

void Face(IconPainter& paint) {
    paint.Sticker([](vec2 p) { return Circle(p, {0, 0}, 0.84f); }, kBase);
    Glint(paint, {0, 0}, 0.68f);
}

void DrawCoin(IconPainter& paint) {
    paint.Sticker([](vec2 p) { return Circle(p, {0, 0}, 0.84f); }, kShade);
    paint.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.68f); }, kBase);
    paint.Fill([](vec2 p) { return Ring(Box(p, {0, 0}, {0.22f, 0.22f}, 0.05f), 0.05f); }, kShade);
    Glint(paint, {0, 0}, 0.76f);
}

void DrawLevel(IconPainter& paint, Icon icon) {
    paint.Sticker([](vec2 p) { return Circle(p, {0, 0}, 0.84f); }, kBase);
    if (icon == Icon::LevelDone) {
        paint.Sticker(
            [](vec2 p) {
                return std::min(Capsule(p, {-0.4f, 0.02f}, {-0.12f, -0.28f}, 0.11f),
                                Capsule(p, {-0.12f, -0.28f}, {0.42f, 0.32f}, 0.11f));
            },
            kLight);
    } else if (icon == Icon::LevelCurrent) {
        paint.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.52f); }, kOutline);
        paint.Fill([](vec2 p) { return Circle(p, {0, 0}, 0.44f); }, kLight);
    } else {
        paint.Fill(
            [](vec2 p) {
                const float body = Box(p, {0, -0.2f}, {0.34f, 0.26f}, 0.07f);
                const float shackle =
                    std::min(std::max(Ring(Circle(p, {0, 0.16f}, 0.21f), 0.07f), 0.16f - p.y),
                             Capsule(MirrorX(p), {0.21f, 0.16f}, {0.21f, -0.02f}, 0.07f));
                return std::min(body, shackle);
            },
            kOutline);
        paint.Fill([](vec2 p) { return Circle(p, {0, -0.17f}, 0.08f); }, kShade);
    }
}

void DrawSkull(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            return std::min(Circle(p, {0, 0.14f}, 0.7f), Box(p, {0, -0.46f}, {0.38f, 0.32f}, 0.14f));
        },
        kBase);
    Glint(paint, {0, 0.14f}, 0.56f);
    paint.Fill(
        [](vec2 p) {
            const float eyes = Ellipse(MirrorX(p), {0.28f, 0.04f}, {0.2f, 0.18f});
            const float nose =
                Polygon(p, std::array<vec2, 3>{vec2{0, -0.12f}, {0.09f, -0.3f}, {-0.09f, -0.3f}});
            float teeth = Capsule(p, {-0.3f, -0.52f}, {0.3f, -0.52f}, 0.025f);
            for (float x : {-0.17f, 0.0f, 0.17f})
                teeth = std::min(teeth, Capsule(p, {x, -0.44f}, {x, -0.68f}, 0.025f));
            return std::min({eyes, nose, teeth});
        },
        kOutline);
}

void DrawSensei(IconPainter& paint) {
    paint.Sticker([](vec2 p) { return Circle(p, {0, 0.72f}, 0.14f); }, kShade);  // the bun
    paint.Sticker(
        [](vec2 p) {
            return std::min(Circle(p, {0, 0.14f}, 0.6f), Circle(MirrorX(p), {0.6f, 0.1f}, 0.14f));
        },
        kBase);
    Glint(paint, {0, 0.14f}, 0.48f);
    paint.Sticker(
        [](vec2 p) {
            const vec2 m = MirrorX(p);
            const float beard =
                Polygon(m,
                        std::array<vec2, 5>{
                            vec2{0, -0.02f}, {0.5f, -0.02f}, {0.28f, -0.56f}, {0, -0.82f}, {0, -0.02f}}) -
                0.03f;
            const float brows = Capsule(m, {0.12f, 0.3f}, {0.44f, 0.36f}, 0.07f);
            return std::min(beard, brows);
        },
        kLight);
    paint.Fill([](vec2 p) { return Capsule(MirrorX(p), {0.14f, 0.14f}, {0.36f, 0.16f}, 0.035f); }, kOutline);
    paint.Fill([](vec2 p) { return Capsule(p, {-0.14f, -0.22f}, {0.14f, -0.22f}, 0.035f); }, kOutline);
}

// A hooded head with an eye slit; `angry` adds heavy brows and a scar, else a headband's tails.
void DrawNinja(IconPainter& paint, bool angry) {
    paint.Sticker(
        [](vec2 p) {
            return std::min(Capsule(p, {0.5f, 0.42f}, {0.78f, 0.58f}, 0.07f),
                            Capsule(p, {0.5f, 0.4f}, {0.78f, 0.24f}, 0.07f));
        },
        kShade);
    paint.Sticker([](vec2 p) { return Circle(p, {-0.04f, 0}, 0.8f); }, kBase);
    Glint(paint, {-0.04f, 0}, 0.66f);
    paint.Sticker([](vec2 p) { return Box(p, {-0.04f, 0.06f}, {0.56f, 0.16f}, 0.1f); }, kLight);
    paint.Fill(
        [angry](vec2 p) {
            const vec2 m = MirrorX(p + vec2{0.04f, 0});
            const float eyes = Circle(m, {0.22f, 0.04f}, 0.075f);
            if (!angry) return eyes;
            const float brows = Capsule(m, {0.06f, 0.12f}, {0.46f, 0.3f}, 0.065f);
            const float scar = Capsule(p, {0.08f, 0.36f}, {0.36f, -0.3f}, 0.03f);
            return std::min({eyes, brows, scar});
        },
        kOutline);
}

void DrawSamurai(IconPainter& paint) {
    paint.Sticker([](vec2 p) { return Circle(p, {0, -0.12f}, 0.56f); }, kLight);  // the face
    paint.Fill(
        [](vec2 p) {
            const vec2 m = MirrorX(p);
            const float eyes = Capsule(m, {0.12f, -0.12f}, {0.32f, -0.06f}, 0.04f);
            const float moustache = Capsule(m, {0.04f, -0.4f}, {0.36f, -0.52f}, 0.045f);
            return std::min(eyes, moustache);
        },
        kOutline);
    paint.Sticker(
        [](vec2 p) {
            return Capsule(MirrorX(p), {0.08f, 0.5f}, {0.46f, 0.78f}, 0.07f);
        },
        kLight);  // the crest
    paint.Sticker(
        [](vec2 p) {
            const float dome = std::max(Circle(p, {0, 0.04f}, 0.68f), 0.04f - p.y);
            const float brim = Box(p, {0, 0.04f}, {0.84f, 0.09f}, 0.05f);
            return std::min(dome, brim);
        },
        kBase);
    Glint(paint, {0, 0.04f}, 0.54f);
}

void DrawSun(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            float rays = Circle(p, {0, 0}, 0.5f);
            for (int k = 0; k < 8; ++k) {
                const vec2 dir = Turn({1, 0}, static_cast<float>(k) * 45.0f);
                rays = std::min(rays, Capsule(p, dir * 0.62f, dir * 0.8f, 0.075f));
            }
            return rays;
        },
        kBase);
    Glint(paint, {0, 0}, 0.36f);
}

void DrawMoon(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            return Cut(Circle(p, {-0.08f, 0}, 0.78f), Circle(p, {0.28f, 0.22f}, 0.62f));
        },
        kBase);
    paint.Sticker(
        [](vec2 p) {
            return std::min(Circle(p, {0.55f, -0.52f}, 0.09f), Circle(p, {0.62f, 0.66f}, 0.07f));
        },
        kLight);
}

void DrawSnowflake(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            float flake = 1e9f;
            for (int k = 0; k < 6; ++k) {
                const vec2 dir = Turn({0, 1}, static_cast<float>(k) * 60.0f);
                flake = std::min(flake, Capsule(p, {0, 0}, dir * 0.8f, 0.07f));
                const vec2 at = dir * 0.48f;
                flake = std::min(flake, Capsule(p, at, at + Turn(dir, 50) * 0.26f, 0.055f));
                flake = std::min(flake, Capsule(p, at, at + Turn(dir, -50) * 0.26f, 0.055f));
            }
            return flake;
        },
        kBase);
}

void DrawGear(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            float gear = Circle(p, {0, 0}, 0.62f);
            for (int k = 0; k < 8; ++k)
                gear = std::min(
                    gear, Box(Turn(p, static_cast<float>(k) * 45.0f), {0, 0.7f}, {0.15f, 0.16f}, 0.04f));
            return Cut(gear, Circle(p, {0, 0}, 0.25f));
        },
        kBase);
    paint.Fill([](vec2 p) { return Ring(Circle(p, {0, 0}, 0.42f), 0.04f); }, kShade);
}

float Notes(vec2 p) {
    const float heads = std::min(Ellipse(Turn(p - vec2{-0.42f, -0.54f}, 25), {0, 0}, {0.25f, 0.18f}),
                                 Ellipse(Turn(p - vec2{0.4f, -0.4f}, 25), {0, 0}, {0.25f, 0.18f}));
    const float stems = std::min(Capsule(p, {-0.2f, -0.5f}, {-0.2f, 0.56f}, 0.055f),
                                 Capsule(p, {0.62f, -0.36f}, {0.62f, 0.7f}, 0.055f));
    const float beam =
        Polygon(p, std::array<vec2, 4>{vec2{-0.25f, 0.5f}, {0.67f, 0.64f}, {0.67f, 0.86f}, {-0.25f, 0.72f}});
    return std::min({heads, stems, beam});
}

float Speaker(vec2 p) {
    const float box = Box(p, {-0.52f, 0}, {0.17f, 0.21f}, 0.03f);
    const float cone = Polygon(
        p, std::array<vec2, 4>{vec2{-0.42f, 0.21f}, {-0.04f, 0.56f}, {-0.04f, -0.56f}, {-0.42f, -0.21f}});
    return std::min(box, cone) - 0.02f;
}

void Strike(IconPainter& paint) {
    paint.Sticker([](vec2 p) { return Capsule(p, {-0.72f, 0.72f}, {0.72f, -0.72f}, 0.07f); }, kLight);
}

void DrawMusic(IconPainter& paint, bool off) {
    paint.Sticker(Notes, kBase);
    if (off) Strike(paint);
}

void DrawSound(IconPainter& paint, bool off) {
    paint.Sticker(
        [off](vec2 p) {
            if (off) return Speaker(p);
            const float waves = Sector(std::min(Ring(Circle(p, {0.02f, 0}, 0.36f), 0.055f),
                                                Ring(Circle(p, {0.02f, 0}, 0.64f), 0.055f)),
                                       p, {0.02f, 0}, -50, 50);
            return std::min(Speaker(p), waves);
        },
        kBase);
    if (off) Strike(paint);
}

void DrawSwords(IconPainter& paint) {
    // Drawn at 86% so the pommels stay inside the cell.
    constexpr float kSize = 0.86f;
    for (float side : {1.0f, -1.0f}) {
        const auto part = [side](vec2 a, vec2 b, float r) {
            return [=](vec2 p) { return Capsule(vec2{side * p.x, p.y} / kSize, a, b, r) * kSize; };
        };
        paint.Sticker(part({-0.5f, -0.5f}, {0.78f, 0.78f}, 0.07f), kLight);
        paint.Sticker(part({-0.86f, -0.86f}, {-0.58f, -0.58f}, 0.09f), kShade);
        paint.Sticker(part({-0.7f, -0.38f}, {-0.38f, -0.7f}, 0.06f), kBase);
    }
}

void DrawDojo(IconPainter& paint) {
    paint.Sticker([](vec2 p) { return Box(p, {0, -0.42f}, {0.58f, 0.42f}, 0.02f); }, kLight);
    paint.Fill([](vec2 p) { return Box(p, {0, -0.56f}, {0.17f, 0.28f}, 0.02f); }, kOutline);
    paint.Sticker(
        [](vec2 p) {
            const float roof = Polygon(
                MirrorX(p), std::array<vec2, 5>{
                                vec2{0, 0.62f}, {0.3f, 0.62f}, {0.55f, 0.32f}, {0.86f, 0.08f}, {0, 0.08f}});
            return std::min(roof, Box(p, {0, 0.7f}, {0.4f, 0.06f}, 0.03f));
        },
        kBase);
}

void DrawArrow(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            return Polygon(MirrorX(p),
                           std::array<vec2, 5>{
                               vec2{0, 0.8f}, {0.58f, 0.18f}, {0.24f, 0.18f}, {0.24f, -0.8f}, {0, -0.8f}}) -
                   0.04f;
        },
        kBase);
}

void DrawFinger(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            const float finger = Capsule(p, {0.0f, -0.1f}, {0.0f, 0.7f}, 0.16f);
            const float palm = Box(p, {0.12f, -0.5f}, {0.4f, 0.34f}, 0.2f);
            const float thumb = Capsule(p, {-0.28f, -0.42f}, {-0.56f, -0.1f}, 0.13f);
            return std::min({finger, palm, thumb});
        },
        kBase);
    paint.Fill(
        [](vec2 p) {
            return std::min(Capsule(p, {0.24f, -0.2f}, {0.24f, -0.36f}, 0.025f),
                            Capsule(p, {0.4f, -0.22f}, {0.4f, -0.36f}, 0.025f));
        },
        kShade);
}

void DrawFace(IconPainter& paint, Icon icon) {
    Face(paint);
    paint.Fill(
        [icon](vec2 p) {
            const vec2 m = MirrorX(p);
            if (icon == Icon::FaceDead) {
                const vec2 e = m - vec2{0.3f, 0.14f};
                const float eyes = std::min(Capsule(e, {-0.13f, -0.13f}, {0.13f, 0.13f}, 0.06f),
                                            Capsule(e, {-0.13f, 0.13f}, {0.13f, -0.13f}, 0.06f));
                return std::min(eyes, Capsule(p, {-0.26f, -0.38f}, {0.26f, -0.38f}, 0.06f));
            }
            const float eyes = Ellipse(m, {0.28f, 0.1f}, {0.12f, 0.17f});
            if (icon == Icon::FaceHappy) {
                const float mouth = std::max(Circle(p, {0, -0.16f}, 0.44f), p.y + 0.16f);
                return std::min(eyes, mouth);
            }
            const float brows = Capsule(m, {0.14f, 0.46f}, {0.46f, 0.36f}, 0.055f);
            const float frown = std::max(Ring(Circle(p, {0, -0.66f}, 0.3f), 0.06f), -0.46f - p.y);
            return std::min({eyes, brows, frown});
        },
        kOutline);
    if (icon == Icon::FaceHappy) {
        paint.Fill(
            [](vec2 p) {
                return std::max(Circle(p, {0, -0.5f}, 0.18f), Circle(p, {0, -0.16f}, 0.36f));
            },
            kShade);
    }
}

void DrawPlay(IconPainter& paint) {
    paint.Sticker(
        [](vec2 p) {
            return Polygon(p, std::array<vec2, 3>{vec2{-0.36f, 0.6f}, {0.62f, 0}, {-0.36f, -0.6f}}) - 0.08f;
        },
        kBase);
}

void DrawPause(IconPainter& paint) {
    paint.Sticker([](vec2 p) { return Box(MirrorX(p), {0.28f, 0}, {0.15f, 0.56f}, 0.06f); }, kBase);
}

void DrawLogo(IconPainter& paint) {
    // The game's emblem: a sun cut in two by one stroke of a blade, the upper half knocked a
    // little along the cut, and the blade's bright streak lying in the gap.
    const vec2 along = glm::normalize(vec2{1, 0.42f});
    const vec2 across{-along.y, along.x};
    const vec2 knock = along * 0.12f + across * 0.06f;
    const auto half = [&](bool upper) {
        return [=](vec2 p) {
            const vec2 q = upper ? p - knock : p;
            const float side = glm::dot(q, across);
            return Cut(Circle(q, {0, 0}, 0.74f), upper ? -side - 0.05f : side - 0.05f);
        };
    };
    paint.Sticker(half(false), kShade);
    paint.Sticker(half(true), kBase);
    Glint(paint, knock, 0.6f);
    // The streak: widest where the blade passed the middle, tapering to points at both ends.
    paint.Sticker(
        [&](vec2 p) {
            const float t = glm::dot(p, along), s = glm::dot(p, across);
            const float width = 0.055f * std::max(0.0f, 1 - (t * t) / (0.92f * 0.92f));
            return std::max(std::abs(s - 0.01f) - width, std::abs(t) - 0.92f);
        },
        kLight);
}

}  // namespace

void DrawIcon(Icon icon, int size, std::vector<std::uint8_t>& out) {
    IconPainter paint(size);
    switch (icon) {
        case Icon::Coin:
            DrawCoin(paint);
            break;
        case Icon::LevelDone:
        case Icon::LevelCurrent:
        case Icon::LevelLocked:
            DrawLevel(paint, icon);
            break;
        case Icon::Skull:
            DrawSkull(paint);
            break;
        case Icon::BossSensei:
            DrawSensei(paint);
            break;
        case Icon::BossNinja:
            DrawNinja(paint, true);
            break;
        case Icon::BossSamurai:
            DrawSamurai(paint);
            break;
        case Icon::Sun:
            DrawSun(paint);
            break;
        case Icon::Moon:
            DrawMoon(paint);
            break;
        case Icon::Snowflake:
            DrawSnowflake(paint);
            break;
        case Icon::Enemy:
            DrawNinja(paint, false);
            break;
        case Icon::Gear:
            DrawGear(paint);
            break;
        case Icon::Music:
        case Icon::MusicOff:
            DrawMusic(paint, icon == Icon::MusicOff);
            break;
        case Icon::Sound:
        case Icon::SoundOff:
            DrawSound(paint, icon == Icon::SoundOff);
            break;
        case Icon::Swords:
            DrawSwords(paint);
            break;
        case Icon::Dojo:
            DrawDojo(paint);
            break;
        case Icon::Play:
            DrawPlay(paint);
            break;
        case Icon::Pause:
            DrawPause(paint);
            break;
        case Icon::Arrow:
            DrawArrow(paint);
            break;
        case Icon::Finger:
            DrawFinger(paint);
            break;
        case Icon::FaceWorried:
        case Icon::FaceHappy:
        case Icon::FaceDead:
            DrawFace(paint, icon);
            break;
        case Icon::Logo:
            DrawLogo(paint);
            break;
        case Icon::Count:
            break;
    }
    paint.Write(out);
}

std::optional<Icon> IconNamed(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "Coin",        "LevelDone", "LevelCurrent", "LevelLocked", "Skull",    "BossSensei", "BossNinja",
        "BossSamurai", "Sun",       "Moon",         "Snowflake",   "Enemy",    "Gear",       "Music",
        "MusicOff",    "Sound",     "SoundOff",     "Swords",      "Dojo",     "Play",       "Pause",
        "Arrow",       "Finger",    "FaceWorried",  "FaceHappy",   "FaceDead", "Logo"};
    static_assert(std::size(kNames) == static_cast<size_t>(Icon::Count));
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (kNames[i] == name) return static_cast<Icon>(i);
    }
    return std::nullopt;
}

void BakeIcons(GlyphAtlas& atlas) {
    static_assert(static_cast<int>(Icon::Count) <= GlyphAtlas::kIconCount);
    std::vector<std::uint8_t> cell;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        DrawIcon(static_cast<Icon>(i), atlas.IconCellSize(), cell);
        atlas.WriteIcon(i, cell.data());
    }
}
}  // namespace app
