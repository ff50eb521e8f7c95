#pragma once
// The physics world: a System that steps the bodies inside the engine's fixed step and
// then calls the components' trigger and collision hooks, plus scene queries.
//
// Per physics step: transforms moved by the game since the last step are taken over,
// the world advances by the step, dynamic bodies write their new pose back, and then
// onTriggerEnter/Exit and onCollisionEnter/Exit are called on both objects of every pair
// that began or stopped touching (and on the object of an attached body, when it is
// another one). A pair that stops touching because a collider was disabled or destroyed
// reports no exit. Triggers report against anything; collisions need a dynamic body.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

namespace kes {

class Collider;
class Rigidbody;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

// Whether queries see trigger volumes.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    GameObject* gameObject() const;
};

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The engine's physics world, added the first time something needs one.
    static PhysicsWorld& of(Engine& engine);
    static PhysicsWorld* find(const Engine& engine);

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(glm::vec3 g);
    // Objects on layers a and b (0..31) pass through each other and see no callbacks.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layersCollide(int a, int b) const;

    // Colliders whose volume overlaps the sphere, each once, in no set order.
    std::vector<Collider*> overlapSphere(glm::vec3 center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // The nearest collider along the ray within maxDistance that `accept` (when given)
    // lets through. direction need not be of unit length.
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit,
                 std::uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide,
                 const std::function<bool(const Collider&)>& accept = {});

    int bodyCount() const;
    int colliderCount() const;

    void physicsStep(float dt) override;

    // Bookkeeping, called by the colliders and bodies as they are enabled and disabled.
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addBody(Rigidbody* b);
    void removeBody(Rigidbody* b);

    struct Impl;  // the Bullet world behind it

private:
    void placeColliders(bool all);
    void syncIn(float dt, bool step);
    void syncOut();
    void reportContacts();

    std::unique_ptr<Impl> impl_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint32_t layerMatrix_[32];
};

// The current engine's world, for game code.
class Physics {
public:
    static std::vector<Collider*> overlapSphere(glm::vec3 center, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    static bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit* hit,
                        std::uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide,
                        const std::function<bool(const Collider&)>& accept = {});
    static void ignoreLayerCollision(int a, int b, bool ignore = true);
};

}  // namespace kes
