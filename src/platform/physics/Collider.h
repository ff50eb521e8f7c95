#pragma once
// Collision volumes. A collider on an object with a Rigidbody moves with that body and
// pushes or is pushed; without one it is static scenery that follows its transform.
// A trigger pushes nothing and only reports overlaps (onTriggerEnter / onTriggerExit).
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kes {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderSlot;
}

enum class ColliderShape { Sphere, Box, Capsule };

class Collider : public Component {
public:
    // Reports overlaps instead of colliding.
    bool isTrigger = false;
    // Offset of the volume from the object's origin, in the object's own axes.
    glm::vec3 center{0.0f};

    virtual ColliderShape shape() const = 0;
    // The body this collider moves with: a Rigidbody on its object or on a parent.
    Rigidbody* attachedRigidbody() const;
    // The volume's centre in world space.
    glm::vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
    ~Collider() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderSlot* slot_ = nullptr;
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r) : radius(r) {}
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(glm::vec3 s) : size(s) {}
    // Full edge lengths.
    glm::vec3 size{1.0f};
    ColliderShape shape() const override { return ColliderShape::Box; }
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, int dir = 1) : radius(r), height(h), direction(dir) {}
    float radius = 0.5f;
    // End to end, caps included.
    float height = 2.0f;
    // The long axis: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

}  // namespace kes
