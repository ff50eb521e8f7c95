/*
 * Runs steering, weapons and the dodge from update, with the roll and the attitude reset as
 * sequences that continue across frames beside it. DodgeRoll holds dodgeTimer above zero while it
 * runs and then starts resetrotation, which brings the visual model back to the reference
 * attitude. The two dodge timers are the only gate on a new roll.
 */
#include "aircraft/PlayerController.h"

#include <algorithm>

#include "aircraft/FlightView.h"
#include "aircraft/ValueLerp.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

PlayerController* PlayerController::instance = nullptr;

glm::quat nlerp(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation. Flipping one when the dot product is
    // negative takes the shorter arc and keeps the blend from shrinking towards zero length, which
    // could not be normalised.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    // The weighted sum is shorter than a unit quaternion: halfway between rotations 90 degrees
    // apart its length is about 0.92.
    return glm::normalize(from * (1.0f - t) + target * t);
}

PlayerController::~PlayerController() {
    if (instance == this) instance = nullptr;
}

void PlayerController::start() {
    instance = this;
    flight = gameObject().getComponent<FlightSystem>();
    View = engine().findObjectOfType<FlightView>();
    rb = gameObject().getComponent<Rigidbody>();
    // Replaces any sensitivity set before the start, so AdjustSens has to be called afterwards to
    // last.
    Sensitivity = 0.5f;
}

void PlayerController::update() {
    // The cool-down waits for the roll to end, and it runs before the Active check so it also
    // passes while control is off. With the defaults a new roll is possible about 2 s after the
    // last began.
    if (dodgeCool > 0.0f && dodgeTimer <= 0.0f) dodgeCool -= Time::deltaTime();
    if (!flight || !Active) return;
    MobileController();
    const TouchInput& input = TouchInput::of(engine());
    dir.x = input.axis("Mouse X") * Sensitivity;
    dir.y = -(input.axis("Mouse Y") * Sensitivity);
}

void PlayerController::MobileController() {
    FlightSystem* f = flight.get();
    if (!f) return;
    const TouchInput& input = TouchInput::of(engine());
    const float s = AccelerationSensitivity;
    f->SimpleControl = SimpleControl;
    float yaw = 0.0f;
    if (Acceleration) {
        const glm::vec3 a = input.acceleration();
        f->FixedX = false;
        f->FixedY = false;
        f->FixedZ = true;
        // The 0.3 shifts the neutral tilt: a.y of -0.3 gives zero, and with s at 5 a reading of
        // -0.1 gives 0.5.
        f->AxisControl(a.x * s, s * (a.y + 0.3f) * 0.5f);
        yaw = a.x * s;
    } else {
        f->FixedX = true;
        f->FixedY = false;
        f->FixedZ = true;
        // Limits a diagonal push to the strength of a straight one: (1, 1) becomes about (0.71,
        // 0.71). Shorter input passes unchanged, so small movements stay proportional.
        if (glm::length(dir) > 1.0f) dir = glm::normalize(dir);
        f->AxisControl(s * dir.x * 0.7f, -0.7f * s * dir.y);
        yaw = 0.3f * s * dir.x;
    }
    f->TurnControl(yaw);

    WeaponController* weapons = f->WeaponControl.get();
    // The missile button greys out for its cool-down as soon as it is touched, which lets
    // go of it within the frame: the touch still counts as a shot.
    if ((input.button("Fire1") || input.buttonDown("Fire1")) && weapons) weapons->LaunchWeapon();
    if (input.button("Fire4") || input.buttonDown("Fire4")) {
        if (weapons) weapons->LaunchWeaponGun();
        if (ValueLerp::instance) ValueLerp::instance->startFocus();
    } else if (ValueLerp::instance) {
        ValueLerp::instance->EndFocus();
    }
    if (input.buttonDown("Roll") && dodgeTimer <= 0.0f && dodgeCool <= 0.0f) {
        Log::info("axis2");
        startSequence(DodgeRoll(2));
    }
}

Sequence PlayerController::DodgeRoll(int d) {
    Log::info("Rolling!");
    dodgeTimer = dodgeTime;
    dodgeCool = dodgeCooldown;
    while (dodgeTimer > 0.0f) {
        const float dt = Time::deltaTime();
        dodgeTimer -= dt;
        if (GameObject* g = graphic.get())
            g->transform().rotate(glm::vec3(1, 0, 0), -d * dodgeRollSpeed * dt, Space::Self);
        // Scaling by the frame time makes the total boost nearly independent of frame rate: with d
        // = 2 and the defaults it adds up to about 100 over the one-second roll.
        if (Rigidbody* body = rb.get())
            body->addForce(transform().forward() * (d * dodgeForce * dt),
                           ForceMode::VelocityChange);
        if (FlightSystem* f = flight.get()) f->TurnControl(0.4f);
        co_await nextFrame();
    }
    Log::info("Roll Over!");
    // Progress is shared, so this also rewinds a reset still running from an earlier roll.
    time = 0.0f;
    startSequence(resetrotation());
}

Sequence PlayerController::resetrotation() {
    Log::info("reset rotation jet");
    // 800 steps of 0.0125 fall a hair short of 10 in single precision.
    while (time < 10.0f - 1e-3f) {
        // Progress counts frames, not seconds: one reset takes 800 frames, and two running
        // together finish in half as many.
        time += 0.0125f;
        GameObject* g = graphic.get();
        GameObject* ref = startpos.get();
        if (g && ref)
            g->transform().setRotation(nlerp(g->transform().rotation(), ref->transform().rotation(),
                                             3.0f * Time::deltaTime()));
        co_await nextFrame();
    }
}

void PlayerController::ChangeVieew() {
    if (FlightView* view = View.get()) view->SwitchCameras();
}

void PlayerController::AdjustSens(float newSens) {
    Sensitivity = newSens;
}

void PlayerController::onDestroy() {
    FlightLevel& level = FlightLevel::of(engine());
    // A level already marked as ended is left alone, so losing the jet afterwards does not call
    // gameOver.
    if (level.isComp()) return;
    level.setComp();
    level.gameOver();
}

}  // namespace kes
