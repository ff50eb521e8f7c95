/*
 * Sets height from a sine of game time and eases yaw towards a swinging target, both relative to
 * the pose stored at start.
 */
#include "effects/SmoothFloatingAndRotatingEffect.h"

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kes {

void SmoothFloatingAndRotatingEffect::start() {
    initialPosition = transform().position();
    initialRotation = transform().rotation();
    rotationAngle = Random::range(0.0f, 360.0f);
}

void SmoothFloatingAndRotatingEffect::update() {
    const float dt = Time::deltaTime();
    glm::vec3 p = transform().position();
    // Measured from the starting height, not the current one, so the bobbing cannot add up into
    // drift.
    p.y = initialPosition.y + std::sin(Time::time() * floatSpeed) * floatHeight;
    transform().setPosition(p);

    rotationAngle += rotationDirection * dt * rotationSmoothness;
    if (rotationAngle > 180.0f) rotationDirection = -1.0f;
    if (rotationAngle < 0.0f) rotationDirection = 1.0f;

    const glm::quat target =
        initialRotation * glm::angleAxis(glm::radians(rotationAngle), glm::vec3(0, 1, 0));
    // Covers only part of the remaining turn: 0.02 s at smoothness 2 gives 0.04 of it.
    transform().setRotation(glm::slerp(transform().rotation(), target, dt * rotationSmoothness));
}

}  // namespace kes
