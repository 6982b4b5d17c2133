/*
 * Keeps a Bullet world in line with the collider and rigidbody components, steps it, and answers
 * ray and sphere queries. Joining components just get a record; Sync later builds or updates the
 * Bullet objects, working through shapes, settings, attachments, bodies and poses in that order. A
 * step then applies forces, simulates, writes poses back, gathers contact points into pairs and
 * compares them with the previous pairs to report enter, stay and exit. Pairs are kept sorted by
 * collider serial, which both the comparison and the pair lookup rely on. Callbacks may remove
 * colliders during a report, so the resulting exits are queued.
 */
#include "engine/physics/internal/physics_world.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/object/world.h"

namespace engine::detail {
namespace {

/// Solid pairs count as touching up to this gap (world units), so resting contacts whose
/// solver leaves a hair of space keep reporting stay.
constexpr float kContactSlop = 0.01f;
/// Rays longer than this (world units) are cut to it; Bullet needs a finite segment.
constexpr float kMaxRayLength = 1e5f;
/// Dynamic bodies whose transform moved less than this since the write-back are not teleported.
constexpr float kTeleportDistance = 1e-4f;
// Compared with the dot product of two unit quaternions, which is the cosine of half the angle
// between them. The limit therefore lies at a turn of about 0.0028 radians, or 0.16 degrees.
constexpr float kTeleportAngleCos = 1 - 1e-6f;
// All bits are set so that Bullet's group and mask tests let every object through; PairFilter and
// PassesQueryFilter make the real choice.
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;

Pose ObjectPose(const Transform& t) {
    return Pose{t.Position(), t.Rotation()};
}

/// World pose of a collider's shape: the object's pose moved by the scaled centre.
Pose ColliderPose(const Collider& c, const glm::vec3& lossyScale) {
    // The signed scale is used for the centre, so on a mirrored object the shape moves to the
    // mirrored side. With centre (0, 1, 0) and scale 2 the shape sits 2 units along the object's
    // rotated Y axis.
    const Transform& t = c.transform();
    Pose pose{t.Position(), t.Rotation()};
    if (c.Center() != glm::vec3(0)) pose.position += pose.rotation * (c.Center() * lossyScale);
    return pose;
}

Pose ColliderPose(const Collider& c) {
    return ColliderPose(c, c.transform().LossyScale());
}

// The absolute value is needed because q and -q are the same rotation, yet their dot product is
// -1.
bool NearPose(const Pose& a, const Pose& b) {
    const glm::vec3 d = a.position - b.position;
    return glm::dot(d, d) < kTeleportDistance * kTeleportDistance &&
           std::abs(glm::dot(a.rotation, b.rotation)) > kTeleportAngleCos;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g, const glm::vec3& scale,
                                            const Object& owner) {
    constexpr float kMinExtent = 1e-4f;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 3. Flat boxes are widened to
            // kMinExtent so that no axis has zero thickness. `scale` is expected to be
            // non-negative, as Sync passes it.
            const glm::vec3 half = glm::max(glm::abs(g.size) * scale * 0.5f, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(box->getMargin(), std::min({half.x, half.y, half.z}) * 0.5f));
            return box;
        }
        case ColliderGeometry::Kind::Sphere: {
            // A Bullet sphere has one radius, so an uneven scale cannot be followed; radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            const float r = std::abs(g.radius) * std::max({scale.x, scale.y, scale.z});
            return std::make_unique<btSphereShape>(std::max(r, kMinExtent));
        }
        case ColliderGeometry::Kind::Capsule: {
            int axis = g.direction;
            if (axis < 0 || axis > 2) {
                LogWarning("capsule collider on '{}' has direction {}; using 1 (Y)", owner.Name(), axis);
                axis = 1;
            }
            // The two remainders name the axes across the capsule: for axis 1 they are 2 and 0.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(std::abs(g.radius) * across, kMinExtent);
            // Bullet wants the length between the cap centres, without the caps. Height 2 and
            // radius 0.5 at scale 1 leave 1; a height below twice the radius gives 0, which leaves
            // just a sphere.
            const float cylinder = std::max(std::abs(g.height) * scale[axis] - 2 * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    // Reached only for a Kind without a case above. RebuildShape uses the result without a null
    // test, so a new Kind needs its own case.
    return nullptr;
}

// Builds Bullet's per-axis factor: 0 where the axis is frozen, 1 where it is free.
glm::vec3 AxisFactor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                     RigidbodyConstraints z) {
    return glm::vec3(HasConstraint(c, x) ? 0 : 1, HasConstraint(c, y) ? 0 : 1, HasConstraint(c, z) ? 0 : 1);
}

/// Calls `fn` on every enabled component of `o`. Components added meanwhile wait for the next
/// report; destroyed or disabled ones are skipped.
template <typename Fn>
void DeliverToObject(Object& o, std::string_view what, const Fn& fn) {
    // The count is taken before the first call, and the list is indexed afresh each turn because a
    // callback that adds a component may reallocate it.
    const size_t count = o.Components().size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *o.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        o.world().Guard(&o, what, [&] { fn(c); });
    }
}

// Static colliders count as standing still. Only the linear velocity of the body is used, so spin
// adds nothing at the contact point.
glm::vec3 VelocityOf(const ColliderRecord& r) {
    if (!r.body || !r.body->body) return glm::vec3(0);
    // Dynamic bodies have already bounced off each other by now; what they hit with is the
    // velocity they brought into the step. Kinematic ones get theirs from the step's motion.
    return r.body->applied.kinematic ? ToGlm(r.body->body->getLinearVelocity()) : r.body->velocityBeforeStep;
}

// Copies what a report needs out of the record, since the record may be gone by the time the
// report is delivered. The collider must still have its record when this is called.
ContactEvent::Side SideOf(Collider& c) {
    const ColliderRecord& r = *PhysicsWorld::RecordOf(c);
    ContactEvent::Side s;
    s.collider = &c;
    s.serial = r.serial;
    if (r.body) {
        s.rigidbody = r.body->rigidbody;
        s.bodyObject = &r.body->rigidbody->object();
    }
    return s;
}

// The serial is compared as well as the pointer: a collider disabled and enabled again has a new
// record, and reports made for its earlier stay must not reach it.
bool IsLive(const ContactEvent::Side& s) {
    const ColliderRecord* r = PhysicsWorld::RecordOf(*s.collider);
    return r && r->serial == s.serial;
}

}  // namespace

