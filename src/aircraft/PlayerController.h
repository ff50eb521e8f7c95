#pragma once
// The player jet's flight controller. Every frame it turns the touch-input kit's look axes
// ("Mouse X", "Mouse Y") — or, in tilt mode, the device's tilt — into steering commands for
// the jet's FlightSystem, fires while "Fire1" (missiles) or "Fire4" (gun) is held, runs the
// gun-fire camera focus, and starts a dodge roll on "Roll". Stick input steers one frame
// late: each frame reads the axes for the next. Losing the jet while the level runs fails it.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class FlightSystem;
class FlightView;
class Rigidbody;

class PlayerController : public Component {
public:
    // The controller of the current jet; cleared when it is destroyed.
    static PlayerController* instance;

    Ref<FlightSystem> flight;
    Ref<FlightView> View;
    bool Active = true;
    bool SimpleControl = false;
    bool Acceleration = false;
    float AccelerationSensitivity = 5.0f;
    // Look input of the previous frame, scaled by Sensitivity, y negated.
    glm::vec2 dir{0.0f};
    float Sensitivity = 0.5f;
    Ref<Rigidbody> rb;
    // The jet's visual model: the roll and the reset turn it, not the physics object.
    Ref<GameObject> graphic;
    float dodgeRollSpeed = 10.0f;
    float dodgeForce = 50.0f;
    float dodgeTime = 1.0f;
    float dodgeCooldown = 1.0f;
    float dodgeTimer = 0.0f;
    float dodgeCool = 0.0f;
    // Its world rotation is the visual model's reference attitude.
    Ref<GameObject> startpos;
    // Progress of the attitude reset, shared by every running reset.
    float time = 0.0f;

    void MobileController();
    Sequence DodgeRoll(int d);
    Sequence resetrotation();
    // The camera button.
    void ChangeVieew();
    // The sensitivity slider.
    void AdjustSens(float newSens);

    ~PlayerController() override;
    void start() override;
    void update() override;
    void onDestroy() override;
};

// Normalised linear interpolation of rotations along the shorter way, factor clamped to 0..1.
glm::quat nlerp(const glm::quat& from, const glm::quat& to, float t);

}  // namespace kes
