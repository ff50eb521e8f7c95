/*
 * The control calls only change rates and speed; fixedUpdate applies them, turning the jet,
 * levelling it if asked, then moving it along the resulting nose. Motion goes through the
 * Rigidbody when there is one, otherwise straight into the position. Roll and pitch rates persist
 * until the next AxisControl call, while yaw fades by itself.
 */
#include "kits/flightkit/FlightSystem.h"

#include <algorithm>
#include <cmath>

#include "kits/flightkit/WeaponController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

namespace {
// Levelling needs the short way round to zero: 350 becomes -10 and -190 becomes 170.
float signedAngle(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) degrees -= 360.0f;
    if (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}
float ease(float from, float to, float factor) {
    return from + (to - from) * std::clamp(factor, 0.0f, 1.0f);
}
}  // namespace

float levelTowardZero(float degrees) {
    // One step takes 30 to 27. Shrinking by tenths alone would never reach zero, hence the snap:
    // 1.05 eases to 0.945 and becomes 0.
    const float eased = degrees - degrees * 0.1f;
    return std::fabs(eased) < 1.0f ? 0.0f : eased;
}

void FlightSystem::AxisControl(float x, float y) {
    const float dt = Time::deltaTime();
    axisInput_ = {x, y};
    x = std::clamp(x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll;
    y = std::clamp(y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch;
    // With the default limits an x of 5 is clamped to 2 and scaled to 6; a frame of 0.02 s then
    // moves a roll rate of 0 to 0.12.
    roll_ = ease(roll_, x, dt);
    pitch_ = ease(pitch_, y, dt);
}

void FlightSystem::TurnControl(float t) {
    turnInput_ = t;
    yaw_ += t * SpeedYaw * Time::deltaTime();
}

void FlightSystem::SpeedUp(float v) {
    if (v < 0.0f) return;
    MoveSpeed = ease(MoveSpeed, SpeedMax, v * 10.0f * Time::deltaTime());
}

glm::vec3 FlightSystem::velocity() const {
    if (body_) return body_->velocity();
    return transform().forward() * MoveSpeed;
}

void FlightSystem::start() {
    body_ = gameObject().getComponent<Rigidbody>();
    if (!WeaponControl) WeaponControl = gameObject().getComponent<WeaponController>();
}

void FlightSystem::fixedUpdate() {
    const float dt = Time::deltaTime();
    Transform& t = transform();
    const float k = RateScale * dt;
    t.rotate(glm::vec3(pitch_ * k, yaw_ * k, -roll_ * k), Space::Self);
    // Decays after the turn, so this step still uses the full rate; a step of 0.02 s at the
    // default damping removes 4% of it.
    yaw_ -= yaw_ * std::clamp(YawDamping * dt, 0.0f, 1.0f);

    if (SimpleControl && (FixedX || FixedY || FixedZ)) {
        glm::vec3 e = t.eulerAngles();
        e = {signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)};
        if (FixedX) e.x = levelTowardZero(e.x);
        if (FixedY) e.y = levelTowardZero(e.y);
        if (FixedZ) e.z = levelTowardZero(e.z);
        t.setEulerAngles(e);
    }

    MoveSpeed = ease(MoveSpeed, Speed, SpeedEase * dt);
    // Taken after the turn and the levelling, so the jet moves along its new heading.
    const glm::vec3 want = t.forward() * MoveSpeed;
    if (Rigidbody* rb = body_.get()) {
        rb->setVelocity(
            glm::mix(rb->velocity(), want, std::clamp(VelocityResponse * dt, 0.0f, 1.0f)));
    } else {
        t.setPosition(t.position() + want * dt);
    }
}

}  // namespace kes