// --- pair filter ------------------------------------------------------------------------------

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                       btBroadphaseProxy* proxy1) const {
    struct Membership {
        const BodyRecord* body = nullptr;
        bool trigger = false;
        bool dynamic = false;
        bool touches = true;
    };
    // Reads what the filter needs from the owner stored in the Bullet object. A body without solid
    // colliders, or an object without a known owner, touches nothing.
    auto membership = [](const btBroadphaseProxy* proxy) {
        Membership m;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider) {
            const auto* r = static_cast<const ColliderRecord*>(o->getUserPointer());
            m.body = r->body;
            m.trigger = r->trigger;
        } else if (o->getUserIndex() == kOwnerBody) {
            const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            m.body = b;
            m.dynamic = !b->applied.kinematic;
            m.touches = !b->children.empty();
        } else {
            m.touches = false;
        }
        return m;
    };
    const Membership a = membership(proxy0);
    const Membership b = membership(proxy1);
    if (!a.touches || !b.touches) return false;
    // The order of these tests matters. Parts of one body are refused first, then pairs with no
    // body at all, even if one is a trigger. After that a trigger accepts whatever is left, while
    // two solid shapes need a dynamic side, so a kinematic platform against a static wall is
    // dropped.
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
}

// --- life -------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // This world gravity does not reach the bodies, which are flagged to ignore it; ApplySettings
    // gives each its own.
    world_.setGravity(ToBt(gravity_));
    // Static bounds are refreshed by Sync when their transforms move.
    world_.setForceUpdateAllAabbs(false);
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
}

// The records, which own the Bullet objects, are destroyed before world_ because they are declared
// after it, so the objects must be taken out here first. Clearing the back pointers keeps
// components that outlive this world from calling into it when they are disabled.
PhysicsWorld::~PhysicsWorld() {
    for (auto& r : colliders_) {
        if (r->object) world_.removeCollisionObject(r->object.get());
        r->collider->record_ = nullptr;
        r->collider->physics_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->body && b->body->isInWorld()) world_.removeRigidBody(b->body.get());
        b->rigidbody->record_ = nullptr;
        b->rigidbody->physics_ = nullptr;
    }
}

// Runs its scan once, at the first step. Components enabled later join through their own OnEnable,
// and the physics_ tests skip those that already did.
void PhysicsWorld::Adopt(World& world) {
    if (adopted_) return;
    adopted_ = true;
    // Components enabled before the module was added never saw it.
    const auto& live = world.LiveComponents();
    for (size_t i = 0; i < live.size(); ++i) {
        Component* c = live[i];
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* col = dynamic_cast<Collider*>(c); col && !col->physics_) AddCollider(*col);
        if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && !rb->physics_) AddBody(*rb);
    }
}

// Creates just the record; the shape and the Bullet object follow at the next Sync. Serials only
// grow and records are appended, so colliders_ stays in serial order without sorting. A second
// call for the same collider does nothing.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &collider;
    r->serial = nextSerial_++;
    collider.record_ = r.get();
    collider.physics_ = this;
    colliders_.push_back(std::move(r));
    structureDirty_ = true;
}

// Ends the collider's contacts and takes it out of Bullet at once, without waiting for a Sync. The
// exit events are made first, because MakeEvent reads the record that is released further down.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    // A collider switched off by itself leaves its object active: its neighbours hear the exit.
    const bool ownSideHears = !collider.Enabled();
    auto involves = [serial = r->serial](const PairState& p) {
        return p.serialA == serial || p.serialB == serial;
    };
    for (const PairState& p : contacts_) {
        // A pair whose enter was never delivered must not produce an exit.
        if (!involves(p) || !p.announced) continue;
        ContactEvent e = MakeEvent(ContactEvent::Kind::Exit, p);
        (p.serialA == r->serial ? e.a : e.b).deliver = ownSideHears;
        pendingExits_.push_back(e);
    }
    std::erase_if(contacts_, involves);

    // The record is freed below, so Bullet's object or the body's child list has to let go of it
    // first.
    Unplace(*r);
    // The body's compound may name the shape until its next rebuild.
    if (r->shape) retired_.push_back(std::move(r->shape));
    collider.record_ = nullptr;
    collider.physics_ = nullptr;
    std::erase_if(colliders_, [r](const auto& p) { return p.get() == r; });
    // During a dispatch the exits wait until the current report is finished; otherwise they go out
    // now, before this call returns.
    if (!dispatching_) DrainPendingExits();
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.record_) return;
    auto b = std::make_unique<BodyRecord>();
    b->rigidbody = &body;
    body.record_ = b.get();
    body.physics_ = this;
    bodies_.push_back(std::move(b));
    structureDirty_ = true;
}

