/*
 * Gathers what callers ask of a body until the physics world takes it. Lasting pushes add up in
 * force_ and torque_; instant ones go through the velocity setters, which also raise
 * velocityDirty_. addRelativeForce and addExplosionForce only work out a world-space vector and
 * pass it to addForce, so its kinematic check covers them too. Enabling registers the body with
 * the engine's PhysicsWorld, and disabling or destroying it leaves through world_.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace kes {

void Rigidbody::setVelocity(glm::vec3 v) {
    velocity_ = v;
    velocityDirty_ = true;
}

void Rigidbody::setAngularVelocity(glm::vec3 w) {
    angularVelocity_ = w;
    velocityDirty_ = true;
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the Impulse division finite when mass is zero or negative.
    const float m = std::max(1e-4f, mass);
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            force_ += force * m;
            break;
        case ForceMode::Impulse:
            setVelocity(velocity_ + force / m);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity_ + force);
            break;
    }
}

void Rigidbody::addRelativeForce(glm::vec3 force, ForceMode mode) {
    addForce(transform().transformDirection(force), mode);
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
    if (isKinematic || freezeRotation) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            torque_ += torque;
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity_ + torque);
            break;
    }
}

void Rigidbody::addExplosionForce(float force, glm::vec3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const glm::vec3 at = transform().position();
    const float distance = glm::length(at - position);
    if (radius > 0.0f && distance > radius) return;
    // Distance 3 in radius 4 leaves 0.25 of the force; the return above keeps this from going
    // negative.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered point; the fall-off keeps the real distance.
    glm::vec3 dir = at - (position - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(dir);
    // A body right at that point has no direction, so it goes straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(dir * (force * falloff), mode);
}

void Rigidbody::onEnable() {
    PhysicsWorld::of(engine()).addBody(this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(this);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(this);
}

}  // namespace kes
