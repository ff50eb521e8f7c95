#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

namespace detail {

enum SlotKind : int { kNoSlot = 0, kColliderSlot = 1, kBodySlot = 2 };

struct BodySlot;

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint32_t id = 0;
    std::size_t index = 0;  // in Impl::colliders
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

}  // namespace detail

using detail::BodySlot;
using detail::ColliderSlot;

namespace {

constexpr float kTouchSlop = 0.005f;

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

glm::vec4 dimsOf(const Collider& c) {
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

std::unique_ptr<btCollisionShape> makeShape(ColliderShape kind, glm::vec4 d, glm::vec3 scale) {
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
ColliderSlot* resolve(const btCollisionObject* o, int index) {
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

ObjectInfo infoOf(const btCollisionObject* o) {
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

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        PhysicsWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            const ObjectInfo a = infoOf(o0), b = infoOf(o1);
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

    btDefaultCollisionConfiguration config;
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

// ---------------------------------------------------------------- helpers

namespace {

void removeStandalone(btDiscreteDynamicsWorld& world, ColliderSlot& c) {
    if (c.object) {
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
}

void removeBodyFromWorld(btDiscreteDynamicsWorld& world, BodySlot& b) {
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

glm::mat4 poseOf(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    impl_->filter.owner = this;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(bt(gravity_));
    impl_->world.setForceUpdateAllAabbs(false);
    for (auto& row : layerMatrix_) row = kAllLayers;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& c : impl_->colliders) {
        removeStandalone(impl_->world, *c);
        c->collider->world_ = nullptr;
        c->collider->slot_ = nullptr;
    }
    for (auto& b : impl_->bodies) {
        removeBodyFromWorld(impl_->world, *b);
        b->rb->world_ = nullptr;
        b->rb->slot_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (auto* w = engine.system<PhysicsWorld>()) return *w;
    return *engine.addSystem(std::make_unique<PhysicsWorld>());
}

PhysicsWorld* PhysicsWorld::find(const Engine& engine) { return engine.system<PhysicsWorld>(); }

void PhysicsWorld::setGravity(glm::vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(bt(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const std::uint32_t ba = 1u << b, bb = 1u << a;
    if (ignore) {
        layerMatrix_[a] &= ~ba;
        layerMatrix_[b] &= ~bb;
    } else {
        layerMatrix_[a] |= ba;
        layerMatrix_[b] |= bb;
    }
    impl_->replaceAll = true;  // pairs already found must be filtered anew
    for (auto& c : impl_->colliders) c->placed = false;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (layerMatrix_[a] >> b) & 1u;
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

void PhysicsWorld::addCollider(Collider* c) {
    if (c->slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = c;
    slot->id = impl_->nextId++;
    slot->index = impl_->colliders.size();
    c->slot_ = slot.get();
    c->world_ = this;
    impl_->byId[slot->id] = slot.get();
    impl_->unplaced.push_back(slot.get());
    impl_->colliders.push_back(std::move(slot));
}

void PhysicsWorld::removeCollider(Collider* c) {
    ColliderSlot* s = c->slot_;
    if (!s || c->world_ != this) return;
    removeStandalone(impl_->world, *s);
    if (BodySlot* b = s->body) {
        std::erase(b->children, s);
        b->shapeDirty = true;
    }
    std::erase(impl_->unplaced, s);
    impl_->byId.erase(s->id);
    c->slot_ = nullptr;
    c->world_ = nullptr;
    auto& list = impl_->colliders;
    const std::size_t i = s->index;
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

void PhysicsWorld::addBody(Rigidbody* rb) {
    if (rb->slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rb = rb;
    slot->id = impl_->nextId++;
    slot->index = impl_->bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &slot->empty);
    slot->body = std::make_unique<btRigidBody>(info);
    slot->body->setUserIndex(detail::kBodySlot);
    slot->body->setUserPointer(slot.get());
    slot->body->setActivationState(DISABLE_DEACTIVATION);
    slot->body->setFlags(slot->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->slot_ = slot.get();
    rb->world_ = this;
    impl_->bodyOf.emplace(&rb->gameObject(), slot.get());
    impl_->bodies.push_back(std::move(slot));
    impl_->replaceAll = true;
}

void PhysicsWorld::removeBody(Rigidbody* rb) {
    BodySlot* s = rb->slot_;
    if (!s || rb->world_ != this) return;
    removeBodyFromWorld(impl_->world, *s);
    for (ColliderSlot* c : s->children) {
        c->body = nullptr;
        c->placed = false;
    }
    for (auto& c : impl_->colliders)
        if (c->attached == s) c->attached = nullptr;
    auto it = impl_->bodyOf.find(&rb->gameObject());
    if (it != impl_->bodyOf.end() && it->second == s) impl_->bodyOf.erase(it);
    rb->slot_ = nullptr;
    rb->world_ = nullptr;
    auto& list = impl_->bodies;
    const std::size_t i = s->index;
    if (i + 1 != list.size()) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
    impl_->replaceAll = true;
}

// ---------------------------------------------------------------- synchronisation

namespace {

BodySlot* attachedBodyOf(const std::unordered_map<const GameObject*, BodySlot*>& bodyOf,
                         const GameObject& go) {
    if (bodyOf.empty()) return nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        auto it = bodyOf.find(&t->gameObject());
        if (it != bodyOf.end()) return it->second;
    }
    return nullptr;
}

void rebuildBodyShape(btDiscreteDynamicsWorld& world, BodySlot& b, const PhysicsWorld& pw) {
    removeBodyFromWorld(world, b);
    Rigidbody& rb = *b.rb;
    b.compound.reset();
    btCollisionShape* shape = &b.empty;
    if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            ColliderSlot* c = b.children[i];
            const glm::vec3 scale = c->collider->transform().lossyScale();
            c->shape = makeShape(c->kind, c->dims, scale);
            btTransform local;
            local.setIdentity();
            local.setOrigin(bt(c->center * scale));
            b.compound->addChildShape(local, c->shape.get());
        }
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.freezeRotation = rb.freezeRotation;
    b.layer = rb.gameObject().layer();
    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_STATIC_OBJECT |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    if (b.kinematic) {
        b.body->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        const float m = std::max(1e-4f, rb.mass);
        btVector3 inertia(1, 1, 1);
        if (b.compound) b.compound->calculateLocalInertia(m, inertia);
        b.body->setMassProps(m, inertia);
    }
    b.body->setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    b.body->setDamping(0.0f, 0.0f);
    b.body->updateInertiaTensor();
    const int mask = b.children.empty() ? 0 : btBroadphaseProxy::AllFilter;
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, mask);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    b.shapeDirty = false;
    (void)pw;
}

}  // namespace

// Puts every collider where it belongs: into its body's compound or into the world alone.
void PhysicsWorld::placeColliders(bool all) {
    Impl& im = *impl_;
    const PhysicsWorld& pw = *this;
    auto place = [&](ColliderSlot& c) {
        Collider& col = *c.collider;
        c.kind = col.shape();
        c.dims = dimsOf(col);
        c.center = col.center;
        c.trigger = col.isTrigger;
        c.layer = col.gameObject().layer();
        c.attached = attachedBodyOf(im.bodyOf, col.gameObject());
        BodySlot* want = nullptr;
        if (!c.trigger) {
            auto it = im.bodyOf.find(&col.gameObject());
            if (it != im.bodyOf.end()) want = it->second;
        }
        if (c.body && c.body != want) {
            std::erase(c.body->children, &c);
            c.body->shapeDirty = true;
            c.body = nullptr;
        }
        removeStandalone(im.world, c);
        if (want) {
            if (c.body != want) {
                want->children.push_back(&c);
                c.body = want;
            }
            want->shapeDirty = true;
        } else {
            c.scale = col.transform().lossyScale();
            c.shape = makeShape(c.kind, c.dims, c.scale);
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setUserIndex(detail::kColliderSlot);
            c.object->setUserPointer(&c);
            c.object->setActivationState(DISABLE_DEACTIVATION);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.object->setCollisionFlags(flags);
            c.lastPos = glm::vec3(NAN);
            const glm::mat4 m = poseOf(col.transform()) *
                                glm::translate(glm::mat4(1.0f), c.center * c.scale);
            btTransform t;
            t.setFromOpenGLMatrix(&m[0][0]);
            c.object->setWorldTransform(t);
            im.world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                        btBroadphaseProxy::AllFilter);
        }
        c.placed = true;
    };
    if (all) {
        for (auto& c : im.colliders) c->placed = false;
        im.unplaced.clear();
    }
    for (ColliderSlot* c : im.unplaced) c->placed = false;
    im.unplaced.clear();
    for (auto& c : im.colliders)
        if (!c->placed) place(*c);
    for (auto& b : im.bodies)
        if (b->shapeDirty) rebuildBodyShape(im.world, *b, pw);
}

// Takes over what the game changed since the last step: fields, shapes and poses.
void PhysicsWorld::syncIn(float dt, bool step) {
    Impl& im = *impl_;
    const PhysicsWorld& pw = *this;
    bool replace = im.replaceAll;
    im.replaceAll = false;
    // Changes that move a collider between a body and the world, or that need new filtering.
    for (auto& c : im.colliders) {
        Collider& col = *c->collider;
        if (col.isTrigger != c->trigger || col.gameObject().layer() != c->layer) {
            c->placed = false;
            continue;
        }
        const glm::vec4 d = dimsOf(col);
        if (d != c->dims || col.center != c->center) {
            if (c->body) {
                c->dims = d;
                c->center = col.center;
                c->body->shapeDirty = true;
            } else {
                c->placed = false;
            }
        }
    }
    placeColliders(replace);

    for (auto& c : im.colliders) {
        if (!c->object) continue;
        const Transform& t = c->collider->transform();
        const glm::vec3 scale = t.lossyScale();
        if (scale != c->scale) {
            c->scale = scale;
            c->shape = makeShape(c->kind, c->dims, scale);
            im.world.removeCollisionObject(c->object.get());
            c->object->setCollisionShape(c->shape.get());
            im.world.addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter,
                                        btBroadphaseProxy::AllFilter);
            c->lastPos = glm::vec3(NAN);
        }
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        if (p == c->lastPos && q == c->lastRot) continue;
        c->lastPos = p;
        c->lastRot = q;
        btTransform w(bt(q), bt(p));
        w.setOrigin(w(bt(c->center * scale)));
        c->object->setWorldTransform(w);
        im.world.updateSingleAabb(c->object.get());
    }

    for (auto& bp : im.bodies) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rb;
        if (rb.isKinematic != b.kinematic || rb.mass != b.mass ||
            rb.freezeRotation != b.freezeRotation || rb.gameObject().layer() != b.layer) {
            rebuildBodyShape(im.world, b, pw);
        }
        btRigidBody& body = *b.body;
        const Transform& t = rb.transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        const bool moved = !(p == b.lastPos && q == b.lastRot);
        if (moved) {
            const btTransform w(bt(q), bt(p));
            if (b.kinematic && step && !std::isnan(b.lastPos.x) && dt > 0.0f) {
                rb.velocity_ = (p - b.lastPos) / dt;
                body.setLinearVelocity(bt(rb.velocity_));
            }
            body.setWorldTransform(w);
            body.setInterpolationWorldTransform(w);
            b.lastPos = p;
            b.lastRot = q;
            im.world.updateSingleAabb(&body);
        } else if (b.kinematic && step) {
            rb.velocity_ = glm::vec3(0.0f);
            body.setLinearVelocity(btVector3(0, 0, 0));
        }
        if (!step) continue;
        if (b.kinematic) {
            rb.force_ = rb.torque_ = glm::vec3(0.0f);
            rb.velocityDirty_ = false;
            b.preVelocity = rb.velocity_;
            continue;
        }
        body.setGravity(rb.useGravity ? bt(pw.gravity()) : btVector3(0, 0, 0));
        glm::vec3 v = rb.velocityDirty_ ? rb.velocity_ : gl(body.getLinearVelocity());
        glm::vec3 w = rb.velocityDirty_ ? rb.angularVelocity_ : gl(body.getAngularVelocity());
        rb.velocityDirty_ = false;
        v *= std::max(0.0f, 1.0f - rb.drag * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);
        if (rb.freezeRotation) w = glm::vec3(0.0f);
        b.preVelocity = v;
        body.setLinearVelocity(bt(v));
        body.setAngularVelocity(bt(w));
        body.applyCentralForce(bt(rb.force_));
        if (!rb.freezeRotation) body.applyTorque(bt(rb.torque_));
        rb.force_ = rb.torque_ = glm::vec3(0.0f);
    }
}

void PhysicsWorld::syncOut() {
    Impl& im = *impl_;
    for (auto& bp : im.bodies) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rb;
        if (b.kinematic) continue;
        const btTransform& w = b.body->getWorldTransform();
        Transform& t = rb.transform();
        t.setPositionAndRotation(gl(w.getOrigin()), gl(w.getRotation()));
        b.lastPos = t.position();
        b.lastRot = t.rotation();
        rb.velocity_ = gl(b.body->getLinearVelocity());
        rb.angularVelocity_ = gl(b.body->getAngularVelocity());
    }
}

// ---------------------------------------------------------------- contacts and callbacks

namespace {

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

// The objects that hear about a collider's contacts: its own, and its body's when another.
void receiversOf(Collider& c, std::vector<GameObject*>& out) {
    out.clear();
    out.push_back(&c.gameObject());
    if (Rigidbody* rb = c.attachedRigidbody())
        if (&rb->gameObject() != &c.gameObject()) out.push_back(&rb->gameObject());
}

void deliver(EventKind kind, Collider& self, Collider& other, const Collision* collision) {
    std::vector<GameObject*> objects;
    receiversOf(self, objects);
    std::vector<Component*> comps;
    for (GameObject* go : objects) {
        if (go->destroyed()) continue;
        comps.clear();
        for (auto& c : go->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroyed() || !c->isActiveAndEnabled()) continue;
            switch (kind) {
                case EventKind::TriggerEnter: c->onTriggerEnter(other); break;
                case EventKind::TriggerExit: c->onTriggerExit(other); break;
                case EventKind::CollisionEnter: c->onCollisionEnter(*collision); break;
                case EventKind::CollisionExit: c->onCollisionExit(*collision); break;
            }
        }
    }
}

// Velocities are those going into the step, before the collision changed them.
Collision collisionFor(const ColliderSlot& self, const ColliderSlot& other, glm::vec3 point,
                       glm::vec3 normalToSelf, float separation) {
    Collision c;
    c.collider = other.collider;
    c.gameObject = &other.collider->gameObject();
    c.rigidbody = other.attached ? other.attached->rb : nullptr;
    const glm::vec3 vo = other.attached ? other.attached->preVelocity : glm::vec3(0.0f);
    const glm::vec3 vs = self.attached ? self.attached->preVelocity : glm::vec3(0.0f);
    c.relativeVelocity = vo - vs;
    c.contacts.push_back({point, normalToSelf, separation});
    return c;
}

}  // namespace

static void collectPairs(PhysicsWorld::Impl& im, std::vector<PhysicsWorld::Impl::Pair>& out) {
    out.clear();
    std::unordered_map<std::uint64_t, std::size_t> seen;
    const int n = im.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderSlot* a = resolve(m->getBody0(), pt.m_index0);
            ColliderSlot* b = resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->attached && a->attached == b->attached) continue;
            const bool trigger = a->trigger || b->trigger;
            if (!trigger) {
                const bool dynA = a->attached && !a->attached->kinematic;
                const bool dynB = b->attached && !b->attached->kinematic;
                if (!dynA && !dynB) continue;
            }
            const std::uint64_t key = pairKey(a->id, b->id);
            auto [it, fresh] = seen.emplace(key, out.size());
            if (!fresh) {
                auto& same = out[it->second];
                if (pt.getDistance() < same.separation) {
                    same.separation = pt.getDistance();
                    same.point = gl(pt.getPositionWorldOnB());
                }
                continue;
            }
            out.push_back({key, a->id, b->id, trigger, gl(pt.getPositionWorldOnB()),
                           gl(pt.m_normalWorldOnB), pt.getDistance()});
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
}

static void dispatchEvents(PhysicsWorld::Impl& im, std::vector<PhysicsWorld::Impl::Pair>& now) {
    using Pair = PhysicsWorld::Impl::Pair;
    struct Event {
        EventKind kind;
        Pair pair;
    };
    std::vector<Event> events;
    std::size_t i = 0, j = 0;
    const auto& before = im.pairs;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].key < now[j].key)) {
            const Pair& p = before[i++];
            events.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p});
        } else if (i == before.size() || now[j].key < before[i].key) {
            const Pair& p = now[j++];
            events.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p});
        } else {
            ++i;
            ++j;
        }
    }
    im.pairs.swap(now);
    for (const Event& e : events) {
        auto ia = im.byId.find(e.pair.a);
        auto ib = im.byId.find(e.pair.b);
        // A collider that was disabled or destroyed reports nothing more.
        if (ia == im.byId.end() || ib == im.byId.end()) continue;
        Collider& a = *ia->second->collider;
        Collider& b = *ib->second->collider;
        if (e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit) {
            deliver(e.kind, a, b, nullptr);
            if (im.byId.count(e.pair.a) && im.byId.count(e.pair.b)) deliver(e.kind, b, a, nullptr);
        } else {
            const Collision forA = collisionFor(*ia->second, *ib->second, e.pair.point,
                                                e.pair.normalOnB, e.pair.separation);
            const Collision forB = collisionFor(*ib->second, *ia->second, e.pair.point,
                                                -e.pair.normalOnB, e.pair.separation);
            deliver(e.kind, a, b, &forA);
            if (im.byId.count(e.pair.a) && im.byId.count(e.pair.b)) deliver(e.kind, b, a, &forB);
        }
    }
}

