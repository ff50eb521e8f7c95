#pragma once
// Bobs its object up and down and swings it back and forth between 0 and 180 degrees of
// yaw about where it started.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace kes {

class SmoothFloatingAndRotatingEffect : public Component {
public:
    float floatSpeed = 0.5f;
    float floatHeight = 0.5f;
    float rotationSmoothness = 2.0f;
    glm::vec3 initialPosition{0.0f};
    glm::quat initialRotation{1, 0, 0, 0};
    float rotationAngle = 0.0f;
    float rotationDirection = 1.0f;

    void start() override;
    void update() override;
};

}  // namespace kes