// Takes the body out of Bullet but leaves its contact pairs alone; the next step's comparison
// decides what has ended.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyRecord* b = body.record_;
    if (!b) return;
    if (b->body) {
        // Saved in the component so that enabling it again resumes at this speed: RebuildBody
        // starts a new Bullet body from these two fields.
        body.velocity_ = ToGlm(b->body->getLinearVelocity());
        body.angularVelocity_ = ToGlm(b->body->getAngularVelocity());
        if (b->body->isInWorld()) world_.removeRigidBody(b->body.get());
    }
    // Its colliders become static, or join a body further up, at the next sync.
    for (auto& r : colliders_) {
        if (r->body != b) continue;
        // Unplace reaches into the body's child list through r->body, so it must run before that
        // pointer is cleared and before the record is erased.
        Unplace(*r);
        r->body = nullptr;
        structureDirty_ = true;
    }
    body.record_ = nullptr;
    body.physics_ = nullptr;
    std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
}

// Bodies pick the new value up at the next Sync, where gravity is part of the compared settings.
// Applying it also wakes sleeping dynamic bodies, so they respond to the change.
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    world_.setGravity(ToBt(gravity));
}

// --- sync -------------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    // One pass over the colliders reads each transform chain once: shape, then (for colliders
    // with their own object) pose. Objects placed later in this sync take their pose then.
    for (auto& rp : colliders_) {
        ColliderRecord& r = *rp;
        const Collider& c = *r.collider;
        // A solid collider of a body is a compound child while a trigger is an object of its own,
        // so flipping the flag means placing it again.
        if (r.placed && c.isTrigger_ != r.trigger) structureDirty_ = true;
        const ColliderGeometry g = c.Geometry();
        const std::uint64_t version = c.transform().Version();
        // Most colliders stand still: nothing below would change.
        if (r.shape && g == r.geometry && version == r.transformVersion && c.Center() == r.center) continue;
        r.transformVersion = version;
        r.center = c.Center();
        const glm::vec3 lossyScale = c.transform().LossyScale();
        const glm::vec3 scale = glm::abs(lossyScale);
        // Shapes come first in Sync because Place and RebuildBody below use r.shape and need it to
        // exist and be current.
        if (!r.shape || g != r.geometry || scale != r.scale) RebuildShape(r, g, scale);
        // Solid children of a body have no object; their pose relative to the body is handled in
        // PushBodyPoses.
        if (!r.object) continue;
        const Pose pose = ColliderPose(c, lossyScale);
        if (pose == r.pose) continue;
        r.pose = pose;
        r.object->setWorldTransform(ToBt(pose));
        // Bullet skips sleeping objects when it refreshes bounds, so a moved static collider would
        // otherwise still be looked for at its old place.
        world_.updateSingleAabb(r.object.get());
    }
    for (auto& b : bodies_) {
        const BodySettings want = SettingsOf(*b->rigidbody);
        // Switching kinematic changes which pairs the filter keeps: the body re-enters the world.
        if (want.kinematic != b->applied.kinematic) b->dirty = true;
        // Dirty bodies are left out: a new one has no Bullet body yet, and RebuildBody applies the
        // settings itself.
        if (!b->dirty && want != b->applied) ApplySettings(*b);
    }
    // Must come before the rebuild loop, since moving colliders between bodies changes their child
    // lists and marks those bodies dirty.
    if (structureDirty_) Restructure();
    for (auto& b : bodies_) {
        if (b->dirty) RebuildBody(*b);
    }
    // Needs a Bullet body in each record, which the loop above has ensured.
    PushBodyPoses();
    // Replaced shapes can go only now, after the compounds that still named them have been
    // rebuilt.
    retired_.clear();
}

// Swaps in a new shape and lets its user know. A static or trigger object re-enters the world, a
// body is marked for rebuilding, and a collider not yet placed gets the shape when Place runs.
void PhysicsWorld::RebuildShape(ColliderRecord& r, const ColliderGeometry& geometry, const glm::vec3& scale) {
    if (r.shape) retired_.push_back(std::move(r.shape));
    r.shape = MakeShape(geometry, scale, r.collider->object());
    // Lets OverlapCollector find the collider straight from a compound's child shape.
    r.shape->setUserPointer(&r);
    r.geometry = geometry;
    r.scale = scale;
    if (r.object) {
        // Re-entering drops pairs and algorithms built for the old shape.
        world_.removeCollisionObject(r.object.get());
        r.object->setCollisionShape(r.shape.get());
        world_.addCollisionObject(r.object.get(), kAllGroups, kAllGroups);
    } else if (r.placed && r.body) {
        r.body->dirty = true;
    }
}

