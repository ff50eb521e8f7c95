/*
 * Answers sphere overlaps and raycasts against the Bullet world. Both queries first call syncIn
 * with step false, so they see transforms and fields changed since the last step without advancing
 * time, and then let Bullet call back for the candidates. passesQuery screens these by layer and
 * trigger setting, and resolve turns a Bullet object and child index into a collider. The static
 * query functions forward to the current engine's world and report nothing found when there is
 * none.
 */
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace kes {

using detail::BodySlot;
using detail::ColliderSlot;
using namespace detail;

// ---------------------------------------------------------------- queries

namespace {

bool passesQuery(const btCollisionObject* o, std::uint32_t layerMask, QueryTriggers triggers) {
    const ObjectInfo info = infoOf(o);
    if (o->getUserIndex() == detail::kNoSlot) return false;
    // A body without colliders has nothing for resolve to return.
    if (o->getUserIndex() == detail::kBodySlot &&
        static_cast<const BodySlot*>(o->getUserPointer())->children.empty())
        return false;
    // Layers outside 0..31 skip the mask and pass, since a shift by 32 or more is undefined. A
    // body is judged by the layer of its own object.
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
            // Bullet may also report near points; a positive distance is a gap, not an overlap.
            if (cp.getDistance() > 0.0f) return 0;
            // The probe can come as either of the two objects, so the side that is not the probe
            // is looked up.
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
    // The negated comparison also rejects a NaN maxDistance. A zero direction would divide by zero
    // below.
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
            // For a compound, Bullet passes the child's number as the triangle index. Simple
            // shapes come without shape info, and 0 will do because resolve ignores the index for
            // standalone colliders.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            ColliderSlot* s = resolve(r.m_collisionObject, child);
            if (!s) return m_closestHitFraction;
            // Returning the unchanged fraction keeps the ray at its present length, so colliders
            // behind a rejected one can still be hit. accept is asked before the distances are
            // compared, so it may also see colliders beyond the best hit.
            if (*accept && !(*accept)(*s->collider)) return m_closestHitFraction;
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = s;
            normal = normalInWorld
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
        // The ray is maxDistance long, so the fraction scales by it: 0.25 of 10 is 2.5 world
        // units, whatever the length of direction was.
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
    // find instead of of: without a world there is nothing to hit, and a query does not create
    // one.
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
    // of creates the world if needed, so a rule set before the first collider exists is kept.
    PhysicsWorld::of(Engine::current()).ignoreLayerCollision(a, b, ignore);
}

}  // namespace kes
