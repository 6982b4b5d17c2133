/*
 * Turns a frame's registry of meshes, figures, sprites, lines, trails and particles into instance
 * lists and flat quads for one camera. Build works out the camera's numbers and the lighting
 * first, because the collecting steps read them. Meshes below the camera form a backdrop set with
 * a hash of what shapes its look; other meshes and the figures form the world set, which is culled
 * to the view. The rest become quads in flat_, appended from ground shadows through to particles.
 * AppendSky and SlowMotionLook add screen-sized quads to a batch the caller passes in.
 */
#include "app/frontend/scene_batch.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/figure.h"
#include "app/frontend/skin_looks.h"
#include "engine/animation/animator.h"
#include "engine/object/object.h"

namespace app {

// The first camera tagged MainCamera wins, in registry order; with no such tag the first camera
// stands in, and with no cameras the result is null.
const engine::Camera* MainCamera(const engine::RenderRegistry& registry) {
    for (const engine::Camera* c : registry.Cameras()) {
        if (c->object().CompareTag("MainCamera")) return c;
    }
    return registry.Cameras().empty() ? nullptr : registry.Cameras().front();
}

SceneLighting LightingFor(const engine::DirectionalLight& sun, const engine::RenderSettings& settings) {
    SceneLighting l;
    const float length = glm::length(sun.direction);
    // The sun's direction is the way its light travels, so it is negated to point at the light. A
    // direction of no length would divide by zero, and counts as light from straight above.
    l.toLight = length > 1e-6f ? -sun.direction / length : glm::vec3(0, 1, 0);
    const engine::SkyMaterial& sky = settings.Sky();
    l.color = glm::vec3(sun.color) * glm::vec3(sky.sunlight) * sun.intensity;
    const glm::vec3 ambient(settings.AmbientColor());
    // Light bounced off sunlit ground and earth comes back warm.
    l.groundAmbient = ambient * glm::vec3(0.95f, 0.8f, 0.62f) * glm::vec3(sky.sunlight);
    l.skyAmbient = ambient;
    // The same test as in AppendSky: with both colours at alpha 0 no sky is drawn, so there is no
    // horizon colour to fade into, and rim and haze keep their defaults.
    if (sky.topColor.a > 0 || sky.horizonColor.a > 0) {
        l.skyAmbient = ambient * 0.8f + glm::vec3(sky.topColor) * 0.3f;
        const glm::vec3 horizon(sky.horizonColor);
        l.rimColor = glm::mix(horizon, glm::vec3(1), 0.3f) * 0.5f;
        l.hazeColor = horizon;
        // The play plane is some 25 units from the camera and stays clear; the backdrop far
        // beyond it fades most of the way into the sky.
        l.haze = {40, 260, 0.85f};
    }
    return l;
}

// The order matters. AddInstances culls with viewPlanes_, picks detail with pixelsPerUnit_ and
// hashes lighting_ and horizon_, so these are set before it. AddShadows needs the footprints
// AddInstances leaves and the tops CollectGround gathers. The height must not be zero, as the
// aspect divides by it.
void SceneBatch::Build(const engine::RenderRegistry& registry, const engine::Camera& camera, float width,
                       float height) {
    viewProjection_ = camera.ProjectionMatrix(width / height) * camera.ViewMatrix();
    // A point p is in view when −w ≤ x, y, z ≤ w for (x, y, z, w) = viewProjection p: each side
    // is the fourth row plus or minus one of the others.
    const glm::mat4 rows = glm::transpose(viewProjection_);
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // Divided by the length of its normal, a plane gives a point's distance in world units
            // when dotted with it, positive inside. DropOutsideView relies on that to compare it
            // with a radius.
            const glm::vec4 plane = rows[3] + (side ? -1.0f : 1.0f) * rows[axis];
            viewPlanes_[static_cast<size_t>(axis * 2 + side)] = plane / glm::length(glm::vec3(plane));
        }
    }
    const engine::Transform& t = camera.transform();
    cameraPosition_ = t.Position();
    cameraForward_ = t.Forward();
    cameraRight_ = t.Right();
    cameraUp_ = t.Up();
    orthographic_ = camera.Orthographic();
    // Screen pixels covered by one world unit: anywhere in a parallel view, at depth 1 in a
    // perspective one. With 1080 rows, an orthographic size of 5 gives 1080 / 10 = 108, and a 60°
    // field of view gives 1080 / (2 × tan 30°), about 935. Detail divides the latter by depth.
    pixelsPerUnit_ = orthographic_
                         ? height / (2 * camera.OrthographicSize())
                         : height / (2 * std::tan(glm::radians(camera.FieldOfViewFor(width / height)) / 2));

    // The horizon lies in the level direction ahead. As a direction (w = 0) it leaves out where
    // the camera is, so the result is the same, bit for bit, wherever it goes. A parallel view
    // has no horizon: the sky's colours meet in the middle.
    const glm::vec3 level(cameraForward_.x, 0, cameraForward_.z);
    const float levelLength = glm::length(level);
    const glm::vec4 clip =
        viewProjection_ * glm::vec4(levelLength > 1e-4f ? level / levelLength : cameraForward_, 0);
    // Horizon height as a fraction of the screen from the bottom. A camera looking level gets
    // clip.y = 0 and so 0.5. Tilting it moves the value, past 0 or 1 if need be, and AppendSky
    // clamps it.
    if (orthographic_)
        horizon_ = 0.5f;
    else
        horizon_ = clip.w > 1e-6f ? 0.5f + 0.5f * clip.y / clip.w : (cameraForward_.y > 0 ? -1.0f : 2.0f);

    lighting_ = LightingFor(registry.Sun(), registry.Settings());
    lighting_.toCamera = -cameraForward_;

    AddInstances(registry, camera);
    flat_.Clear();
    CollectGround(registry);
    AddShadows();
    AddSprites(registry);
    AddLines(registry);
    AddTrails(registry);
    AddParticles(registry);
}