// Looks up the body of each collider again and moves only those whose body or trigger flag differs
// from the record. Colliders that are not placed yet always go through Place.
void PhysicsWorld::Restructure() {
    structureDirty_ = false;
    for (auto& r : colliders_) {
        Rigidbody* rb = r->collider->attachedRigidbody();
        BodyRecord* want = rb && rb->physics_ == this ? rb->record_ : nullptr;
        const bool trigger = r->collider->isTrigger_;
        if (r->placed && r->body == want && r->trigger == trigger) continue;
        // Has to run while r->body still names the old body, because the collider is erased from
        // that body's child list.
        Unplace(*r);
        r->body = want;
        r->trigger = trigger;
        Place(*r);
    }
}

// A solid collider with a body just joins its child list and enters Bullet through RebuildBody.
// All others get a collision object here.
void PhysicsWorld::Place(ColliderRecord& r) {
    r.placed = true;
    if (r.body && !r.trigger) {
        r.body->children.push_back(&r);
        r.body->dirty = true;
        return;
    }
    r.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.object;
    o.setCollisionShape(r.shape.get());
    o.setUserPointer(&r);
    o.setUserIndex(kOwnerCollider);
    // A trigger on a dynamic body is flagged kinematic as well: it follows the transform and is
    // not simulated.
    int flags = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Triggers riding on a body move every step; static shapes sleep until their transform moves.
    o.forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    r.pose = ColliderPose(*r.collider);
    o.setWorldTransform(ToBt(r.pose));
    // Added last, because Bullet computes the bounds from the current pose and may ask the pair
    // filter, which reads the owner, during this call.
    world_.addCollisionObject(&o, kAllGroups, kAllGroups);
}

// Undoes Place by whichever way the collider went in. It does nothing for one that is not placed,
// so callers need not check.
void PhysicsWorld::Unplace(ColliderRecord& r) {
    if (!r.placed) return;
    r.placed = false;
    if (r.object) {
        world_.removeCollisionObject(r.object.get());
        r.object.reset();
    } else if (r.body) {
        std::erase(r.body->children, &r);
        r.body->dirty = true;
    }
}

namespace {

/// Pose of a solid collider relative to the body it belongs to.
Pose ChildPose(const BodyRecord& b, const ColliderRecord& r, const Pose& bodyPose) {
    const Collider& c = *r.collider;
    if (&c.object() == &b.rigidbody->object()) {
        // On the body's own object the offset is just the scaled centre, whatever the body's pose.
        // Computing it directly avoids rounding noise, so the result stays equal from step to step
        // and the compound is not touched.
        return Pose{c.Center() * c.transform().LossyScale(), glm::quat(1, 0, 0, 0)};
    }
    const Pose world = ColliderPose(c);
    const glm::quat inv = glm::conjugate(bodyPose.rotation);
    // Undoes the body's rotation and position. With an unrotated body at (5, 0, 0) and the
    // collider at (5, 2, 0), the child pose is (0, 2, 0).
    return Pose{inv * (world.position - bodyPose.position), glm::normalize(inv * world.rotation)};
}

}  // namespace

// Builds a fresh compound from the child list and re-enters the body into the world. Leaving and
// re-entering makes Bullet forget the old pairs and ask the filter again, which is needed when the
// children or the kinematic flag have changed.
void PhysicsWorld::RebuildBody(BodyRecord& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rigidbody;
    if (b.body && b.body->isInWorld()) world_.removeRigidBody(b.body.get());
    const Pose pose = ObjectPose(rb.transform());
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (ColliderRecord* r : b.children) {
        r->pose = ChildPose(b, *r, pose);
        r->childVersion = 0;  // worked out from the transform, not from b.pose
        compound->addChildShape(ToBt(r->pose), r->shape.get());
    }
    btCollisionShape* shape =
        b.children.empty() ? static_cast<btCollisionShape*>(&emptyShape_) : compound.get();
    if (!b.body) {
        // The mass of 1 only fills the constructor; ApplySettings sets the real one below. There
        // is no motion state, so poses are read from and written to the body directly.
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kOwnerBody);
        // Without this flag addRigidBody would overwrite the body's own gravity with the world's,
        // undoing useGravity.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setWorldTransform(ToBt(pose));
        // Bullet works out a kinematic body's velocity from this transform to the current one;
        // making them equal starts the body without a false jump.
        b.body->setInterpolationWorldTransform(ToBt(pose));
        // Only a newly created body takes its velocity from the component. A rebuilt one keeps the
        // velocity Bullet has for it.
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        b.pose = pose;
    } else {
        b.body->setCollisionShape(shape);
    }
    // The old compound is freed here, after the body has been switched to the new shape.
    b.compound = std::move(compound);
    // Must follow the compound, whose inertia it uses, and come before addRigidBody, because the
    // pair filter reads the kinematic flag from `applied`.
    ApplySettings(b);
    world_.addRigidBody(b.body.get(), kAllGroups, kAllGroups);
}

// Gathers the values that are compared with `applied`. World gravity is included so that a change
// to it is noticed like any other setting.
BodySettings PhysicsWorld::SettingsOf(const Rigidbody& rb) const {
    BodySettings s;
    s.mass = rb.mass_;
    s.kinematic = rb.isKinematic_;
    s.useGravity = rb.useGravity_;
    s.drag = rb.drag_;
    s.angularDrag = rb.angularDrag_;
    s.constraints = rb.constraints_;
    s.gravity = gravity_;
    return s;
}

