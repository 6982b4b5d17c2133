#include "app/frontend/scene_batch.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/figure.h"
#include "engine/animation/animator.h"
#include "engine/object/object.h"

namespace app {

const engine::Camera* MainCamera(const engine::RenderRegistry& registry) {
    for (const engine::Camera* c : registry.Cameras()) {
        if (c->object().CompareTag("MainCamera")) return c;
    }
    return registry.Cameras().empty() ? nullptr : registry.Cameras().front();
}

void SceneBatch::Build(const engine::RenderRegistry& registry, const engine::Camera& camera, float width,
                       float height) {
    viewProjection_ = camera.ProjectionMatrix(width / height) * camera.ViewMatrix();
    const engine::Transform& t = camera.transform();
    cameraPosition_ = t.Position();
    cameraForward_ = t.Forward();
    cameraRight_ = t.Right();
    cameraUp_ = t.Up();
    orthographic_ = camera.Orthographic();
    pixelsPerUnit_ = orthographic_ ? height / (2 * camera.OrthographicSize())
                                   : height / (2 * std::tan(glm::radians(camera.FieldOfView()) / 2));

    const engine::DirectionalLight sun = registry.Sun();
    const float length = glm::length(sun.direction);
    lighting_.toLight = length > 1e-6f ? -sun.direction / length : glm::vec3(0, 1, 0);
    lighting_.color = glm::vec3(sun.color) * sun.intensity;
    lighting_.ambient = glm::vec3(registry.Settings().AmbientColor());

    AddInstances(registry);
    flat_.Clear();
    AddSprites(registry);
    AddLines(registry);
    AddTrails(registry);
    AddParticles(registry);
}

void SceneBatch::AddInstances(const engine::RenderRegistry& registry) {
    registry.CollectMeshInstances(collected_);
    static const engine::Pose kRestPose;
    for (const engine::SkinnedMeshRenderer* skinned : registry.SkinnedMeshes()) {
        const auto* animator = dynamic_cast<const engine::Animator*>(skinned->PoseSource());
        AppendFigure(skinned->transform().LocalToWorld(), animator ? animator->CurrentPose() : kRestPose,
                     skinned->Materials(), collected_);
    }

    // Counting sort into pass × kind × level of detail.
    slots_.resize(collected_.size());
    std::array<int, kSlots> counts{};
    for (size_t i = 0; i < collected_.size(); ++i) {
        const engine::MeshInstance& m = collected_[i];
        const bool mirrored = glm::determinant(glm::mat3(m.world)) < 0;
        const MeshPass pass = m.color.a < 0.999f
                                  ? (mirrored ? MeshPass::TranslucentMirrored : MeshPass::Translucent)
                                  : (mirrored ? MeshPass::OpaqueMirrored : MeshPass::Opaque);
        const auto slot = static_cast<std::uint8_t>(Slot(pass, m.mesh, Detail(m.world)));
        slots_[i] = slot;
        ++counts[slot];
    }
    std::array<int, kSlots> next{};
    int first = 0;
    for (size_t s = 0; s < kSlots; ++s) {
        next[s] = first;
        ranges_[s] = {first, counts[s]};
        first += counts[s];
    }
    instances_.resize(collected_.size());
    for (size_t i = 0; i < collected_.size(); ++i) {
        const engine::MeshInstance& m = collected_[i];
        InstanceData& d = instances_[static_cast<size_t>(next[slots_[i]]++)];
        d.model = m.world;
        d.color = m.color;
        d.params = {m.emissive ? 1.0f : 0.0f, 0, 0, 0};
    }
}

int SceneBatch::Detail(const glm::mat4& model) const {
    // Half the largest axis: the radius of the round part of a unit sphere, capsule or cylinder.
    const float radius = 0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
    float pixels = radius * pixelsPerUnit_;
    if (!orthographic_) {
        const float depth = glm::dot(glm::vec3(model[3]) - cameraPosition_, cameraForward_);
        if (depth <= radius) return kDetailLevels - 1;  // around or behind the camera
        pixels /= depth;
    }
    return DetailForRadius(pixels);
}

int SceneBatch::Count(MeshPass pass, engine::PrimitiveMesh mesh) const {
    int count = 0;
    for (int d = 0; d < kDetailLevels; ++d) count += Range(pass, mesh, d).count;
    return count;
}

const SpriteLook& SceneBatch::Look(const std::string& sprite) {
    auto it = looks_.find(sprite);
    if (it == looks_.end()) it = looks_.emplace(sprite, LookForSprite(sprite)).first;
    return it->second;
}

void SceneBatch::AddSprites(const engine::RenderRegistry& registry) {
    sprites_.assign(registry.Sprites().begin(), registry.Sprites().end());
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const auto* a, const auto* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (const engine::SpriteRenderer* sprite : sprites_) {
        if (sprite->Color().a <= 0) continue;
        const SpriteLook& look = Look(sprite->Sprite());
        const glm::mat4 m = sprite->transform().LocalToWorld();
        const auto corner = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
        std::array<glm::vec2, 4> local = RotatedQuad(look.quarterTurns);
        if (sprite->FlipX()) {
            std::swap(local[0], local[1]);
            std::swap(local[2], local[3]);
        }
        const glm::vec3 sx = glm::vec3(m[0]), sy = glm::vec3(m[1]);
        const float ly = glm::length(sy);
        flat_.Add({corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(-0.5f, 0.5f), corner(0.5f, 0.5f)}, local,
                  sprite->Color(),
                  {static_cast<float>(look.shape), -1, ly > 0 ? glm::length(sx) / ly : 1, 0});
    }
}

void SceneBatch::AddLines(const engine::RenderRegistry& registry) {
    for (const engine::LineRenderer* line : registry.Lines()) {
        const std::vector<glm::vec3>& positions = line->Positions();
        const size_t n = positions.size();
        if (n < 2) continue;
        const glm::mat4 toWorld = line->UseWorldSpace() ? glm::mat4(1) : line->transform().LocalToWorld();
        const size_t count = line->Loop() ? n + 1 : n;
        points_.clear();
        for (size_t i = 0; i < count; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(count - 1);
            points_.push_back({glm::vec3(toWorld * glm::vec4(positions[i % n], 1)),
                               glm::mix(line->StartWidth(), line->EndWidth(), f),
                               glm::mix(line->StartColor(), line->EndColor(), f)});
        }
        AddRibbon();
    }
}

void SceneBatch::AddTrails(const engine::RenderRegistry& registry) {
    for (const engine::TrailRenderer* trail : registry.Trails()) {
        const std::vector<engine::TrailPoint>& points = trail->Points();
        if (points.size() < 2) continue;
        const double now = trail->world().time().ScaledTime();
        const float life = std::max(trail->Time(), 1e-6f);
        points_.clear();
        // Head (newest) first, fading with the age of each point.
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            const float age = std::clamp(static_cast<float>(now - it->time) / life, 0.0f, 1.0f);
            points_.push_back({it->position, trail->Width(), trail->ColorAt(age)});
        }
        AddRibbon();
    }
}