namespace {

// FNV-1a over the bytes of plain values, for the backdrop key.
class KeyHash {
public:
    // Hashes the value's own bytes, so T must hold its data directly: a string would be hashed by
    // its pointers, not its text. The order of the calls counts too, since each byte is mixed into
    // the result of those before it.
    template <typename T>
    void Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

// Splits the meshes into world and backdrop, appends the figures' parts to the world, then culls
// and groups. The backdrop's key takes in its instances, the projection, the lighting and the
// sky's colours, but not the camera's position, so a camera that only moves leaves the key as it
// was.
void SceneBatch::AddInstances(const engine::RenderRegistry& registry, const engine::Camera& camera) {
    const engine::Object* cameraObject = &camera.object();
    KeyHash key;
    collected_.clear();
    backdropCollected_.clear();
    for (const engine::MeshRenderer* mesh : registry.Meshes()) {
        const engine::MeshInstance instance{mesh->WorldMatrix(), mesh->Color(), mesh->Mesh(),
                                            mesh->Emissive(), mesh->CastShadows()};
        // Below the camera? The local values on the way up place it relative to the camera, and
        // stay the same, bit for bit, while the camera moves.
        const engine::Transform* t = &mesh->transform();
        while (t && &t->object() != cameraObject) t = t->parent();
        // The walk ran past the root without meeting the camera, so the mesh belongs to the world.
        if (!t) {
            collected_.push_back(instance);
            continue;
        }
        backdropCollected_.push_back(instance);
        key.Add(instance.color);
        key.Add(instance.mesh);
        key.Add(instance.emissive);
        // Stops short of the camera's own transform, which would change the key with each move.
        for (t = &mesh->transform(); &t->object() != cameraObject; t = t->parent()) {
            key.Add(t->LocalPosition());
            key.Add(t->LocalRotation());
            key.Add(t->LocalScale());
        }
    }
    // Instances from this index on are parts of figures. DropOutsideView and Group tell figures
    // from scenery by it alone, so scenery must not be added to collected_ after this point.
    size_t figuresFrom = collected_.size();
    footprints_.clear();
    // Stands in for a figure whose pose source is missing or is not an Animator.
    static const engine::Pose kRestPose;
    for (const engine::SkinnedMeshRenderer* skinned : registry.SkinnedMeshes()) {
        const auto* animator = dynamic_cast<const engine::Animator*>(skinned->PoseSource());
        const engine::Pose& pose = animator ? animator->CurrentPose() : kRestPose;
        footprints_.push_back(AppendFigure(skinned->transform().LocalToWorld(), pose, skinned->Materials(),
                                           collected_, FigureLookFor(skinned->MeshId())));
        AppendSkinExtras(skinned->MeshId(), skinned->transform().LocalToWorld(), pose, skinned->Materials(),
                         collected_);
    }
    // Must come before grouping, as it changes both the list and figuresFrom. The backdrop is not
    // culled. Its figuresFrom below is its full size, which marks none of it as figures.
    DropOutsideView(figuresFrom);
    Group(collected_, figuresFrom, false, world_);
    Group(backdropCollected_, backdropCollected_.size(), true, backdrop_);

    key.Add(pixelsPerUnit_);
    key.Add(viewProjection_[0][0]);  // the aspect
    key.Add(camera.NearClip());
    key.Add(camera.FarClip());
    key.Add(orthographic_);
    key.Add(horizon_);
    // A copy with a white tint is hashed, so that a tint fading in or out does not change the key.
    SceneLighting lighting = lighting_;
    lighting.tint = glm::vec3(1);
    key.Add(lighting);
    const engine::SkyMaterial& sky = registry.Settings().Sky();
    key.Add(sky.topColor);
    key.Add(sky.horizonColor);
    backdropKey_ = key.Value();
}

// The first loop notes each instance's slot and counts them, the second turns the counts into
// start positions, the third puts each instance in its place. Instances keep their collected order
// within a slot; only the opaque passes are then sorted by depth.
void SceneBatch::Group(const std::vector<engine::MeshInstance>& collected, size_t figuresFrom, bool backdrop,
                       MeshGroups& groups) {
    // Counting sort into pass × kind × level of detail × light.
    constexpr size_t kSlots = MeshGroups::kSlots;
    static_assert(kSlots <= 256, "a slot number must fit in slots_");
    slots_.resize(collected.size());
    std::array<int, kSlots> counts{};
    for (size_t i = 0; i < collected.size(); ++i) {
        const engine::MeshInstance& m = collected[i];
        // A negative determinant means the scale mirrors the mesh, which reverses the winding of
        // its triangles, so such instances are kept in passes of their own.
        const bool mirrored = glm::determinant(glm::mat3(m.world)) < 0;
        const MeshPass pass = m.color.a < 0.999f
                                  ? (mirrored ? MeshPass::TranslucentMirrored : MeshPass::Translucent)
                                  : (mirrored ? MeshPass::OpaqueMirrored : MeshPass::Opaque);
        // Only round meshes have a detail to choose; others use level 0. Round parts of figures
        // and of the backdrop are lit per pixel, while other instances make do with light per
        // vertex.
        const bool round = HasLevelsOfDetail(m.mesh);
        const MeshLight light =
            round && (backdrop || i >= figuresFrom) ? MeshLight::PerPixel : MeshLight::PerVertex;
        const auto slot = static_cast<std::uint8_t>(
            MeshGroups::Slot(pass, m.mesh, round ? Detail(m.mesh, m.world) : 0, light));
        slots_[i] = slot;
        ++counts[slot];
    }
    std::array<int, kSlots> next{};
    int first = 0;
    // Each slot starts where the one before it ends: counts of 3, 0 and 2 give starts of 0, 3 and
    // 3. ranges_ keeps the start, while next moves on as the loop below fills the slot.
    for (size_t s = 0; s < kSlots; ++s) {
        next[s] = first;
        groups.ranges_[s] = {first, counts[s]};
        first += counts[s];
    }
    groups.instances_.resize(collected.size());
    for (size_t i = 0; i < collected.size(); ++i) {
        const engine::MeshInstance& m = collected[i];
        InstanceData& d = groups.instances_[static_cast<size_t>(next[slots_[i]]++)];
        d.model = m.world;
        d.color = m.color;
        d.params = {m.emissive ? 1.0f : 0.0f, i >= figuresFrom ? 1.0f : 0.0f, 0, 0};
    }
    // Opaque groups go near to far: the depth test then turns away most of what lies behind,
    // before it is shaded, and filling pixels is what a software renderer pays for most.
    const auto depth = [&](const InstanceData& d) {
        return glm::dot(glm::vec3(d.model[3]) - cameraPosition_, cameraForward_);
    };
    for (MeshPass pass : {MeshPass::Opaque, MeshPass::OpaqueMirrored}) {
        for (int k = 0; k < engine::kPrimitiveMeshCount; ++k) {
            for (int detail = 0; detail < kDetailLevels; ++detail) {
                for (MeshLight light : {MeshLight::PerVertex, MeshLight::PerPixel}) {
                    const InstanceRange r =
                        groups.Range(pass, static_cast<engine::PrimitiveMesh>(k), detail, light);
                    std::sort(
                        groups.instances_.begin() + r.first, groups.instances_.begin() + r.first + r.count,
                        [&](const InstanceData& a, const InstanceData& b) { return depth(a) < depth(b); });
                }
            }
        }
    }
}

// Tests a sphere around each instance and drops it only when the sphere lies wholly beyond one
// plane, so some instances near a corner of the view stay though unseen. The list is packed in
// place, in order: `kept` never passes `i`, so no unread entry is overwritten. figuresFrom shrinks
// by the scenery dropped: 10 with 3 dropped becomes 7.
void SceneBatch::DropOutsideView(size_t& figuresFrom) {
    size_t kept = 0, keptBeforeFigures = 0;
    for (size_t i = 0; i < collected_.size(); ++i) {
        const engine::MeshInstance& m = collected_[i];
        // The longest axis is used, so that a mesh stretched one way still fits within its sphere.
        const float scale = std::max({glm::length(glm::vec3(m.world[0])), glm::length(glm::vec3(m.world[1])),
                                      glm::length(glm::vec3(m.world[2]))});
        const glm::vec4 centre(glm::vec3(m.world[3]), 1);
        const float radius = BoundingRadius(m.mesh) * scale;
        const bool outside = std::any_of(viewPlanes_.begin(), viewPlanes_.end(), [&](const glm::vec4& plane) {
            return glm::dot(plane, centre) < -radius;
        });
        if (outside) continue;
        if (i < figuresFrom) ++keptBeforeFigures;
        collected_[kept++] = m;
    }
    collected_.resize(kept);
    figuresFrom = keptBeforeFigures;
}

int SceneBatch::Detail(engine::PrimitiveMesh mesh, const glm::mat4& model) const {
    // Half the largest axis that bends the outline: the radius of the round part of a unit
    // sphere or capsule (whose caps stretch along its length), or of a cylinder (straight along
    // its length, round only across it).
    const float across = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    const float radius =
        0.5f * (mesh == engine::PrimitiveMesh::Cylinder ? across
                                                        : std::max(across, glm::length(glm::vec3(model[1]))));
    // A sphere scaled by 2 has radius 1; at 935 pixels per unit and depth 25 it comes to about 37
    // pixels. A parallel view skips the division, since distance shrinks nothing there.
    float pixels = radius * pixelsPerUnit_;
    if (!orthographic_) {
        const float depth = glm::dot(glm::vec3(model[3]) - cameraPosition_, cameraForward_);
        // Returning here also keeps a zero or negative depth out of the division below.
        if (depth <= radius) return kDetailLevels - 1;  // around or behind the camera
        pixels /= depth;
    }
    return DetailForRadius(pixels);
}

// One cube instance per pass, all with a zero matrix: every vertex lands on the same point, so the
// triangles have no area and fill no pixels. Instance p is stored at index p, which is what range
// {p, 1} refers to.
MeshGroups MeshGroups::Unseen(MeshLight light) {
    MeshGroups groups;
    for (int p = 0; p < kMeshPasses; ++p) {
        groups.ranges_[Slot(static_cast<MeshPass>(p), engine::PrimitiveMesh::Cube, 0, light)] = {p, 1};
        groups.instances_.push_back({glm::mat4(0), glm::vec4(0), glm::vec4(0)});
    }
    return groups;
}

// Adds up the slots Group spread one mesh over, by level of detail and by light.
int MeshGroups::Count(MeshPass pass, engine::PrimitiveMesh mesh) const {
    int count = 0;
    for (int d = 0; d < kDetailLevels; ++d) {
        count += Range(pass, mesh, d, MeshLight::PerVertex).count +
                 Range(pass, mesh, d, MeshLight::PerPixel).count;
    }
    return count;
}

// Records the top face of each cube tagged Ground as a line from left to right plus a range of z,
// which is the form AddShadows searches.
void SceneBatch::CollectGround(const engine::RenderRegistry& registry) {
    ground_.clear();
    for (const engine::MeshRenderer* mesh : registry.Meshes()) {
        if (mesh->Mesh() != engine::PrimitiveMesh::Cube || !mesh->object().CompareTag("Ground")) continue;
        const glm::mat4 m = mesh->WorldMatrix();
        const auto at = [&](float x, float z) { return glm::vec3(m * glm::vec4(x, 0.5f, z, 1)); };
        glm::vec3 left = at(-0.5f, 0), right = at(0.5f, 0);
        // A turned or mirrored box can have its ends the other way round. AddShadows needs left.x
        // to be the smaller, both for its range test and for its interpolation.
        if (left.x > right.x) std::swap(left, right);
        const float z0 = at(0, -0.5f).z, z1 = at(0, 0.5f).z;
        ground_.push_back({left, right, std::min(z0, z1), std::max(z0, z1)});
    }
}

void SceneBatch::AddShadows() {
    // In the quad shader these are the shape, the radial fill (negative for none), the ratio of
    // width to height, and the corner radius.
    const glm::vec4 params{static_cast<float>(Shape::SoftDot), -1, 1, 0};
    for (const FigureFootprint& f : footprints_) {
        const glm::vec3 sole = f.centre;
        // The highest ground top under the figure; soles may sink a little into a slope.
        const GroundEdge* below = nullptr;
        float top = -1e9f;
        for (const GroundEdge& g : ground_) {
            if (sole.x < g.left.x || sole.x > g.right.x || sole.z < g.nearZ || sole.z > g.farZ) continue;
            // The height of a sloped top directly under the figure: from 0 at the left to 2 at the
            // right, a quarter of the way along gives 0.5. A top with almost no width takes its
            // right end's height instead of dividing by zero.
            const float run = g.right.x - g.left.x;
            const float y =
                run > 1e-6f ? glm::mix(g.left.y, g.right.y, (sole.x - g.left.x) / run) : g.right.y;
            // At scale 1 with soles at 2, a top at 2.2 still counts and one at 2.3 does not. A top
            // above the soles gives a height of 0, not a negative one.
            if (y <= sole.y + 0.25f * f.scale && y > top) {
                top = y;
                below = &g;
            }
        }
        const float height = below ? std::max(0.0f, sole.y - top) : 0;
        if (height >= kShadowReach * f.scale) below = nullptr;
        glm::vec3 along(1, 0, 0), centre = sole;
        float fade = 0;
        if (below) {
            // The shadow's width follows the slope, while its depth stays along the world's z.
            along = glm::normalize(below->right - below->left);
            centre = {sole.x, top, sole.z};
            fade = height / (kShadowReach * f.scale);
        }
        // Just above the turf, which stands a hair above its box.
        centre.y += 0.03f;
        // The shadow shrinks and pales as the figure rises: at half of kShadowReach, fade is 0.5,
        // giving 0.75 of the size and half the alpha.
        const float size = f.scale * (1 - 0.5f * fade);
        const glm::vec3 u = along * (kShadowWidth * size / 2), w(0, 0, kShadowDepth * size / 2);
        const glm::vec4 color(0.02f, 0.05f, 0.03f, kShadowAlpha * (1 - fade));
        flat_.Add({centre - u - w, centre + u - w, centre - u + w, centre + u + w}, kFullQuad, color, params);
    }
}

// Looks are kept by sprite name, so LookForSprite runs once for each name and not on each frame.
const SpriteLook& SceneBatch::Look(const std::string& sprite) {
    auto it = looks_.find(sprite);
    if (it == looks_.end()) it = looks_.emplace(sprite, LookForSprite(sprite)).first;
    return it->second;
}

void SceneBatch::AddSprites(const engine::RenderRegistry& registry) {
    sprites_.assign(registry.Sprites().begin(), registry.Sprites().end());
    // A stable sort, so sprites with the same sorting order stay in registry order and do not swap
    // from frame to frame.
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const auto* a, const auto* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (const engine::SpriteRenderer* sprite : sprites_) {
        if (sprite->Color().a <= 0) continue;
        const SpriteLook& look = Look(sprite->Sprite());
        const glm::mat4 m = sprite->transform().LocalToWorld();
        const auto corner = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0, 1)); };
        std::array<glm::vec2, 4> local = RotatedQuad(look.quarterTurns);
        // The corners run bottom left, bottom right, top left, top right, so swapping within each
        // pair mirrors the picture left to right. It is done after the quarter turns, which makes
        // the flip follow the sprite's own x axis whatever the turn.
        if (sprite->FlipX()) {
            std::swap(local[0], local[1]);
            std::swap(local[2], local[3]);
        }
        const glm::vec3 sx = glm::vec3(m[0]), sy = glm::vec3(m[1]);
        const float ly = glm::length(sy);
        // A look with a colour of its own replaces the sprite's, but keeps the sprite's alpha so
        // that fading still works.
        const engine::Rgba color =
            look.color ? engine::Rgba(*look.color, sprite->Color().a) : sprite->Color();
        flat_.Add({corner(-0.5f, -0.5f), corner(0.5f, -0.5f), corner(-0.5f, 0.5f), corner(0.5f, 0.5f)}, local,
                  color, {static_cast<float>(look.shape), -1, ly > 0 ? glm::length(sx) / ly : 1, 0});
    }
}

