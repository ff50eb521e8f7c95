/*
 * Steers an aircraft by rotation alone and fires its weapons; nothing here changes its position.
 * Each physics step picks a direction (an intercept of the target, a break away from it or a
 * patrol circle around the starting point) and turns toward it at a limited rate with a matching
 * bank. Firing is decided separately, in the frame update. Once the level is over it stops firing
 * and only levels out.
 */
#include "kits/flightkit/AIController.h"

#include <algorithm>
#include <cmath>

#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/Turning.h"
#include "kits/flightkit/WeaponController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

// Finds where a round and a target of constant velocity meet. Shooter at the origin, target (0, 0,
// 300), velocity (40, 0, 0), round speed 50: a = -900, b = 0, c = 90000, the roots are 10 and -10,
// and the result is (400, 0, 300), which is 500 units away or 10 seconds of flight.
glm::vec3 leadPoint(glm::vec3 shooter, glm::vec3 target, glm::vec3 velocity, float roundSpeed) {
    if (roundSpeed <= 0.0f) return target;
    // Time t at which |target + v t - shooter| = roundSpeed t.
    const glm::vec3 d = target - shooter;
    const float a = glm::dot(velocity, velocity) - roundSpeed * roundSpeed;
    const float b = 2.0f * glm::dot(d, velocity);
    const float c = glm::dot(d, d);
    float t = 0.0f;
    // When both speeds are equal the square term vanishes and b t + c = 0 is left; dividing by 2a
    // would blow up.
    if (std::fabs(a) < 1e-6f) {
        t = std::fabs(b) > 1e-6f ? -c / b : 0.0f;
    } else {
        const float disc = b * b - 4.0f * a * c;
        // No real root means the round cannot catch the target, so the aim falls back to the
        // target itself.
        if (disc < 0.0f) return target;
        const float s = std::sqrt(disc);
        const float t1 = (-b - s) / (2.0f * a), t2 = (-b + s) / (2.0f * a);
        // Takes the earlier meeting if it lies ahead in time, else the later one; if that is not
        // positive either, the last line aims at the target.
        t = std::min(t1, t2) > 0.0f ? std::min(t1, t2) : std::max(t1, t2);
    }
    return t > 0.0f ? target + velocity * t : target;
}

void AIController::start() {
    home_ = transform().position();
}

namespace {
glm::vec3 velocityOf(const GameObject& o) {
    if (const auto* rb = o.getComponent<Rigidbody>()) return rb->velocity();
    if (const auto* f = o.getComponent<FlightSystem>()) return f->velocity();
    return glm::vec3(0.0f);
}
}  // namespace

// Expects a unit vector and returns one: the heading is kept, y is cut to the sine of the limit
// and the flat part is rescaled to fit. With MaxPitch 30, a steep climb becomes y = 0.5 and a flat
// part of 0.866.
glm::vec3 AIController::limitPitch(glm::vec3 dir) const {
    // Climbs and dives no steeper than MaxPitch.
    const float limit = std::sin(glm::radians(std::clamp(MaxPitch, 0.0f, 90.0f)));
    if (std::fabs(dir.y) <= limit) return dir;
    glm::vec3 flat(dir.x, 0.0f, dir.z);
    if (glm::length(flat) < 1e-4f)
        flat = glm::vec3(transform().forward().x, 0.0f, transform().forward().z);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec3(0, 0, 1);
    const float y = dir.y > 0.0f ? limit : -limit;
    return flat * std::sqrt(1.0f - y * y) + glm::vec3(0.0f, y, 0.0f);
}

glm::vec3 AIController::desiredDirection() {
    const glm::vec3 me = transform().position();
    glm::vec3 goal;
    if (GameObject* t = target()) {
        const glm::vec3 at = t->transform().position();
        const float dist = glm::length(at - me);
        // Once started, the break runs its 2.5 seconds even if the gap opens sooner; if the target
        // is still close when it ends, another begins.
        if (breakTime_ <= 0.0f && dist < BreakDistance) breakTime_ = 2.5f;
        if (breakTime_ > 0.0f) {
            // Away and to one side, then come round again.
            const glm::vec3 away = glm::normalize(me - at + glm::vec3(0.0f, 0.0f, 1e-3f));
            goal = me + (away + transform().right()) * 100.0f;
        } else {
            goal = leadPoint(me, at, velocityOf(*t), LeadSpeed);
        }
    } else {
        // Circle the starting point.
        glm::vec3 out = me - home_;
        out.y = 0.0f;
        // Close to home there is no usable outward direction, so the current heading stands in for
        // it.
        if (glm::length(out) < 1.0f) out = transform().forward();
        out = glm::normalize(out);
        const glm::vec3 tangent = glm::cross(glm::vec3(0, 1, 0), out);
        // The goal lies ahead on the circle, which keeps the aircraft going round: with a radius
        // of 200 it is 200 out and 100 along the tangent.
        goal = home_ + out * PatrolRadius + tangent * (PatrolRadius * 0.5f);
        goal.y = home_.y;
    }
    if (goal.y < MinAltitude) goal.y = MinAltitude + 50.0f;
    glm::vec3 dir = goal - me;
    // Below the floor the climb is at least half the length of the way to the goal: (100, 0, 0)
    // becomes (100, 50, 0). limitPitch still has the last word.
    if (me.y < MinAltitude) dir.y = std::max(dir.y, glm::length(dir) * 0.5f);
    const float len = glm::length(dir);
    if (len <= 1e-4f) return transform().forward();
    return limitPitch(dir / len);
}

