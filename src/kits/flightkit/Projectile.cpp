/*
 * Flies rounds by moving the transform each physics step along the direction steer returns, with a
 * trigger capsule to notice hits. awake creates that capsule and start sizes it from the round's
 * speed. A valid contact leads to impact, which sets off the blast, spreads damage and force, and
 * destroys the round. Missile's steer also turns the nose toward its target.
 */
#include "kits/flightkit/Projectile.h"

#include <algorithm>

#include "kits/flightkit/Blast.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightLayers.h"
#include "kits/flightkit/Target.h"
#include "kits/flightkit/Turning.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

bool Projectile::registerHit(const Object* receiver) {
    // Direct hits and blast damage share this list, so a receiver with several colliders is still
    // hurt once per round.
    if (std::find(struck_.begin(), struck_.end(), receiver) != struck_.end()) return false;
    struck_.push_back(receiver);
    return true;
}

bool Projectile::ownedBy(const GameObject& object) const {
    const GameObject* owner = Owner.get();
    if (!owner) return false;
    return &object == owner || object.transform().isChildOf(&owner->transform());
}

void Projectile::awake() {
    gameObject().setTag("Bullet");
    gameObject().setLayer(flight::kProjectileLayer);
    PhysicsWorld::of(engine()).ignoreLayerCollision(flight::kProjectileLayer,
                                                    flight::kProjectileLayer);
    volume_ = gameObject().addComponent<CapsuleCollider>();
    volume_->isTrigger = true;
    volume_->direction = 2;
    volume_->radius = Radius;
    volume_->height = 2.0f * Radius;
}

void Projectile::start() {
    velocity_ = transform().forward() * maxSpeed();
    // The volume reaches back over one physics step of flight.
    if (CapsuleCollider* v = volume_.get()) {
        // At speed 500 and a step of 0.02 s the reach is 10; with Radius 0.5 the capsule runs from
        // 0.5 ahead of the round to 10.5 behind. Without this a fast round could pass a thin
        // target between two steps.
        const float reach = maxSpeed() * Time::fixedDeltaTime();
        v->radius = Radius;
        v->height = reach + 2.0f * Radius;
        v->center = glm::vec3(0.0f, 0.0f, -0.5f * reach);
    }
}

glm::vec3 Projectile::steer(float) {
    return transform().forward();
}

void Projectile::fixedUpdate() {
    if (spent_) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    if (age_ >= LifeTime) {
        spent_ = true;
        engine().destroy(&gameObject());
        return;
    }
    const glm::vec3 dir = steer(dt);
    // Only the direction changes and the speed carries over, so steer must return a unit vector or
    // the speed would drift step by step.
    velocity_ = dir * glm::length(velocity_);
    Transform& t = transform();
    // The rotation is read after steer, which may just have changed it.
    t.setPositionAndRotation(t.position() + velocity_ * dt, t.rotation());
}

void Projectile::onTriggerEnter(Collider& other) {
    if (spent_) return;
    const GameObject& hit = other.gameObject();
    if (ownedBy(hit) || hit.getComponent<Projectile>()) return;
    // Empty trigger volumes (checkpoints, zones) are flown through.
    if (other.isTrigger && !hit.getComponentInParent<DamageManager>() &&
        !hit.getComponentInParent<Target>())
        return;
    impact(other.worldCenter());
}

void Projectile::impact(glm::vec3 where) {
    // Set first, so a further contact cannot set off a second blast.
    spent_ = true;
    const glm::vec3 at = transform().position();
    // The struck collider's centre serves as the blast point only when close by. With Radius 0.5
    // the limit is 2 units; for a large target, whose centre may lie far off, the round's own
    // position is used.
    const glm::vec3 point = glm::length(where - at) < Radius * 4.0f ? where : at;
    if (BlastSize > 0.0f) Blast::spawn(engine(), at, BlastSize);
    if (ExplosionRadius > 0.0f) {
        for (Collider* c :
             Physics::overlapSphere(point, ExplosionRadius, kAllLayers, QueryTriggers::Ignore)) {
            GameObject& go = c->gameObject();
            if (ownedBy(go)) continue;
            if (auto* dm = go.getComponentInParent<DamageManager>()) {
                // Skipping here also skips the push below for a unit this round has already hit.
                if (!registerHit(dm)) continue;
                const float d = glm::length(go.transform().position() - point);
                // Damage falls off linearly: 100 at distance 4 in a radius of 10 gives 60. A
                // collider can overlap the sphere while its object's origin lies outside, hence
                // the floor at zero.
                dm->ApplyDamage(Damage * std::max(0.0f, 1.0f - d / ExplosionRadius));
            }
            if (ExplosionForce > 0.0f)
                if (Rigidbody* rb = c->attachedRigidbody())
                    rb->addExplosionForce(ExplosionForce, point, ExplosionRadius, 1.0f);
        }
    }
    engine().destroy(&gameObject());
}

// Sets the rotation as well as returning the direction. With no target, or before SeekDelay has
// passed, the missile keeps straight on.
glm::vec3 Missile::steer(float dt) {
    const glm::vec3 forward = transform().forward();
    GameObject* target = Target.get();
    if (!target || age_ < SeekDelay) return forward;
    glm::vec3 to = target->transform().position() - transform().position();
    const float dist = glm::length(to);
    // On top of the target there is no direction to normalise, and dividing by a zero distance
    // would spoil the velocity.
    if (dist < 1e-3f) return forward;
    to /= dist;
    const glm::vec3 dir = turnToward(forward, to, TurnSpeed * dt, transform().up());
    transform().setRotation(lookRotation(dir, transform().up()));
    return glm::normalize(dir);
}

}  // namespace kes