void SceneBatch::AddLines(const engine::RenderRegistry& registry) {
    for (const engine::LineRenderer* line : registry.Lines()) {
        const std::vector<glm::vec3>& positions = line->Positions();
        const size_t n = positions.size();
        if (n < 2) continue;
        const glm::mat4 toWorld = line->UseWorldSpace() ? glm::mat4(1) : line->transform().LocalToWorld();
        // A loop visits its first point again at the end, through i % n below. With 4 points the
        // count is 5 and f runs 0, 0.25, 0.5, 0.75, 1, so the closing stretch reaches the end
        // width and colour.
        const size_t count = line->Loop() ? n + 1 : n;
        points_.clear();
        for (size_t i = 0; i < count; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(count - 1);
            points_.push_back({glm::vec3(toWorld * glm::vec4(positions[i % n], 1)),
                               glm::mix(line->StartWidth(), line->EndWidth(), f),
                               glm::mix(line->StartColor(), line->EndColor(), f)});
        }
        // Both ribbons are made from the same points_: the soft glow is appended first, so that
        // the whitened core comes after it.
        AddRibbon(Shape::SoftDot, kGlowWidth, kGlowAlpha, 0);
        AddRibbon(Shape::Solid, 1, 1, kCoreWhite);
    }
}

void SceneBatch::AddTrails(const engine::RenderRegistry& registry) {
    for (const engine::TrailRenderer* trail : registry.Trails()) {
        const std::vector<engine::TrailPoint>& points = trail->Points();
        if (points.size() < 2) continue;
        const double now = trail->world().time().ScaledTime();
        // Keeps a trail time of zero from dividing by zero; points older than the trail's time are
        // clamped to age 1.
        const float life = std::max(trail->Time(), 1e-6f);
        points_.clear();
        // Head (newest) first, fading and narrowing with the age of each point.
        for (auto it = points.rbegin(); it != points.rend(); ++it) {
            const float age = std::clamp(static_cast<float>(now - it->time) / life, 0.0f, 1.0f);
            points_.push_back(
                {it->position, trail->Width() * glm::mix(1.0f, kTrailTailWidth, age), trail->ColorAt(age)});
        }
        AddRibbon(Shape::SoftDot, 1, 1, 0);
    }
}

