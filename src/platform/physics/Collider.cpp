/*
 * Keeps a collider registered with the physics world while it is enabled, and finds its body and
 * world-space centre through its game object.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

glm::vec3 Collider::worldCenter() const {
    return transform().transformPoint(center);
}

void Collider::onEnable() {
    PhysicsWorld::of(engine()).addCollider(this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(this);
}

// Also covers destruction while still registered, which would leave the world a dangling pointer.
Collider::~Collider() {
    if (world_) world_->removeCollider(this);
}

}  // namespace kes
