/*
 * Applies one small step to each live object of a subtree (tween its alpha, shift its sorting
 * order, test its name) and moves a thrown object frame by frame in a coroutine. Both kinds of
 * fade go through FadeAlpha, which gives the world's tweens a getter and a setter, so alpha
 * changes after the call has returned. The name searches share FindInChildren and differ only in
 * their predicate.
 */
#include "util/etransform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/render/renderers.h"
#include "engine/tween/transform_tweens.h"

namespace Game::Extensions::ETransform {

namespace {

float Alpha(const engine::SpriteRenderer& sprite) {
    return sprite.Color().a;
}

void SetAlpha(engine::SpriteRenderer& sprite, float alpha) {
    glm::vec4 color = sprite.Color();
    color.a = alpha;
    sprite.SetColor(color);
}

engine::Tween FadeAlpha(engine::SpriteRenderer& sprite, float endValue, float duration) {
    return sprite.world().tweens().ToProperty(sprite, &Alpha, &SetAlpha, endValue, duration);
}

void AddToOrder(engine::Object& t, int delta) {
    if (auto* sprite = t.GetComponent<engine::SpriteRenderer>())
        sprite->SetSortingOrder(sprite->SortingOrder() + delta);
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

template <typename Matches>
engine::Object* FindInChildren(engine::Object& t, const Matches& matches) {
    const auto& children = t.Children();
    for (engine::Object* child : children) {
        if (!child->IsDestroyed() && matches(*child)) return child;
    }
    // Reached only when no direct child matches, so a shallow match wins over a deeper one. If
    // children A and B each hold a match, B's is returned.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->IsDestroyed()) continue;
        if (engine::Object* found = FindInChildren(**child, matches)) return found;
    }
    return nullptr;
}

}  // namespace

engine::Object& GetBaseParent(engine::Object& t) {
    engine::Object* top = &t;
    while (top->Parent()) top = top->Parent();
    return *top;
}

void FadeToActiveRecursively(engine::Object& t, float endValue, float duration, bool active) {
    for (engine::Object* child : t.Children()) {
        if (!child->IsDestroyed()) FadeToActiveRecursively(*child, endValue, duration, true);
    }
    auto* sprite = t.GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    // Read before the tween starts, because at completion the renderer holds endValue. A sprite at
    // 0.8 faded to 0 is set back to 0.8, ready for its next showing.
    const float oldAlpha = Alpha(*sprite);
    // The tween watches the renderer, so this runs only while the renderer (and its object) lives.
    FadeAlpha(*sprite, endValue, duration).OnComplete([sprite, oldAlpha, active] {
        SetAlpha(*sprite, oldAlpha);
        sprite->object().SetActive(active);
    });
}

engine::Tween FadeRecursively(engine::Object& t, float endValue, float duration,
                              std::optional<float> startValue) {
    std::stack<engine::SpriteRenderer*> sprites;
    GetComponentsInChildrenRecursively(t, sprites);
    if (auto* own = t.GetComponent<engine::SpriteRenderer>()) sprites.push(own);
    for (; !sprites.empty(); sprites.pop()) {
        engine::SpriteRenderer& sprite = *sprites.top();
        if (startValue) SetAlpha(sprite, *startValue);
        FadeAlpha(sprite, endValue, duration);
    }
    // The fades' own handles are dropped, so the caller gets a separate timer, which exists even
    // when the subtree has no sprites.
    return t.world().tweens().DelayedCall(duration, [] {});
}

void ChangeOrder(engine::Object& t, int changeDelta) {
    for (engine::Object* child : t.Children()) {
        if (!child->IsDestroyed()) ChangeOrder(*child, changeDelta);
    }
    AddToOrder(t, changeDelta);
}

void ChangeOrderRecursively(engine::Object& t, int value) {
    ChangeOrder(t, value);
}

void ChangeOrderRecursively(engine::Object& t, int value, std::span<engine::Object* const> ignoreList) {
    for (engine::Object* child : t.Children()) {
        if (child->IsDestroyed() ||
            std::find(ignoreList.begin(), ignoreList.end(), child) != ignoreList.end()) {
            continue;
        }
        ChangeOrder(*child, value);
    }
    // Only children are tested, so t's own sprite shifts even if t is in ignoreList.
    AddToOrder(t, value);
}

engine::Object* FindByNamePartInChildren(engine::Object& t, std::string_view nameContains) {
    return FindInChildren(t, [nameContains](const engine::Object& o) {
        return o.Name().find(nameContains) != std::string::npos;
    });
}

engine::Object* FindByNamePartToLowerInChildren(engine::Object& t, std::string_view nameContainsToLower) {
    return FindInChildren(t, [nameContainsToLower](const engine::Object& o) {
        // Only the name is lowered; a search text with an ASCII capital matches nothing.
        return ToLowerAscii(o.Name()).find(nameContainsToLower) != std::string::npos;
    });
}

engine::Routine ProjectileMotion(engine::Object& t, glm::vec2 targetPos, glm::vec2 offset, bool changeScale,
                                 std::function<void()> nextAction, float gravity) {
    // Held as a Ref: the flight spans frames and the object may be destroyed meanwhile.
    const engine::Ref<engine::Object> thrown(t);
    engine::World& world = t.world();
    engine::Transform& transform = t.transform();
    const glm::vec3 start = transform.Position();

    const float dx = targetPos.x - start.x;
    const float dy = targetPos.y - start.y;
    const float degrees = std::atan2(dy, dx) * 57.29578f;
    const float radians = degrees * 0.017453292f;
    // Range formula for level ground, solved for speed. From (0, 0) to (4, 4) with gravity 9.81
    // and no offset, the angle is 45 degrees, speed is √39.24 ≈ 6.26, vx ≈ 4.43, vy ≈ 8.43 and the
    // flight about 0.9 s.
    const float speed = std::sqrt(dx / (std::sin(2 * radians) / gravity));
    const float vx = speed * std::cos(radians) + offset.x;
    const float vy = offset.y + dy + speed * std::sin(radians);
    const float flightTime = dx / vx;

    const glm::vec3 landedScale(0.25f, 0.25f, 0);
    // A target at (4, -4) from the origin makes the root's argument negative, so speed is NaN. A
    // vx of 0 can make the time infinite, and the loop below would not end.
    if (!std::isfinite(speed) || !std::isfinite(flightTime) || !(flightTime > 0)) {
        engine::LogWarning("ProjectileMotion: no arc from ({}, {}) to ({}, {}); '{}' is placed at the target",
                           start.x, start.y, targetPos.x, targetPos.y, t.Name());
        transform.SetPosition({targetPos.x, targetPos.y, start.z});
        if (changeScale) transform.SetLocalScale(landedScale);
        if (nextAction) nextAction();
        co_return;
    }

    if (changeScale) {
        // Runs on its own 1.2 s, whatever the flight time: after a 0.9 s flight, nextAction comes
        // before the final scale.
        engine::TweenScale(world.tweens(), transform, {0.6f, 0.6f, 0}, 1.2f)
            .OnComplete([&transform, landedScale] { transform.SetLocalScale(landedScale); });
    }

    float elapsed = 0;
    while (elapsed < flightTime) {
        // transform is a plain reference, so each frame checks that the object still lives before
        // using it.
        if (!thrown) co_return;
        const float dt = world.time().DeltaTime();
        // Uses the velocity at the frame's start, as elapsed grows afterwards: with vy 8.43 and
        // steps of 0.1 s, the first rise is 0.843, the second about 0.745.
        const glm::vec3 step(vx * dt, dt * (vy - gravity * elapsed), 0);
        transform.SetPosition(transform.Position() + transform.Rotation() * step);
        elapsed += dt;
        co_await engine::NextFrame{};
    }
    // The object may have been destroyed during the last wait, after which the loop can end
    // without its own check.
    if (!thrown) co_return;
    if (nextAction) nextAction();
}

}  // namespace Game::Extensions::ETransform