// Joins the points in points_ with one quad per stretch, turned to face the camera. Each quad
// starts on the very edge where the last one ended, so the ribbon has no gaps at bends; n points
// give n − 1 quads.
void SceneBatch::AddRibbon(Shape shape, float widthScale, float alphaScale, float whiten) {
    const size_t n = points_.size();
    // Used if the very first point has no width direction of its own.
    glm::vec3 previousSide = cameraUp_;
    glm::vec3 lastLeft{0}, lastRight{0};
    glm::vec4 lastColor{0};
    // A soft ribbon fades across its width only: its local y stays 0 along the length.
    const float along = shape == Shape::SoftDot ? 0.0f : 1.0f;
    const glm::vec4 params{static_cast<float>(shape), -1, 1, 0};
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = points_[i].position;
        // Taken from the point before to the point after, which turns the edge halfway at a bend.
        // At either end the missing neighbour is replaced by the point itself.
        const glm::vec3 tangent =
            points_[std::min(i + 1, n - 1)].position - points_[i > 0 ? i - 1 : 0].position;
        const glm::vec3 toCamera = orthographic_ ? -cameraForward_ : cameraPosition_ - p;
        // At right angles to both the ribbon and the line of sight, so the ribbon shows its full
        // width.
        glm::vec3 side = glm::cross(tangent, toCamera);
        const float length = glm::length(side);
        // Seen end-on (or a repeated point) the ribbon has no width direction: keep the last one.
        side = length > 1e-6f ? side / length : previousSide;
        previousSide = side;
        const glm::vec3 half = side * (points_[i].width * widthScale / 2);
        const glm::vec3 left = p - half, right = p + half;
        const glm::vec4 c = points_[i].color;
        const glm::vec4 color(glm::mix(glm::vec3(c), glm::vec3(1), whiten), c.a * alphaScale);
        // The first point only sets the starting edge; there is no stretch behind it yet.
        if (i > 0) {
            QuadVertex* v = flat_.Append();
            v[0] = {lastLeft, {-1, -along}, lastColor, params};
            v[1] = {lastRight, {1, -along}, lastColor, params};
            v[2] = {left, {-1, along}, color, params};
            v[3] = {right, {1, along}, color, params};
        }
        lastLeft = left;
        lastRight = right;
        lastColor = color;
    }
}

