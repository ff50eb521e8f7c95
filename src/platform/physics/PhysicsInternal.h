#pragma once
// Inside the physics world: what it keeps per collider and per body, and the Bullet world
// behind it. Only the physics sources include this (it includes Bullet).
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

namespace detail {

enum SlotKind : int { kNoSlot = 0, kColliderSlot = 1, kBodySlot = 2 };

struct BodySlot;

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    std::size_t index = 0;         // in Impl::colliders
    BodySlot* body = nullptr;      // member of this body's compound
    BodySlot* attached = nullptr;  // the body it moves with (its own or a parent's)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when standalone
    // What the shape was built from, to notice changes.
    ColliderShape kind = ColliderShape::Sphere;
    glm::vec4 dims{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 center{0.0f};
    bool trigger = false;
    int layer = 0;
    glm::vec3 lastPos{NAN};
    glm::quat lastRot{1, 0, 0, 0};
    bool placed = false;
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    std::uint32_t id = 0;
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderSlot*> children;
    bool shapeDirty = true;
    bool inWorld = false;
    bool kinematic = false;
    float mass = -1.0f;
    bool freezeRotation = false;
    int layer = 0;
    glm::vec3 lastPos{NAN};
    glm::quat lastRot{1, 0, 0, 0};
    glm::vec3 preVelocity{0.0f};  // before the last step's collisions
};

inline constexpr float kTouchSlop = 0.005f;

inline btVector3 bt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion bt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline glm::vec4 dimsOf(const Collider& c) {
    switch (c.shape()) {
        case ColliderShape::Sphere:
            return {static_cast<const SphereCollider&>(c).radius, 0, 0, 0};
        case ColliderShape::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            return {b.size, 0};
        }
        case ColliderShape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            return {k.radius, k.height, static_cast<float>(k.direction), 0};
        }
    }
    return {};
}

inline std::unique_ptr<btCollisionShape> makeShape(ColliderShape kind, glm::vec4 d,
                                                   glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (kind) {
        case ColliderShape::Sphere: {
            const float r = std::max(1e-3f, d.x * std::max({s.x, s.y, s.z}));
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Box: {
            const glm::vec3 half = glm::max(glm::vec3(d) * s * 0.5f, glm::vec3(1e-3f));
            auto box = std::make_unique<btBoxShape>(bt(half));
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Capsule: {
            const int dir = std::clamp(static_cast<int>(d.z), 0, 2);
            const float across = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
            const float r = std::max(1e-3f, d.x * across);
            const float h = std::max(0.0f, d.y * s[dir] - 2.0f * r);
            if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// The collider behind one side of a contact or a query hit; index is the compound child.
inline ColliderSlot* resolve(const btCollisionObject* o, int index) {
    if (!o) return nullptr;
    if (o->getUserIndex() == detail::kColliderSlot)
        return static_cast<ColliderSlot*>(o->getUserPointer());
    if (o->getUserIndex() == detail::kBodySlot) {
        auto* b = static_cast<BodySlot*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(b->children.size())) index = 0;
        return b->children[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

// Layer and kind of a world object, for filtering.
struct ObjectInfo {
    int layer = 0;
    bool standaloneSolid = false;
    bool trigger = false;
    const BodySlot* attached = nullptr;
};

inline ObjectInfo infoOf(const btCollisionObject* o) {
    ObjectInfo info;
    if (o->getUserIndex() == detail::kColliderSlot) {
        auto* c = static_cast<const ColliderSlot*>(o->getUserPointer());
        info.layer = c->layer;
        info.trigger = c->trigger;
        info.standaloneSolid = !c->trigger;
        info.attached = c->attached;
    } else if (o->getUserIndex() == detail::kBodySlot) {
        auto* b = static_cast<const BodySlot*>(o->getUserPointer());
        info.layer = b->layer;
        info.attached = b;
    }
    return info;
}

inline std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace detail

struct PhysicsWorld::Impl {
    using ColliderSlot = detail::ColliderSlot;
    using BodySlot = detail::BodySlot;
    using ObjectInfo = detail::ObjectInfo;

    struct Filter : btOverlapFilterCallback {
        PhysicsWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const ObjectInfo a = detail::infoOf(o0), b = detail::infoOf(o1);
            if (a.standaloneSolid && b.standaloneSolid) return false;  // scenery vs scenery
            if (a.attached && a.attached == b.attached) return false;  // parts of one body
            return owner->layersCollide(a.layer, b.layer);
        }
    };

    struct Pair {
        std::uint64_t key;
        std::uint32_t a, b;  // collider ids; a belongs to body0 of the manifold
        bool trigger;
        glm::vec3 point, normalOnB;  // normal points from b toward a
        float separation;
    };

    // Bullet's default pools hold 4096 contacts and pair algorithms, several megabytes
    // written at start-up; a level touches a few hundred at most, and the dispatcher takes
    // more from the heap when a pool runs out.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::unordered_map<std::uint32_t, ColliderSlot*> byId;
    std::unordered_map<const GameObject*, BodySlot*> bodyOf;
    std::vector<ColliderSlot*> unplaced;
    bool replaceAll = false;
    std::uint32_t nextId = 1;
    std::vector<Pair> pairs;  // touching after the last step, sorted by key
};

}  // namespace kes