void SceneBatch::AddRibbon() {
    const size_t n = points_.size();
    glm::vec3 previousSide = cameraUp_;
    glm::vec3 lastLeft{0}, lastRight{0};
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = points_[i].position;
        const glm::vec3 tangent =
            points_[std::min(i + 1, n - 1)].position - points_[i > 0 ? i - 1 : 0].position;
        const glm::vec3 toCamera = orthographic_ ? -cameraForward_ : cameraPosition_ - p;
        glm::vec3 side = glm::cross(tangent, toCamera);
        const float length = glm::length(side);
        // Seen end-on (or a repeated point) the ribbon has no width direction: keep the last one.
        side = length > 1e-6f ? side / length : previousSide;
        previousSide = side;
        const glm::vec3 half = side * (points_[i].width / 2);
        const glm::vec3 left = p - half, right = p + half;
        if (i > 0) {
            QuadVertex* v = flat_.Append();
            const glm::vec4 params{static_cast<float>(Shape::Solid), -1, 1, 0};
            v[0] = {lastLeft, {-1, -1}, points_[i - 1].color, params};
            v[1] = {lastRight, {1, -1}, points_[i - 1].color, params};
            v[2] = {left, {-1, 1}, points_[i].color, params};
            v[3] = {right, {1, 1}, points_[i].color, params};
        }
        lastLeft = left;
        lastRight = right;
    }
}

void SceneBatch::AddParticles(const engine::RenderRegistry& registry) {
    const glm::vec4 params{static_cast<float>(Shape::SoftDot), -1, 1, 0};
    for (const engine::ParticleEffect* effect : registry.ParticleEffects()) {
        for (const engine::Particle& particle : effect->Particles()) {
            // Particles fade out over their life, so they vanish rather than pop.
            glm::vec4 color = particle.color;
            color.a *= std::clamp(1 - particle.age / std::max(particle.lifetime, 1e-6f), 0.0f, 1.0f);
            if (color.a <= 0) continue;
            const glm::vec3 r = cameraRight_ * (particle.size / 2), u = cameraUp_ * (particle.size / 2);
            const glm::vec3 c = particle.position;
            flat_.Add({c - r - u, c + r - u, c - r + u, c + r + u}, kFullQuad, color, params);
        }
    }
}

}  // namespace app
