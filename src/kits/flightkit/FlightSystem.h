#pragma once
// The flight model of the kit: turns roll, pitch, yaw and throttle commands into the
// jet's attitude and motion on every physics step. Arcade rules: no lift, no stall, no
// gravity; the jet flies where its nose points at MoveSpeed.
//
//   AxisControl(x, y)  each part clamped to ±LimitAxisControl, times SpeedRoll / SpeedPitch;
//                      the roll / pitch rate eases toward it by the frame time
//   TurnControl(t)     the yaw rate grows by t × SpeedYaw × frame time
//   SpeedUp(v)         v ≥ 0: MoveSpeed eases toward SpeedMax by v × 10 × frame time
//
// Each physics step the jet turns by the rates (RateScale degrees per second per unit:
// pitch about its own X, yaw about its own Y, positive roll banks right), the yaw rate dies
// away, MoveSpeed eases back toward the cruise Speed, and the jet's body velocity follows
// the nose. While SimpleControl is on, each axis marked Fixed is eased back toward level
// by a tenth of its angle per step, and set level once within a degree.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Rigidbody;
class WeaponController;

class FlightSystem : public Component {
public:
    bool SimpleControl = false;
    bool FixedX = false, FixedY = false, FixedZ = false;
    glm::vec2 LimitAxisControl{2.0f, 1.0f};
    float SpeedRoll = 3.0f;
    float SpeedPitch = 2.0f;
    float SpeedYaw = 1.0f;
    // Cruise speed, units per second; missiles launched from this jet add it to their own.
    float Speed = 50.0f;
    // Top speed that SpeedUp drives toward.
    float SpeedMax = 60.0f;
    // Current airspeed.
    float MoveSpeed = 10.0f;
    // The jet's weapons (found on the jet when the flight starts, unless given).
    Ref<WeaponController> WeaponControl;

    // Degrees per second for a rate of 1.
    float RateScale = 25.0f;
    // Per second: how fast the yaw rate dies away, MoveSpeed returns to Speed and the
    // body's velocity swings round to the nose.
    float YawDamping = 2.0f;
    float SpeedEase = 0.5f;
    float VelocityResponse = 5.0f;

    void AxisControl(float x, float y);
    void AxisControl(glm::vec2 v) { AxisControl(v.x, v.y); }
    void TurnControl(float t);
    void SpeedUp(float v);

    float rollRate() const { return roll_; }
    float pitchRate() const { return pitch_; }
    float yawRate() const { return yaw_; }
    // The last commands given, as passed in (before clamping).
    glm::vec2 axisInput() const { return axisInput_; }
    float turnInput() const { return turnInput_; }
    glm::vec3 velocity() const;

    void start() override;
    void fixedUpdate() override;

private:
    Ref<Rigidbody> body_;
    float roll_ = 0.0f, pitch_ = 0.0f, yaw_ = 0.0f;
    glm::vec2 axisInput_{0.0f};
    float turnInput_ = 0.0f;
};

// One physics step of SimpleControl levelling on a signed angle in degrees.
float levelTowardZero(float degrees);

}  // namespace kes
