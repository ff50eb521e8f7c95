/*
 * Turns objects about their own axes by a speed in degrees. Most scale it by frame time, so 30
 * degrees a second over 0.02 s is 0.6 degrees.
 */
#include "effects/Rotators.h"

#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kes {

void RotateObject::update() {
    transform().rotate(glm::vec3(0, 1, 0), rotationSpeed * Time::deltaTime(), Space::Self);
}

void ObjectRotator::update() {
    transform().rotate(rotationAxis, rotationSpeed * Time::deltaTime(), Space::Self);
}

void ContinuousRotator::update() {
    transform().rotate(rotationAxis, rotationSpeed * Time::deltaTime(), Space::Self);
}

void Rotator::update() {
    const TouchInput* touch = TouchInput::find(engine());
    const float steer = touch ? touch->axis("Horizontal") : 0.0f;
    // A missing touch kit and a centred axis both read as 0 and leave the transform alone.
    if (steer == 0.0f) return;
    transform().rotate(rotationAxis, steer * rotationSpeed * Time::deltaTime(), Space::Self);
}

void WheelMover::update() {
    const float turn = direction * turnSpeed;
    // These turns are local, so each later one uses axes already tilted by those before it;
    // reordering them changes the result.
    if (X) transform().rotate(glm::vec3(1, 0, 0), turn, Space::Self);
    if (Y) transform().rotate(glm::vec3(0, 1, 0), turn, Space::Self);
    if (Z) transform().rotate(glm::vec3(0, 0, 1), turn, Space::Self);
}

}  // namespace kes