// Hands the component's settings to an existing Bullet body. Called for new and rebuilt bodies and
// whenever a value differs from the last one applied.
void PhysicsWorld::ApplySettings(BodyRecord& b) {
    const BodySettings s = SettingsOf(*b.rigidbody);
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (s.kinematic) {
        // Bullet treats mass 0 as immovable, so contacts and forces cannot push a kinematic body.
        body.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        if (s.mass < kMinMass)
            LogWarning("rigidbody on '{}' has mass {}; using {}", b.rigidbody->ObjectName(), s.mass,
                       kMinMass);
        const float mass = std::max(s.mass, kMinMass);
        btVector3 inertia(1, 1, 1);
        // The empty shape has no extent to compute inertia from. A mass of 2 gets 0.2 about each
        // axis, so the body can still turn.
        if (b.children.empty()) {
            inertia *= 0.1f * mass;
        } else {
            b.compound->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
    }
    // setMassProps(0) marks the body static; the flags set here win.
    body.setCollisionFlags(flags);
    // A dynamic body that has come to rest sleeps (see kSleepingSpeed) until something moves it:
    // the pieces and bodies of a level's fallen enemies cost the steps nothing once they lie
    // still. A kinematic body follows its transform always.
    if (s.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet's plain setActivationState leaves a body in DISABLE_DEACTIVATION, so one that was
        // kinematic must be forced out of it before it can ever sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        body.setSleepingThresholds(kSleepingSpeed, kSleepingSpeed);
        // The rest timer starts over and the body wakes, so that a new setting shows even on one
        // that was asleep.
        body.setDeactivationTime(0);
        body.activate();
    }
    body.updateInertiaTensor();
    body.setGravity(s.kinematic || !s.useGravity ? btVector3(0, 0, 0) : ToBt(s.gravity));
    using C = RigidbodyConstraints;
    // A factor of 0 cancels forces and impulses along that world axis: freezing X alone gives (0,
    // 1, 1).
    body.setLinearFactor(
        ToBt(AxisFactor(s.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ)));
    body.setAngularFactor(
        ToBt(AxisFactor(s.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ)));
    // Bullet's damping is the share of velocity lost per second, so it has to lie between 0 and 1;
    // a drag of 0.5 halves the speed in one second.
    body.setDamping(std::clamp(s.drag, 0.0f, 1.0f), std::clamp(s.angularDrag, 0.0f, 1.0f));
    // The values are stored as given, not clamped. A mass of 0 thus compares equal at the next
    // Sync and does not apply or warn again each step.
    b.applied = s;
}

// Passes transforms that were set from outside on to Bullet, then fixes the offsets of colliders
// that moved against their body.
void PhysicsWorld::PushBodyPoses() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        btRigidBody& body = *b.body;
        const Transform& transform = b.rigidbody->transform();
        bool moved = false;
        // A transform that has not changed since the last comparison compares the same again.
        if (const std::uint64_t version = transform.Version(); version != b.transformVersion) {
            b.transformVersion = version;
            const Pose pose = ObjectPose(transform);
            if (b.applied.kinematic) {
                // Bullet derives the kinematic velocity from this pose and the previous step's.
                moved = pose != b.pose;
                if (moved) body.setWorldTransform(ToBt(pose));
            } else if (!NearPose(pose, b.pose)) {
                moved = true;
                body.setWorldTransform(ToBt(pose));
                body.setInterpolationWorldTransform(ToBt(pose));
                body.activate();  // placed anew, it falls from there
            }
            // An ignored small move of a dynamic body leaves b.pose as it was, so several of them
            // add up until they pass the teleport limit.
            if (moved) b.pose = pose;
        }
        bool childMoved = false;
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderRecord& r = *b.children[i];
            const Collider& c = *r.collider;
            const std::uint64_t version = c.transform().Version();
            // The offset depends on the collider's transform, the body's pose and the centre; if
            // none of them changed, neither did the result.
            if (version == r.childVersion && b.pose == r.bodyPose && c.Center() == r.childCenter) continue;
            r.childVersion = version;
            r.bodyPose = b.pose;
            r.childCenter = c.Center();
            const Pose rel = ChildPose(b, r, b.pose);
            if (rel == r.pose) continue;
            r.pose = rel;
            // `false` puts off the compound's bounds, which are then computed once after the loop
            // instead of for each moved child.
            b.compound->updateChildTransform(static_cast<int>(i), ToBt(rel), false);
            childMoved = true;
        }
        if (childMoved) b.compound->recalculateLocalAabb();
        // Done by hand because Bullet would skip a sleeping body, whose bounds would then miss the
        // new place.
        if (moved || childMoved) world_.updateSingleAabb(&body);
        // Taken before the solver runs and before this step's queued forces are applied;
        // VelocityOf reports it for dynamic bodies.
        b.velocityBeforeStep = ToGlm(body.getLinearVelocity());
    }
}

// --- step -------------------------------------------------------------------------------------

void PhysicsWorld::Step(World& world, float seconds) {
    // The order is fixed: Sync creates the bodies that the forces need, and poses are written back
    // before contacts are dispatched so that callbacks see the transforms of the finished step.
    Adopt(world);
    Sync();
    ApplyPendingForces();
    // One step of exactly `seconds`: no sub-steps, no interpolation.
    world_.stepSimulation(seconds, 0, seconds);
    WriteBack();
    GatherContacts();
    Dispatch();
}

