#pragma once
// Enemy aircraft: hunts the player's jet (as the level names it), steering for a
// point ahead of it, fires the selected weapon while the jet is in its sights and in range,
// breaks away when it closes in too far, and circles where it started while there is no
// jet to hunt. It keeps above MinAltitude. Once the level is over it stops hunting and
// firing and flies straight on, pulling out of a dive and keeping above its floor. The
// aircraft's FlightSystem carries it forward.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class AIController : public Component {
public:
    float TurnSpeed = 45.0f;     // degrees per second
    float AttackRange = 500.0f;  // fires inside this distance
    float FireAngle = 6.0f;      // ... and within this many degrees of the nose
    float BreakDistance = 60.0f;
    float PatrolRadius = 300.0f;
    float MinAltitude = 40.0f;
    float MaxPitch = 90.0f;   // steepest climb or dive it steers for, degrees
    float BankAngle = 50.0f;  // bank shown at the hardest turn
    // Speed of its rounds, for aiming ahead of the target.
    float LeadSpeed = 500.0f;

    // The jet it hunts; null while there is none in view (destroyed or hidden).
    GameObject* target() const;
    bool breakingAway() const { return breakTime_ > 0.0f; }

    void start() override;
    void fixedUpdate() override;
    void update() override;

private:
    glm::vec3 desiredDirection();
    void turnToward(glm::vec3 direction, float dt);
    void levelOut(float dt);
    glm::vec3 limitPitch(glm::vec3 direction) const;

    Ref<GameObject> target_;
    glm::vec3 home_{0.0f};
    float breakTime_ = 0.0f;
    float bank_ = 0.0f;
    int searchIn_ = 0;
};

// The point to steer for so as to meet a target moving at `velocity` with rounds flying at
// `roundSpeed` (the target itself when the rounds cannot catch it).
glm::vec3 leadPoint(glm::vec3 shooter, glm::vec3 target, glm::vec3 velocity, float roundSpeed);

}  // namespace kes
