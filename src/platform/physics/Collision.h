#pragma once
// What a collision callback hears about the other side of a contact.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"

namespace kes {

class Collider;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider toward the receiver.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Negative when the volumes overlap.
    float separation = 0.0f;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // its body, or nullptr
    // The other's velocity relative to the receiver's.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    const std::string& tag() const { return gameObject->tag(); }
    bool compareTag(const std::string& t) const { return gameObject->compareTag(t); }
};

}  // namespace kes