void PhysicsWorld::ApplyPendingForces() {
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        if (!b->applied.kinematic) {
            // An acceleration is turned into a force by the mass: 10 on a mass of 2 adds 20.
            const glm::vec3 force =
                rb.pendingForce_ + rb.pendingAcceleration_ * std::max(b->applied.mass, kMinMass);
            // A zero force is not applied, because activating the body each step would keep it
            // from ever sleeping.
            if (force != glm::vec3(0)) {
                b->body->applyCentralForce(ToBt(force));
                b->body->activate();
            }
        }
        // Cleared for kinematic bodies too, so forces queued before a switch to kinematic do not
        // act when the body becomes dynamic again.
        rb.pendingForce_ = glm::vec3(0);
        rb.pendingAcceleration_ = glm::vec3(0);
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies_) {
        // A sleeping body has not moved.
        if (b->applied.kinematic || !b->body->isActive()) continue;
        const Pose pose = ToPose(b->body->getWorldTransform());
        Transform& t = b->rigidbody->transform();
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
        // Remembered so that the next PushBodyPoses does not take the simulation's own movement
        // for a teleport.
        b->pose = pose;
    }
}

ColliderRecord* PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kOwnerCollider)
        return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kOwnerBody) return nullptr;
    const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
    // The compound is built in the order of `children`, so Bullet's child index can be used
    // directly.
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    // Without a usable index the collider is certain only if it is the sole child; otherwise
    // callers get null and skip the hit.
    return b->children.size() == 1 ? b->children.front() : nullptr;
}

void PhysicsWorld::GatherContacts() {
    raw_.clear();
    std::uint32_t order = 0;
    const int manifolds = dispatcher_.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold.getBody0();
        const btCollisionObject* o1 = manifold.getBody1();
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            const btManifoldPoint& pt = manifold.getContactPoint(k);
            ColliderRecord* r0 = Resolve(o0, pt.m_index0);
            ColliderRecord* r1 = Resolve(o1, pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const bool trigger = r0->trigger || r1->trigger;
            // Triggers must really overlap: a gap of 0.005 counts as touching for a solid pair but
            // not for a trigger.
            if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
            // Bullet may name the two objects in either order. Putting the lower serial first
            // gives each pair a single key, so it matches itself in the next step.
            const bool swap = r1->serial < r0->serial;
            ColliderRecord* a = swap ? r1 : r0;
            ColliderRecord* b = swap ? r0 : r1;
            // Bullet's normal points from body 1 towards body 0; ours from b towards a.
            const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = swap ? -normal : normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = a->collider;
            cp.otherCollider = b->collider;
            raw_.push_back(RawPoint{a->serial, b->serial, order++, a->collider, b->collider, trigger, cp});
        }
    }
    // Brings the points of one pair together and leaves found_ sorted by serials. `order` settles
    // ties, since std::sort alone does not keep equal elements in sequence.
    std::sort(raw_.begin(), raw_.end(), [](const RawPoint& x, const RawPoint& y) {
        return std::tie(x.serialA, x.serialB, x.order) < std::tie(y.serialA, y.serialB, y.order);
    });
    found_.clear();
    pointsA_.clear();
    pointsB_.clear();
    for (size_t i = 0; i < raw_.size();) {
        const RawPoint& first = raw_[i];
        PairState p;
        p.serialA = first.serialA;
        p.serialB = first.serialB;
        p.a = first.a;
        p.b = first.b;
        p.trigger = first.trigger;
        p.firstPoint = static_cast<std::uint32_t>(pointsA_.size());
        size_t j = i;
        for (; j < raw_.size() && raw_[j].serialA == p.serialA && raw_[j].serialB == p.serialB; ++j) {
            // Trigger reports carry no points, so the loop only moves past them and the count
            // stays 0.
            if (p.trigger) continue;
            const ContactPoint& seenFromA = raw_[j].point;
            pointsA_.push_back(seenFromA);
            ContactPoint seenFromB = seenFromA;
            // pointsB_ mirrors pointsA_ entry for entry, which lets one firstPoint serve both
            // sides.
            seenFromB.normal = -seenFromA.normal;
            std::swap(seenFromB.thisCollider, seenFromB.otherCollider);
            pointsB_.push_back(seenFromB);
        }
        p.pointCount = static_cast<std::uint32_t>(pointsA_.size()) - p.firstPoint;
        found_.push_back(p);
        i = j;
    }
}

// Both colliders must still have their records. Body and velocity are captured now, before
// callbacks can change them.
ContactEvent PhysicsWorld::MakeEvent(ContactEvent::Kind kind, const PairState& pair) const {
    ContactEvent e;
    e.kind = kind;
    e.trigger = pair.trigger;
    e.a = SideOf(*pair.a);
    e.b = SideOf(*pair.b);
    e.relativeVelocity = VelocityOf(*RecordOf(*pair.a)) - VelocityOf(*RecordOf(*pair.b));
    // An exit gets no points: the pair's indices refer to an earlier step, whose points have been
    // replaced.
    if (kind != ContactEvent::Kind::Exit) {
        e.firstPoint = pair.firstPoint;
        e.pointCount = pair.pointCount;
    }
    return e;
}