void SceneBatch::AddParticles(const engine::RenderRegistry& registry) {
    const glm::vec4 params{static_cast<float>(Shape::SoftDot), -1, 1, 0};
    for (const engine::ParticleEffect* effect : registry.ParticleEffects()) {
        for (const engine::Particle& particle : effect->Particles()) {
            // Particles fade out and shrink over their life, so they vanish rather than pop.
            const float life = std::clamp(particle.age / std::max(particle.lifetime, 1e-6f), 0.0f, 1.0f);
            glm::vec4 color = particle.color;
            color.a *= 1 - life;
            if (color.a <= 0) continue;
            // Halfway through its life a particle has half its alpha and a size midway between
            // full and kParticleEndSize.
            const float half = particle.size * glm::mix(1.0f, kParticleEndSize, life) / 2;
            // Built on the camera's own axes, so the square always faces the view.
            const glm::vec3 r = cameraRight_ * half, u = cameraUp_ * half;
            const glm::vec3 c = particle.position;
            flat_.Add({c - r - u, c + r - u, c - r + u, c + r + u}, kFullQuad, color, params);
        }
    }
}

// Fills the screen from the bottom with up to three strips: plain horizon colour, a gradient to
// the middle colour, and a gradient to the top colour. Strips of no height are skipped, as when
// the horizon is at or below the bottom edge.
void AppendSky(const engine::SkyMaterial& sky, const SceneBatch& scene, glm::vec2 size, QuadBatch& out) {
    if (sky.topColor.a <= 0 && sky.horizonColor.a <= 0) return;
    const float horizon = std::clamp(scene.Horizon(), 0.0f, 1.0f) * size.y;
    // The bend lies 30% of the way from horizon to top but already has 45% of the colour change,
    // so the sky changes faster near the horizon. With 1000 rows and a horizon of 0.5 it falls at
    // 500 + 150 = 650.
    const float bend = horizon + 0.3f * (size.y - horizon);
    const glm::vec4 middle = glm::mix(sky.horizonColor, sky.topColor, 0.45f);
    if (horizon > 0) out.AddRect({0, 0, size.x, horizon}, sky.horizonColor);
    if (bend > horizon)
        out.AddVerticalGradient({0, horizon, size.x, bend - horizon}, sky.horizonColor, middle);
    if (size.y > bend) out.AddVerticalGradient({0, bend, size.x, size.y - bend}, middle, sky.topColor);
}

