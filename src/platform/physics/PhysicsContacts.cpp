/*
 * Turns Bullet's contact manifolds into enter and exit hooks by comparing the pairs touching now
 * with those kept from the step before. reportContacts gathers one record per collider pair,
 * sorted by key, then merges that list with Impl::pairs; a pair found in just one of the lists
 * becomes an event. The new list is stored before the first hook runs, and collider ids are looked
 * up before each delivery, because a hook may disable or destroy either side. It must run after
 * the world has stepped, since it reads the manifolds the step left behind.
 */
#include <algorithm>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"

namespace kes {

using detail::BodySlot;
using detail::ColliderSlot;
using namespace detail;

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

// collision may be null for the trigger kinds, which do not read it; the collision kinds
// dereference it.
void deliver(EventKind kind, Collider& self, Collider& other, const Collision* collision) {
    std::vector<GameObject*> objects;
    receiversOf(self, objects);
    std::vector<Component*> comps;
    for (GameObject* go : objects) {
        if (go->destroyed()) continue;
        comps.clear();
        // Hooks run over a copied list, so one that adds or removes components cannot upset the
        // iteration. The flags are tested just before each call, so a component switched off by an
        // earlier hook is skipped; the raw pointers must stay valid until the loop ends.
        for (auto& c : go->components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroyed() || !c->isActiveAndEnabled()) continue;
            switch (kind) {
                case EventKind::TriggerEnter:
                    c->onTriggerEnter(other);
                    break;
                case EventKind::TriggerExit:
                    c->onTriggerExit(other);
                    break;
                case EventKind::CollisionEnter:
                    c->onCollisionEnter(*collision);
                    break;
                case EventKind::CollisionExit:
                    c->onCollisionExit(*collision);
                    break;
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
    // A body falling at (0, -3, 0) onto static scenery gets 0 - (-3) = 3 upward; the scenery's
    // side gets (0, -3, 0).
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
            // Bullet keeps points whose surfaces are still slightly apart: a gap of 0.004 counts
            // as touching, 0.006 does not.
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderSlot* a = resolve(m->getBody0(), pt.m_index0);
            ColliderSlot* b = resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            // The null test matters: two unattached colliders both have a null body and would
            // otherwise pass for parts of one.
            if (a->attached && a->attached == b->attached) continue;
            const bool trigger = a->trigger || b->trigger;
            if (!trigger) {
                const bool dynA = a->attached && !a->attached->kinematic;
                const bool dynB = b->attached && !b->attached->kinematic;
                if (!dynA && !dynB) continue;
            }
            // The key ignores order, ids 7 and 3 giving the same value as 3 and 7, but a and b
            // keep the manifold's order because normalOnB depends on it.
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
        // Both lists are sorted by key, so the smaller of the two current keys is missing from the
        // other list. With (1,2), (1,3) before and (1,3), (2,3) now, (1,2) exits, (1,3) is skipped
        // and (2,3) enters.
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
            // Both records are built before the first delivery, while both slots are known to
            // exist. The normal is negated for b so that each receiver sees it pointing toward
            // itself.
            const Collision forA = collisionFor(*ia->second, *ib->second, e.pair.point,
                                                e.pair.normalOnB, e.pair.separation);
            const Collision forB = collisionFor(*ib->second, *ia->second, e.pair.point,
                                                -e.pair.normalOnB, e.pair.separation);
            deliver(e.kind, a, b, &forA);
            if (im.byId.count(e.pair.a) && im.byId.count(e.pair.b)) deliver(e.kind, b, a, &forB);
        }
    }
}

void PhysicsWorld::reportContacts() {
    std::vector<Impl::Pair> now;
    collectPairs(*impl_, now);
    dispatchEvents(*impl_, now);
}

}  // namespace kes
