#pragma once
// The rotator family: each turns its own object every frame.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace kes {

// About the object's local up axis at `rotationSpeed` degrees a second.
class RotateObject : public Component {
public:
    float rotationSpeed = 30.0f;
    void update() override;
};

// About `rotationAxis` at `rotationSpeed` degrees a second.
class ObjectRotator : public Component {
public:
    glm::vec3 rotationAxis{0, 1, 0};
    float rotationSpeed = 90.0f;
    void update() override;
};

class ContinuousRotator : public Component {
public:
    glm::vec3 rotationAxis{0, 1, 0};
    float rotationSpeed = 30.0f;
    void update() override;
};

// A turntable the player steers with the touch kit's "Horizontal" axis.
class Rotator : public Component {
public:
    glm::vec3 rotationAxis{0, 1, 0};
    float rotationSpeed = 50.0f;
    void update() override;
};

// A fixed turn a frame about each chosen local axis (X, then Y, then Z), whatever the
// frame time: it spins faster at a higher frame rate.
class WheelMover : public Component {
public:
    float turnSpeed = 10.0f;
    bool X = false, Y = false, Z = false;
    float direction = 1.0f;
    void update() override;
};

}  // namespace kes