// Binary search, valid because contacts_ is sorted by (serialA, serialB). Returns null if the pair
// is not there.
PairState* PhysicsWorld::FindPair(std::uint64_t serialA, std::uint64_t serialB) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::pair(serialA, serialB),
                               [](const PairState& p, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                   return std::pair(p.serialA, p.serialB) < key;
                               });
    if (it == contacts_.end() || it->serialA != serialA || it->serialB != serialB) return nullptr;
    return &*it;
}

void PhysicsWorld::Dispatch() {
    using Kind = ContactEvent::Kind;
    events_.clear();
    auto key = [](const PairState& p) { return std::pair(p.serialA, p.serialB); };
    size_t i = 0;
    size_t j = 0;
    // Walks the old and the new pairs side by side, both sorted by key. With old pairs 1-2 and 1-3
    // and new pairs 1-3 and 2-4, it yields an exit for 1-2, a stay for 1-3 if solid, and an enter
    // for 2-4.
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && key(contacts_[i]) < key(found_[j]))) {
            events_.push_back(MakeEvent(Kind::Exit, contacts_[i++]));
        } else if (i == contacts_.size() || key(found_[j]) < key(contacts_[i])) {
            found_[j].announced = false;
            events_.push_back(MakeEvent(Kind::Enter, found_[j++]));
        } else {
            const PairState& was = contacts_[i++];
            PairState& now = found_[j++];
            if (was.trigger == now.trigger) {
                // Carried over so that removing a collider later still knows whether an exit is
                // owed.
                now.announced = was.announced;
                if (!now.trigger) events_.push_back(MakeEvent(Kind::Stay, now));
            } else {
                // A collider turned into (or out of) a trigger: the old kind of contact ends.
                events_.push_back(MakeEvent(Kind::Exit, was));
                now.announced = false;
                events_.push_back(MakeEvent(Kind::Enter, now));
            }
        }
    }
    // Swapped before the first callback, because RemoveCollider and FindPair must work on the
    // pairs of this step.
    contacts_.swap(found_);

    // While this is set, RemoveCollider only queues its exits, so a callback is not interrupted by
    // other reports.
    dispatching_ = true;
    for (size_t e = 0; e < events_.size(); ++e) {
        Deliver(events_[e]);
        DrainPendingExits();
    }
    dispatching_ = false;
}

void PhysicsWorld::DrainPendingExits() {
    // A callback below may remove a collider and come back here. The inner call returns, and the
    // loop already running picks up the new entry.
    if (draining_) return;
    draining_ = true;
    // Delivering an exit may remove more colliders, which queue behind it.
    for (size_t i = 0; i < pendingExits_.size(); ++i) {
        // Copied because a callback may append to pendingExits_ and move its storage.
        const ContactEvent e = pendingExits_[i];
        Deliver(e);
    }
    pendingExits_.clear();
    draining_ = false;
}

void PhysicsWorld::Deliver(const ContactEvent& e) {
    // Enter and stay need both colliders still in the world; an exit goes out regardless (its
    // colliders are alive until the end of the frame, and destroyed components are skipped).
    const bool isExit = e.kind == ContactEvent::Kind::Exit;
    auto bothLive = [&] { return IsLive(e.a) && IsLive(e.b); };
    if (!isExit && !bothLive()) return;
    if (e.kind == ContactEvent::Kind::Enter) {
        // Marked before the callbacks run: if one of them removes a collider of this pair,
        // RemoveCollider then queues the matching exit.
        if (PairState* p = FindPair(e.a.serial, e.b.serial)) p->announced = true;
    }
    if (e.a.deliver) DeliverSide(e, e.a, e.b, true);
    // Checked again, because the callbacks on side a may have removed either collider.
    if (e.b.deliver && (isExit || bothLive())) DeliverSide(e, e.b, e.a, false);
}

