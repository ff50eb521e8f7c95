#pragma once
// The attacking helicopter: pulled toward a point a set distance from the player's jet,
// against its own heading, while the heading turns slowly toward the bearing away from
// the player. It closes in and then circles the jet. Firing and damage come from the
// flight kit's components on the same object.
#include "platform/engine/Engine.h"

namespace kes {

class HelicopterAIFly : public Component {
public:
    // The object of the player's flight controller, refreshed every frame.
    Ref<GameObject> targetObject;
    // Largest heading change in degrees per second; the helicopter cannot turn until
    // setOrbitSpeed() raises it.
    float orbitSpeed = 0.0f;
    // Vertical offset of the goal point from the player, recomputed every frame.
    float targetHeight = -30.0f;
    // Easing rate of the position toward the goal point, per second.
    float heightSpeed = 5.0f;
    // Forward drift along the heading, units per second.
    float movementSpeed = 2.0f;
    // Distance of the goal point from the player.
    float targetDistance = 20.0f;

    static constexpr double kOrbitDelay = 1.52;

    // Lets the helicopter turn: 10 degrees per second.
    void setOrbitSpeed();

    void start() override;
    void update() override;
};

}  // namespace kes