// Moves the strength towards 1 in slow motion and towards 0 otherwise; a time scale of 0 counts as
// not slow. Steps are in real seconds, so the fade takes kFadeSeconds however slowly the game
// runs. Negative time is taken as none.
void SlowMotionLook::Update(float timeScale, float realSeconds) {
    const bool slow = timeScale > 0 && timeScale < 1;
    const float step = std::max(realSeconds, 0.0f) / kFadeSeconds;
    strength_ = std::clamp(strength_ + (slow ? step : -step), 0.0f, 1.0f);
}

glm::vec3 SlowMotionLook::Tint(float strength) {
    return glm::mix(glm::vec3(1), kCoolTint, std::clamp(strength, 0.0f, 1.0f));
}

// Draws a ring of quads from the screen's edge, where the colour is strongest, in to an ellipse
// where it is fully clear. The middle gets no quads at all. Each of the 4 sides has 6 steps, so 24
// quads in all.
void SlowMotionLook::Append(float strength, glm::vec2 size, QuadBatch& batch) {
    if (strength <= 0) return;
    // Both ends share one colour and differ in alpha alone, so the blend between them fades
    // without shifting in hue.
    const glm::vec4 edge(0.02f, 0.06f, 0.2f, 0.62f * strength), clear(glm::vec3(edge), 0);
    constexpr int kPerSide = 6;
    const glm::vec2 centre = size / 2.0f;
    const glm::vec4 params{static_cast<float>(Shape::Solid), -1, 1, 0};
    // Round the screen's edge from the bottom-left corner, anticlockwise, corners included.
    const glm::vec2 corners[5] = {{0, 0}, {size.x, 0}, size, {0, size.y}, {0, 0}};
    glm::vec2 lastOuter{0}, lastInner{0};
    for (int side = 0; side < 4; ++side) {
        // Later sides start at 1, since their point 0 is the corner the side before ended on.
        for (int k = side == 0 ? 0 : 1; k <= kPerSide; ++k) {
            const glm::vec2 outer = glm::mix(corners[side], corners[side + 1],
                                             static_cast<float>(k) / static_cast<float>(kPerSide));
            const glm::vec2 d = (outer - centre) / centre;  // −1..1 across the screen
            // Dividing by the length of d puts the inner point on an ellipse shaped like the
            // screen. In the middle of a side the length is 1, at a corner about 1.41, so corners
            // are pulled in by more. A size of zero would divide by zero.
            const glm::vec2 inner = centre + (outer - centre) * (kClearMiddle / glm::length(d));
            if (side > 0 || k > 0) {
                QuadVertex* v = batch.Append();
                v[0] = {glm::vec3(lastInner, 0), {0, 0}, clear, params};
                v[1] = {glm::vec3(inner, 0), {0, 0}, clear, params};
                v[2] = {glm::vec3(lastOuter, 0), {0, 0}, edge, params};
                v[3] = {glm::vec3(outer, 0), {0, 0}, edge, params};
            }
            lastOuter = outer;
            lastInner = inner;
        }
    }
}

}  // namespace app
