#pragma once
// A physics body: moves its object by velocity, forces and collisions. Fields may be
// changed at any time; the physics step picks them up. A kinematic body follows its
// transform and pushes dynamic bodies without being pushed.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace kes {

class PhysicsWorld;
namespace detail {
struct BodySlot;
}

enum class ForceMode {
    Force,           // mass × distance / s², spread over the next physics step
    Acceleration,    // distance / s², whatever the mass
    Impulse,         // mass × distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    // Linear slowing: the velocity loses drag × step of itself each physics step.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Collisions do not turn the body (rotation stays whatever the game sets).
    bool freezeRotation = false;

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(glm::vec3 v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(glm::vec3 w);

    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Force given in the body's own axes.
    void addRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`. The push falls off linearly to nothing at
    // `radius` (0: no fall-off, any distance); beyond it nothing happens. The direction is
    // taken from a point `upwardsModifier` below `position`, which throws bodies upward.
    void addExplosionForce(float force, glm::vec3 position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Force and torque waiting for the next physics step.
    glm::vec3 pendingForce() const { return force_; }

    void onEnable() override;
    void onDisable() override;
    ~Rigidbody() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    detail::BodySlot* slot_ = nullptr;
    glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f};
    glm::vec3 force_{0.0f}, torque_{0.0f};
    bool velocityDirty_ = false;
};

}  // namespace kes
