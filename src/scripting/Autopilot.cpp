#include "scripting/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/flightkit/DamageManager.h"
#include "platform/flightkit/FlightSystem.h"
#include "platform/flightkit/Target.h"
#include "platform/input/TouchInput.h"

namespace kes {

namespace {

constexpr float kSafeAltitude = 60.0f;  // above the ground, before it pulls up
constexpr float kGunRange = 900.0f;
constexpr float kMissileRange = 800.0f;

float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

// The living enemy or ground target nearest to `from`.
bool nearestTarget(Engine& engine, const glm::vec3& from, glm::vec3& out) {
    float best = std::numeric_limits<float>::max();
    bool found = false;
    auto consider = [&](const GameObject& o) {
        const glm::vec3 p = o.transform().position();
        const float d = glm::distance(p, from);
        if (d < best) {
            best = d;
            out = p;
            found = true;
        }
    };
    for (DamageManager* d : engine.findObjectsOfType<DamageManager>())
        if (!d->isPlayer() && !d->isDead() && !d->gameObject().destroyed()) consider(d->gameObject());
    for (Target* t : engine.findObjectsOfType<Target>())
        if (!t->IsPlayer && !t->isDestroyed() && !t->gameObject().destroyed())
            consider(t->gameObject());
    return found;
}

}  // namespace

AutopilotCommand steerToward(const glm::vec3& position, const glm::quat& rotation,
                             const glm::vec3* target, float rollRate, float groundHeight) {
    AutopilotCommand c;
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);

    // Aim point: the target, or a point ahead; near the ground, a point well above.
    glm::vec3 aim = target ? *target : position + glm::vec3(forward.x, 0, forward.z) * 500.0f;
    const bool low = position.y < groundHeight + kSafeAltitude ||
                     (forward.y < -0.2f && position.y + forward.y * 150.0f < groundHeight + 30.0f);
    if (low) {
        glm::vec3 ahead(forward.x, 0.0f, forward.z);
        ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
        aim = position + ahead * 200.0f + glm::vec3(0, 300, 0);
    } else if (target)
        aim.y = std::max(aim.y, groundHeight + kSafeAltitude * 0.5f);

    const glm::vec3 toAim = aim - position;
    const float distance = glm::length(toAim);
    if (distance < 1e-3f) return c;
    const glm::vec3 local = glm::inverse(rotation) * (toAim / distance);

    // Bank toward the aim (bank to turn), with the roll rate as a damper.
    const float headingError = std::atan2(local.x, std::max(local.z, 0.05f));
    const float wantedBank = std::clamp(headingError * 1.2f, -1.0f, 1.0f);  // radians
    const float bank = std::asin(std::clamp(-right.y, -1.0f, 1.0f));       // right wing down > 0
    c.stickX = clampUnit((wantedBank - bank) * 1.5f - rollRate * 0.15f);

    // Pitch in the jet's own frame: a positive stick lowers the nose.
    const float pitchError = std::atan2(-local.y, std::max(local.z, 0.05f));
    c.stickY = clampUnit(pitchError * 2.5f);
    if (local.z < 0.0f) c.stickY = local.y > 0 ? -1.0f : 1.0f;  // behind: pull round

    if (target && !low) {
        const float alignment = local.z;  // cos of the angle off the nose
        c.gun = distance < kGunRange && alignment > 0.995f;
        c.missile = distance < kMissileRange && alignment > 0.95f;
    }
    return c;
}

void Autopilot::setOn(bool on) {
    if (on_ && !on) release();
    on_ = on;
}

void Autopilot::release() {
    TouchInput& kit = TouchInput::of(engine_);
    kit.scriptAxis("Mouse X", 0.0f);
    kit.scriptAxis("Mouse Y", 0.0f);
    kit.scriptHold("Fire1", false);
    kit.scriptHold("Fire4", false);
}

void Autopilot::endOfFrame() {
    if (!on_) return;
    GameObject* jet = engine_.findWithTag("Player");
    FlightSystem* flight = jet ? jet->getComponent<FlightSystem>() : nullptr;
    if (!flight) {
        release();
        return;
    }
    const glm::vec3 position = jet->transform().position();
    glm::vec3 targetPosition;
    const bool haveTarget = nearestTarget(engine_, position, targetPosition);
    const AutopilotCommand c = steerToward(position, jet->transform().rotation(),
                                           haveTarget ? &targetPosition : nullptr,
                                           flight->rollRate(), groundHeight);
    TouchInput& kit = TouchInput::of(engine_);
    kit.scriptAxis("Mouse X", c.stickX);
    kit.scriptAxis("Mouse Y", c.stickY);
    kit.scriptHold("Fire4", c.gun);
    kit.scriptHold("Fire1", c.missile);
}

}  // namespace kes
