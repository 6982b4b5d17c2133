#pragma once
// Internal to engine_physics: the Bullet world behind the Physics module and the records that
// tie components to Bullet objects. Nothing outside engine/physics/*.cpp includes this header.
//
// Layout in Bullet:
//   - a Rigidbody is one btRigidBody whose shape is a compound of the solid colliders that
//     belong to it (child i of the compound is BodyRecord::children[i]); with no solid
//     collider it carries an empty shape and touches nothing;
//   - static colliders and every trigger are plain collision objects of their own (triggers
//     attached to a body follow its object's transform; they are flagged kinematic);
//   - every object is in every collision group; the pair filter below decides which pairs the
//     broadphase keeps, so kinematic–static and kinematic–kinematic trigger pairs survive;
//   - static objects are "sleeping" so Bullet does not refresh their bounds each step: the
//     module refreshes them when their transform moves. Bodies never sleep.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"

namespace engine::detail {

/// Smallest mass a dynamic body gets, in kilograms.
constexpr float kMinMass = 1e-4f;
/// A dynamic body slower than this (units a second, and radians a second when turning) for two
/// seconds on end goes to sleep until something moves it.
constexpr float kSleepingSpeed = 0.3f;

/// Meaning of btCollisionObject::getUserPointer, stored in getUserIndex.
enum OwnerKind : int { kOwnerNone = 0, kOwnerCollider = 1, kOwnerBody = 2 };

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

/// World (or body-relative) position and rotation, without scale.
struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
};

inline btTransform ToBt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return Pose{ToGlm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    /// Order of joining the world; orders contact pairs and reports deterministically.
    std::uint64_t serial = 0;
    /// Body the collider moves with (nullptr = static); valid while `placed`.
    BodyRecord* body = nullptr;
    bool trigger = false;
    /// In the Bullet world: a child of body's compound, or `object`.
    bool placed = false;
    /// What `shape` was built from.
    ColliderGeometry geometry;
    glm::vec3 scale{0};
    std::unique_ptr<btCollisionShape> shape;
    /// Own collision object of a static or trigger collider.
    std::unique_ptr<btCollisionObject> object;
    /// Last pose given to Bullet: world pose of `object`, or pose relative to the body.
    Pose pose;
    /// The collider's transform version and centre when `scale` and (for `object`) `pose` were
    /// last taken from them; while both stay, neither needs reading again.
    std::uint64_t transformVersion = 0;
    glm::vec3 center{0};
    /// Body pose and own transform version and centre `pose` was last worked out from (solid
    /// children of a body).
    Pose bodyPose;
    std::uint64_t childVersion = 0;
    glm::vec3 childCenter{0};
};

/// Body settings as last handed to Bullet.
struct BodySettings {
    float mass = 1;
    bool kinematic = false;
    bool useGravity = true;
    float drag = 0;
    float angularDrag = 0;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 gravity{0};
    bool operator==(const BodySettings&) const = default;
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    /// Solid colliders, in compound child order.
    std::vector<ColliderRecord*> children;
    BodySettings applied;
    /// Compound, mass or kinematic flag need rebuilding before the next use.
    bool dirty = true;
    /// Object pose last taken from or written to the transform.
    Pose pose;
    /// Transform version when `pose` was last compared with the transform.
    std::uint64_t transformVersion = 0;
    /// Linear velocity going into the current step.
    glm::vec3 velocityBeforeStep{0};
};

/// A pair of colliders in contact; `a` joined the world before `b`.
struct PairState {
    std::uint64_t serialA = 0;
    std::uint64_t serialB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    /// Its enter was delivered (or is being delivered).
    bool announced = false;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};

/// One report to deliver to both sides of a pair.
struct ContactEvent {
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Side {
        Collider* collider = nullptr;
        std::uint64_t serial = 0;
        Object* bodyObject = nullptr;
        Rigidbody* rigidbody = nullptr;
        bool deliver = true;
    };
    Kind kind = Kind::Enter;
    bool trigger = false;
    Side a;
    Side b;
    glm::vec3 relativeVelocity{0};  ///< a's body minus b's
    std::uint32_t firstPoint = 0;   ///< into pointsA_ / pointsB_
    std::uint32_t pointCount = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    void Step(World& world, float seconds);

    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    /// Ray hits passing the filters; nearest only unless `all` (then unsorted).
    void Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, bool hitTriggers, bool all, std::vector<RaycastHit>& out);
    std::optional<RaycastHit> RaycastNearest(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, std::uint32_t layerMask, bool hitTriggers);
    void OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);

    /// Collider behind a Bullet object; `childIndex` picks the child of a body's compound.
    static ColliderRecord* Resolve(const btCollisionObject* object, int childIndex);
    static ColliderRecord* RecordOf(const Collider& collider) { return collider.record_; }
    static BodyRecord* RecordOf(const Rigidbody& body) { return body.record_; }
    /// Whether a query with these filters may report the collider.
    static bool PassesQueryFilter(const ColliderRecord& record, std::uint32_t layerMask, bool hitTriggers);

private:
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };

    // Brings Bullet up to date with the components: shapes, attachments, settings, poses.
    void Sync();
    void Adopt(World& world);
    void RebuildShape(ColliderRecord& record, const ColliderGeometry& geometry, const glm::vec3& scale);
    void Restructure();
    void Place(ColliderRecord& record);
    void Unplace(ColliderRecord& record);
    void RebuildBody(BodyRecord& body);
    void ApplySettings(BodyRecord& body);
    BodySettings SettingsOf(const Rigidbody& body) const;
    void PushBodyPoses();
    void ApplyPendingForces();
    void WriteBack();
    void GatherContacts();
    void Dispatch();
    ContactEvent MakeEvent(ContactEvent::Kind kind, const PairState& pair) const;
    void Deliver(const ContactEvent& event);
    void DeliverSide(const ContactEvent& event, const ContactEvent::Side& self,
                     const ContactEvent::Side& other, bool isA);
    void DrainPendingExits();
    PairState* FindPair(std::uint64_t serialA, std::uint64_t serialB);

    // Declared in construction order; the Bullet world goes before the parts it uses.
    PairFilter filter_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btEmptyShape emptyShape_;

    glm::vec3 gravity_{0, -9.81f, 0};
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // in serial order
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<btCollisionShape>> retired_;  // replaced shapes a compound may still name
    std::uint64_t nextSerial_ = 1;
    bool structureDirty_ = false;
    bool adopted_ = false;

    // Contacts: the pairs touching after the last step (sorted by serials), the ones found now,
    // their points as seen from side a and from side b, and the reports of this step.
    struct RawPoint {
        std::uint64_t serialA, serialB;
        std::uint32_t order;
        Collider* a;
        Collider* b;
        bool trigger;
        ContactPoint point;  // seen from a
    };
    std::vector<PairState> contacts_;
    std::vector<PairState> found_;
    std::vector<RawPoint> raw_;
    std::vector<ContactPoint> pointsA_;
    std::vector<ContactPoint> pointsB_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> pendingExits_;  // exits of colliders that left during a report
    bool dispatching_ = false;
    bool draining_ = false;

    std::vector<RaycastHit> rayScratch_;
};

}  // namespace engine::detail