void PhysicsWorld::DeliverSide(const ContactEvent& e, const ContactEvent::Side& self,
                               const ContactEvent::Side& other, bool isA) {
    using Kind = ContactEvent::Kind;
    Collider& me = *self.collider;
    Collider& them = *other.collider;
    Object& own = me.object();
    // Null when the collider sits on the body's own object, so that its components do not hear the
    // same report twice.
    Object* bodyObject = self.bodyObject != &own ? self.bodyObject : nullptr;
    auto toBoth = [&](std::string_view what, const auto& fn) {
        DeliverToObject(own, what, fn);
        if (bodyObject) DeliverToObject(*bodyObject, what, fn);
    };
    if (e.trigger) {
        if (e.kind == Kind::Enter) toBoth("OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(them); });
        if (e.kind == Kind::Exit) toBoth("OnTriggerExit", [&](Component& c) { c.OnTriggerExit(them); });
        return;
    }
    Collision col;
    col.collider = &them;
    col.object = &them.object();
    col.rigidbody = other.rigidbody;
    col.thisCollider = &me;
    if (e.pointCount > 0)
        col.contacts = std::span((isA ? pointsA_ : pointsB_).data() + e.firstPoint, e.pointCount);
    // Stored as a minus b and turned round for b: if a moves at 3 along X towards a resting b, a
    // is told 3 and b is told -3.
    col.relativeVelocity = isA ? e.relativeVelocity : -e.relativeVelocity;
    switch (e.kind) {
        case Kind::Enter:
            toBoth("OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(col); });
            break;
        case Kind::Stay:
            toBoth("OnCollisionStay", [&](Component& c) { c.OnCollisionStay(col); });
            break;
        case Kind::Exit:
            toBoth("OnCollisionExit", [&](Component& c) { c.OnCollisionExit(col); });
            break;
    }
}

// --- queries ----------------------------------------------------------------------------------

bool PhysicsWorld::PassesQueryFilter(const ColliderRecord& r, std::uint32_t layerMask, bool hitTriggers) {
    if (r.trigger && !hitTriggers) return false;
    const int layer = r.collider->object().Layer();
    // The range test also protects the shift below, which is undefined for a 32-bit value outside
    // 0 to 31.
    if (layer == kIgnoreRaycastLayer || layer < 0 || layer > 31) return false;
    return (layerMask >> layer) & 1u;
}

namespace {

// Turns Bullet's ray hits into RaycastHit entries. For the nearest hit it shortens the ray with
// each accepted one; for all hits it leaves the ray at full length, so nothing behind a hit is cut
// off.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(glm::vec3 origin, glm::vec3 direction, float length, std::uint32_t mask, bool triggers,
                 bool all, std::vector<RaycastHit>& hits)
        : origin_(origin),
          direction_(direction),
          length_(length),
          mask_(mask),
          triggers_(triggers),
          all_(all),
          hits_(hits) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child index in this field; other shapes may come
        // without the info.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = PhysicsWorld::Resolve(r.m_collisionObject, child);
        // Returning the unchanged fraction lets the ray pass through a filtered collider and still
        // hit what lies behind it.
        if (!rec || !PhysicsWorld::PassesQueryFilter(*rec, mask_, triggers_)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!all_) {
            // Bullet reports only hits nearer than the current fraction, so a new one always
            // replaces the old.
            hits_.clear();
            m_closestHitFraction = r.m_hitFraction;
        }
        RaycastHit hit;
        // The fraction runs from 0 to 1 along the ray: 0.25 on a ray of 20 is a distance of 5.
        hit.distance = r.m_hitFraction * length_;
        hit.point = origin_ + direction_ * hit.distance;
        hit.normal = glm::normalize(ToGlm(n));
        hit.collider = rec->collider;
        hit.rigidbody = rec->body ? rec->body->rigidbody : nullptr;
        hits_.push_back(hit);
        return m_closestHitFraction;
    }

private:
    glm::vec3 origin_;
    glm::vec3 direction_;
    float length_;
    std::uint32_t mask_;
    bool triggers_;
    bool all_;
    std::vector<RaycastHit>& hits_;
};

// Collects the colliders that overlap the probe object, each once, although Bullet calls it for
// every contact point.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const btCollisionObject& probe, std::uint32_t mask, bool triggers,
                     std::vector<ColliderRecord*>& found)
        : probe_(probe), mask_(mask), triggers_(triggers), found_(found) {}

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; those are no overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can arrive as either object, so the other one has to be picked out, along with
        // its index.
        const bool probeFirst = w0->getCollisionObject() == &probe_;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        // Compound children arrive with their own shape, which names its collider.
        auto* rec = static_cast<ColliderRecord*>(other->getCollisionShape()->getUserPointer());
        if (!rec) rec = PhysicsWorld::Resolve(other->getCollisionObject(), probeFirst ? index1 : index0);
        if (rec && PhysicsWorld::PassesQueryFilter(*rec, mask_, triggers_) &&
            std::find(found_.begin(), found_.end(), rec) == found_.end()) {
            found_.push_back(rec);
        }
        return 0;
    }

private:
    const btCollisionObject& probe_;
    std::uint32_t mask_;
    bool triggers_;
    std::vector<ColliderRecord*>& found_;
};

}  // namespace

void PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers, bool all,
                           std::vector<RaycastHit>& out) {
    out.clear();
    const float len = glm::length(direction);
    // Written as negated tests so that NaN is refused as well as a zero direction or distance.
    // `out` is already empty by then.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return;
    // Brings in poses set since the last step before the ray is cast.
    Sync();
    const glm::vec3 dir = direction / len;
    const float length = std::min(maxDistance, kMaxRayLength);
    RayCollector collector(origin, dir, length, layerMask, hitTriggers, all, out);
    // An infinite maxDistance has been cut to 100000 units by now, so the end point is finite.
    world_.rayTest(ToBt(origin), ToBt(origin + dir * length), collector);
}

std::optional<RaycastHit> PhysicsWorld::RaycastNearest(const glm::vec3& origin, const glm::vec3& direction,
                                                       float maxDistance, std::uint32_t layerMask,
                                                       bool hitTriggers) {
    Raycast(origin, direction, maxDistance, layerMask, hitTriggers, false, rayScratch_);
    if (rayScratch_.empty()) return std::nullopt;
    // In nearest mode the collector keeps at most one hit, so the first is the answer.
    return rayScratch_.front();
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                 bool hitTriggers, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius > 0)) return;
    Sync();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    // The probe lives only for this call and is never added to the world, so it leaves no pairs or
    // contacts behind.
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    std::vector<ColliderRecord*> found;
    OverlapCollector collector(probe, layerMask, hitTriggers, found);
    world_.contactTest(&probe, collector);
    // Bullet's reporting order follows its internal structures; sorting by serial gives callers
    // the joining order.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    out.reserve(found.size());
    for (const ColliderRecord* r : found) out.push_back(r->collider);
}

}  // namespace engine::detail