void PhysicsWorld::physicsStep(float dt) {
    Impl& im = *impl_;
    syncIn(dt, true);
    im.world.stepSimulation(dt, 0, dt);
    syncOut();
    std::vector<Impl::Pair> now;
    collectPairs(im, now);
    dispatchEvents(im, now);
}

// ---------------------------------------------------------------- queries

namespace {

bool passesQuery(const btCollisionObject* o, std::uint32_t layerMask, QueryTriggers triggers) {
    const ObjectInfo info = infoOf(o);
    if (o->getUserIndex() == detail::kNoSlot) return false;
    if (o->getUserIndex() == detail::kBodySlot &&
        static_cast<const BodySlot*>(o->getUserPointer())->children.empty())
        return false;
    if (info.layer >= 0 && info.layer < 32 && !((layerMask >> info.layer) & 1u)) return false;
    if (info.trigger && triggers == QueryTriggers::Ignore) return false;
    return true;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(glm::vec3 center, float radius,
                                                   std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
    syncIn(0.0f, false);
    btSphereShape sphere(std::max(1e-3f, radius));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::uint32_t mask;
        QueryTriggers triggers;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return passesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                               triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > 0.0f) return 0;
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            ColliderSlot* s = firstIsProbe ? resolve(w1->getCollisionObject(), index1)
                                           : resolve(w0->getCollisionObject(), index0);
            if (s && std::find(found.begin(), found.end(), s->collider) == found.end())
                found.push_back(s->collider);
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = triggers;
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit* hit, std::uint32_t layerMask, QueryTriggers triggers,
                           const std::function<bool(const Collider&)>& accept) {
    const float len = glm::length(direction);
    if (len <= 0.0f || !(maxDistance > 0.0f)) return false;
    syncIn(0.0f, false);
    const glm::vec3 dir = direction / len;
    const btVector3 from = bt(origin), to = bt(origin + dir * maxDistance);

    struct Callback : btCollisionWorld::RayResultCallback {
        std::uint32_t mask;
        QueryTriggers triggers;
        const std::function<bool(const Collider&)>* accept;
        ColliderSlot* best = nullptr;
        btVector3 normal;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return passesQuery(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                               triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            ColliderSlot* s = resolve(r.m_collisionObject, child);
            if (!s) return m_closestHitFraction;
            if (*accept && !(*accept)(*s->collider)) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = s;
            normal = normalInWorld ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() *
                                         r.m_hitNormalLocal;
            return m_closestHitFraction;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.accept = &accept;
    impl_->world.rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) {
        hit->collider = cb.best->collider;
        hit->rigidbody = cb.best->collider->attachedRigidbody();
        hit->distance = cb.m_closestHitFraction * maxDistance;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(gl(cb.normal));
    }
    return true;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

// ---------------------------------------------------------------- Physics (static helpers)

std::vector<Collider*> Physics::overlapSphere(glm::vec3 center, float radius,
                                              std::uint32_t layerMask, QueryTriggers triggers) {
    if (!Engine::hasCurrent()) return {};
    PhysicsWorld* w = PhysicsWorld::find(Engine::current());
    return w ? w->overlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit,
                      std::uint32_t layerMask, QueryTriggers triggers,
                      const std::function<bool(const Collider&)>& accept) {
    if (!Engine::hasCurrent()) return false;
    PhysicsWorld* w = PhysicsWorld::find(Engine::current());
    return w && w->raycast(origin, direction, maxDistance, hit, layerMask, triggers, accept);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (!Engine::hasCurrent()) return;
    PhysicsWorld::of(Engine::current()).ignoreLayerCollision(a, b, ignore);
}

}  // namespace kes
