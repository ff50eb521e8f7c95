/*
 * Keeps a Bullet world in step with the game's colliders and bodies. Adding one only registers it
 * as stale; syncIn later builds the shapes through placeColliders and rebuildBodyShape and copies
 * poses, velocities and forces in. physicsStep then advances Bullet, syncOut writes dynamic poses
 * back and reportContacts calls the hooks, in that order. The flags placed, shapeDirty and
 * replaceAll and the last seen values decide what is redone, so a change that Bullet must see has
 * to show up in one of them.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsInternal.h"

namespace kes {

using detail::BodySlot;
using detail::ColliderSlot;
using namespace detail;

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

// Leaves scale out, because a Bullet transform is rigid; scale goes into shape sizes and centre
// offsets instead.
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

// The slots are declared after Impl::world and so are destroyed before it, which is why their
// objects must leave Bullet here first. Clearing the back pointers keeps a collider or body that
// outlives the world from pointing into it.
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

PhysicsWorld* PhysicsWorld::find(const Engine& engine) {
    return engine.system<PhysicsWorld>();
}

void PhysicsWorld::setGravity(glm::vec3 g) {
    gravity_ = g;
    impl_->world.setGravity(bt(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (layersCollide(a, b) != ignore) return;  // already so: nothing to filter anew
    // The matrix stays symmetric: for a = 2 and b = 5, bit 5 of row 2 and bit 2 of row 5 change
    // together.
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

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

// Does nothing for a collider that already has a slot. Ids count up and are not reused on removal,
// so a collider enabled again is a new one to the contact list and can enter anew.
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
    // The body's compound still points at this collider's shape, which goes away with the slot;
    // shapeDirty makes the next syncIn rebuild it before Bullet steps or answers a query.
    if (BodySlot* b = s->body) {
        std::erase(b->children, s);
        b->shapeDirty = true;
    }
    std::erase(impl_->unplaced, s);
    impl_->byId.erase(s->id);
    c->slot_ = nullptr;
    c->world_ = nullptr;
    auto& list = impl_->colliders;
    // Swap with the last and pop: removing index 1 of 4 moves the slot at 3 to 1. Slot addresses
    // do not change, which the raw pointers held elsewhere depend on.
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
    // Mass 1 and the empty shape are placeholders; shapeDirty starts true, so rebuildBodyShape
    // sets the real values before the first step.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &slot->empty);
    slot->body = std::make_unique<btRigidBody>(info);
    slot->body->setUserIndex(detail::kBodySlot);
    slot->body->setUserPointer(slot.get());
    slot->body->setActivationState(DISABLE_DEACTIVATION);
    // syncIn sets gravity per body to honour useGravity. Without this flag Bullet would give the
    // body the world's gravity whenever it is added.
    slot->body->setFlags(slot->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->slot_ = slot.get();
    rb->world_ = this;
    // emplace keeps an earlier entry for the same object, which is why removeBody checks that the
    // entry is its own before erasing it.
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
    // Colliders on child objects can be attached without being in children, so the whole list is
    // searched. A pointer left behind would be read by the pair filter and by collisionFor.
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

// Pairs and filter masks are settled when a body enters the world, so it is taken out, changed and
// added again. The btRigidBody itself is kept, and with it the pose and velocity.
void rebuildBodyShape(btDiscreteDynamicsWorld& world, BodySlot& b, const PhysicsWorld& pw) {
    removeBodyFromWorld(world, b);
    Rigidbody& rb = *b.rb;
    b.compound.reset();
    btCollisionShape* shape = &b.empty;
    if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        // Child i of the compound must be children[i], because resolve maps Bullet's child index
        // back that way. No rotation is needed, as these colliders sit on the body's own object.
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
    // Stored unclamped because syncIn compares it with rb.mass. For a mass of 0 Bullet gets
    // 0.0001, since 0 would make the body static; storing 0.0001 here would cause a rebuild at
    // every sync.
    b.mass = rb.mass;
    b.freezeRotation = rb.freezeRotation;
    b.layer = rb.gameObject().layer();
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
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
    // syncIn applies drag itself, so Bullet's own damping stays off.
    b.body->setDamping(0.0f, 0.0f);
    b.body->updateInertiaTensor();
    // Mask 0 keeps a body without colliders out of all pairs; it still moves under forces.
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
        // Only a solid collider on the body's own object joins the compound. A trigger stays alone
        // because the no-response flag covers a whole Bullet object, and a collider on a child
        // object stays alone while attached still names the parent's body.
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
            // NaN equals nothing, so the pose check in syncIn is sure to see a move.
            c.lastPos = glm::vec3(NAN);
            const glm::mat4 m =
                poseOf(col.transform()) * glm::translate(glm::mat4(1.0f), c.center * c.scale);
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
    // This comes after the colliders, since placing one can mark both its old and its new body
    // dirty.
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
        // Taking the object out and back in drops the pairs and contacts found with the old shape.
        // The NaN forces the pose to be written too, because the centre offset grows with the
        // scale.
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
        // The offset is scaled, then turned, then moved. With center (0, 1, 0), scale 2 and the
        // object at (5, 0, 0) turned 90 degrees about Z, (0, 2, 0) becomes (-2, 0, 0) and the
        // volume sits at (3, 0, 0).
        w.setOrigin(w(bt(c->center * scale)));
        c->object->setWorldTransform(w);
        // Queries search the broadphase boxes without a step, so the box must be refreshed here.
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
            // A kinematic body's velocity comes from how far the game moved it: 0.1 units in a
            // step of 0.02 s gives 5 per second. Its first pose follows a NaN and gives none.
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
        // Queries stop here: forces and newly set velocities wait for the next real step.
        if (!step) continue;
        if (b.kinematic) {
            rb.force_ = rb.torque_ = glm::vec3(0.0f);
            rb.velocityDirty_ = false;
            b.preVelocity = rb.velocity_;
            continue;
        }
        body.setGravity(rb.useGravity ? bt(pw.gravity()) : btVector3(0, 0, 0));
        // The flag picks the game's values over Bullet's for both velocities at once; syncOut has
        // kept the one the game left alone up to date.
        glm::vec3 v = rb.velocityDirty_ ? rb.velocity_ : gl(body.getLinearVelocity());
        glm::vec3 w = rb.velocityDirty_ ? rb.angularVelocity_ : gl(body.getAngularVelocity());
        rb.velocityDirty_ = false;
        // With drag 0.5 and dt 0.02 the body keeps 0.99 of its velocity. For drag 60 the factor
        // would be -0.2, and the clamp stops the body instead of reversing it.
        v *= std::max(0.0f, 1.0f - rb.drag * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);
        if (rb.freezeRotation) w = glm::vec3(0.0f);
        // collisionFor needs the velocity from before contacts change it; this step's gravity and
        // forces are not in it yet.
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
        // Read back from the transform and not from Bullet, so that rounding on the way does not
        // look like a move by the game at the next syncIn.
        b.lastPos = t.position();
        b.lastRot = t.rotation();
        rb.velocity_ = gl(b.body->getLinearVelocity());
        rb.angularVelocity_ = gl(b.body->getAngularVelocity());
    }
}

void PhysicsWorld::physicsStep(float dt) {
    Impl& im = *impl_;
    syncIn(dt, true);
    // With zero substeps Bullet advances by exactly dt in one go, without accumulating or
    // interpolating time.
    im.world.stepSimulation(dt, 0, dt);
    syncOut();
    reportContacts();
}

}  // namespace kes