void AIController::turnToward(glm::vec3 dir, float dt) {
    const glm::vec3 f = transform().forward();
    // The kes:: prefix is needed because this method hides the free function of the same name.
    glm::vec3 next = kes::turnToward(f, dir, TurnSpeed * dt, glm::vec3(0, 1, 0));
    // A turn cut short climbs or dives no steeper than the limit either.
    if (next != dir) next = limitPitch(next);
    // Bank into the turn: right turns lean right.
    const float side = glm::dot(glm::cross(f, dir), glm::vec3(0, 1, 0));
    const float wantBank = BankAngle * std::clamp(side * 4.0f, -1.0f, 1.0f);
    // Closes 3 * dt of the gap, 6 percent at 0.02 s, so the aircraft rolls smoothly into and out
    // of turns.
    bank_ += (wantBank - bank_) * std::clamp(3.0f * dt, 0.0f, 1.0f);
    const glm::vec3 flat = glm::cross(glm::vec3(0, 1, 0), next);
    // A vertical heading has no flat right side, so the present one is used.
    const glm::vec3 right = glm::length(flat) > 1e-4f ? glm::normalize(flat) : transform().right();
    const float b = glm::radians(bank_);
    const glm::vec3 up = glm::vec3(0, 1, 0) * std::cos(b) + right * std::sin(b);
    transform().setRotation(lookRotation(next, up));
}

GameObject* AIController::target() const {
    GameObject* t = target_.get();
    return t && t->activeInHierarchy() ? t : nullptr;
}

void AIController::levelOut(float dt) {
    // Straight on, but never into the ground: a dive left over from the fight ends level.
    const glm::vec3 f = transform().forward();
    const bool low = transform().position().y < MinAltitude;
    // Level or climbing flight above the floor is left untouched; -0.02 is a dive of about one
    // degree.
    if (f.y > -0.02f && !low) return;
    // Straight down: pull out toward where its top faces.
    glm::vec3 dir(f.x, 0.0f, f.z);
    if (glm::length(dir) < 1e-3f) dir = glm::vec3(transform().up().x, 0.0f, transform().up().z);
    dir = glm::length(dir) > 1e-3f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
    // Adding 0.5 upward to a flat unit vector gives a climb of about 27 degrees.
    if (low) dir = glm::normalize(dir + glm::vec3(0.0f, 0.5f, 0.0f));
    turnToward(dir, dt);
}

void AIController::fixedUpdate() {
    const float dt = Time::deltaTime();
    if (FlightLevel::of(engine()).isComp()) {
        levelOut(dt);
        return;
    }
    // The jet being flown: a hidden one (the tutorial swaps jets) is given up for it.
    if (!target() && --searchIn_ <= 0) {
        target_ = FlightLevel::of(engine()).playerJet(engine());
        searchIn_ = 25;
    }
    if (breakTime_ > 0.0f) breakTime_ -= dt;
    turnToward(desiredDirection(), dt);
}

void AIController::update() {
    if (FlightLevel::of(engine()).isComp()) return;
    GameObject* t = target();
    if (!t) return;
    const glm::vec3 to = t->transform().position() - transform().position();
    const float dist = glm::length(to);
    // The lower bound also protects the division by dist below.
    if (dist > AttackRange || dist < 1e-3f) return;
    // Cosine falls as the angle grows, so a smaller dot product means the target is outside the
    // cone: for FireAngle 10 the product must reach about 0.985.
    if (glm::dot(transform().forward(), to / dist) < std::cos(glm::radians(FireAngle))) return;
    if (auto* weapons = gameObject().getComponent<WeaponController>()) weapons->LaunchWeapon();
}

}  // namespace kes
