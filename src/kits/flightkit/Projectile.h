#pragma once
// What the launchers fire. A projectile flies from where it was launched, strikes the
// first thing it overlaps that is not its launcher's own aircraft, and is gone (or is gone
// after LifeTime). Its trigger volume is stretched back over the path of the last physics
// step, so a fast round cannot pass through a target between two steps.
//
// Gun rounds are plain Projectiles; Missile homes on the launcher's locked target. Both are
// tagged "Bullet": that is what ground targets react to. What a hit does to the thing hit
// is up to the thing hit (DamageManager, Target), which asks registerHit() first so that a
// round counts once per receiver.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Collider;
class CapsuleCollider;

class Projectile : public Component {
public:
    float Damage = 10.0f;
    // Units per second along the projectile's forward axis.
    float Speed = 500.0f;
    float LifeTime = 2.0f;
    float Radius = 0.4f;
    // Splash on impact: hit points dealt at the centre (falling off to nothing at the
    // radius) and a push for bodies around it. 0 = none.
    float ExplosionRadius = 0.0f;
    float ExplosionForce = 0.0f;
    // Size of the blast set off on impact; 0 = none.
    float BlastSize = 0.15f;
    // The aircraft that fired it: never struck by it.
    Ref<GameObject> Owner;

    glm::vec3 velocity() const { return velocity_; }
    bool spent() const { return spent_; }
    // Whether `receiver` has not been struck by this projectile before; records it.
    bool registerHit(const Object* receiver);
    // Whether the object belongs to the aircraft that fired this.
    bool ownedBy(const GameObject& object) const;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

protected:
    // The direction of flight for this step (missiles steer here).
    virtual glm::vec3 steer(float dt);
    // How far the projectile may move in one step at most; sizes its swept volume.
    virtual float maxSpeed() const { return Speed; }
    void impact(glm::vec3 where);

    glm::vec3 velocity_{0.0f};
    float age_ = 0.0f;

private:
    Ref<CapsuleCollider> volume_;
    std::vector<const Object*> struck_;
    bool spent_ = false;
};

class Missile : public Projectile {
public:
    Missile() {
        Damage = 60.0f;
        Speed = 120.0f;
        LifeTime = 6.0f;
        Radius = 0.6f;
        ExplosionRadius = 12.0f;
        ExplosionForce = 400.0f;
        BlastSize = 0.8f;
    }
    Ref<GameObject> Target;
    // The firing jet's Speed, added to the missile's own.
    float ShooterSpeed = 0.0f;
    // Degrees per second the missile can turn, after SeekDelay seconds of straight flight.
    float TurnSpeed = 120.0f;
    float SeekDelay = 0.15f;

protected:
    glm::vec3 steer(float dt) override;
    float maxSpeed() const override { return Speed + ShooterSpeed; }
};

}  // namespace kes
