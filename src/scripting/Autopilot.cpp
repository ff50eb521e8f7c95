#include "scripting/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "kits/flightkit/AIController.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/FlightSystem.h"
#include "kits/flightkit/Target.h"
#include "kits/flightkit/WeaponController.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "kits/touchinput/TouchInput.h"
#include "platform/physics/Rigidbody.h"

namespace kes {

namespace {

constexpr float kSafeAltitude = 60.0f;   // above the ground, before it pulls up
constexpr float kDiveAltitude = 220.0f;  // climbs to here before diving again
constexpr float kGunRange = 600.0f;
constexpr float kGunMiss = 5.0f;  // metres off the aim line it still fires at
constexpr float kMissileRange = 800.0f;
constexpr float kMissileMinRange = 120.0f;  // a missile turns too wide to hit a closer fighter
constexpr int kMissilesForFighters = 5;
constexpr float kRoundSpeed = 500.0f;
constexpr float kExtendBelow = 220.0f;  // a fighter this close and off the nose ...
constexpr float kExtendOffNose = 0.6f;  // ... (radians) is run from ...
constexpr float kExtendUntil = 420.0f;  // ... until it is this far
constexpr double kRunOutAtMost = 6.0;   // or for this long (seconds)
constexpr double kTurnInSeconds = 5.0;  // then it turns in and keeps at it this long
constexpr float kCruiseAltitude = 220.0f;
constexpr float kPassedBelow = 150.0f;  // a ground target this close and off the nose too
constexpr float kKeepTarget = 0.4f;     // keeps its target unless another is this much nearer

float clampUnit(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

// The living enemy or ground target nearest to `from`.
GameObject* nearestTarget(Engine& engine, const glm::vec3& from, glm::vec3& out, int& left) {
    float best = std::numeric_limits<float>::max();
    GameObject* found = nullptr;
    left = 0;
    auto consider = [&](GameObject& o) {
        ++left;
        const glm::vec3 p = o.transform().position();
        const float d = glm::distance(p, from);
        if (d < best) {
            best = d;
            out = p;
            found = &o;
        }
    };
    for (DamageManager* d : engine.findObjectsOfType<DamageManager>())
        if (!d->isPlayer() && !d->isDead() && !d->gameObject().destroyed())
            consider(d->gameObject());
    for (Target* t : engine.findObjectsOfType<Target>())
        if (!t->IsPlayer && !t->isDestroyed() && !t->gameObject().destroyed())
            consider(t->gameObject());
    return found;
}

// Still worth shooting at: shown, and neither destroyed nor a wreck.
bool alive(GameObject* o) {
    if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
    if (const auto* d = o->getComponent<DamageManager>()) return !d->isPlayer() && !d->isDead();
    if (const auto* t = o->getComponent<Target>()) return !t->IsPlayer && !t->isDestroyed();
    return false;
}

int ammo(const GameObject& jet, int launcher) {
    const auto* weapons = jet.getComponent<WeaponController>();
    const WeaponLauncher* l = weapons ? weapons->launcher(launcher) : nullptr;
    return l ? l->ammoLeft() : 0;
}

}  // namespace

AutopilotCommand steerToward(const glm::vec3& position, const glm::quat& rotation,
                             const glm::vec3* target, glm::vec2 rates, float groundHeight,
                             bool& climbing) {
    AutopilotCommand c;
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);

    // Aim at the target (or straight on). Near the ground, or too low to dive on a target
    // below, climb to a point well above first.
    glm::vec3 aim = target ? *target : position + forward * 500.0f;
    const float height = position.y - groundHeight;
    if (height < kSafeAltitude) climbing = true;
    if (height > kDiveAltitude) climbing = false;
    const bool low =
        climbing || (forward.y < -0.2f && position.y + forward.y * 150.0f < groundHeight + 30.0f);
    if (low) {
        glm::vec3 ahead(forward.x, 0.0f, forward.z);
        ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
        aim = position + ahead * 200.0f + glm::vec3(0, 300, 0);
    }
    const glm::vec3 toAim = aim - position;
    const float distance = glm::length(toAim);
    if (distance < 1e-3f) return c;
    const glm::vec3 local = glm::inverse(rotation) * (toAim / distance);
    const float offNose = std::acos(std::clamp(local.z, -1.0f, 1.0f));

    // Roll until the aim lies in the jet's pitch plane, on the side the nose turns to
    // (up with a negative stick, down with a positive one); close to the nose, steer
    // the last degrees by the stick's yaw instead. The rates damp both axes.
    const bool above = local.y >= 0.0f;
    const float rollError = above ? std::atan2(local.x, local.y) : -std::atan2(local.x, -local.y);
    const float w = std::clamp((offNose - 0.03f) / 0.12f, 0.0f, 1.0f);
    c.stickX = clampUnit(w * rollError * 1.5f + (1.0f - w) * local.x * 10.0f - rates.x * 0.25f);
    const float pitchError = std::atan2(-local.y, std::max(local.z, 0.0f) + 1e-3f);
    c.stickY = clampUnit(pitchError * 3.0f - rates.y * 0.3f);

    if (target && !low) {
        const float miss = distance * std::sin(offNose);
        c.gun = distance < kGunRange && local.z > 0.0f && miss < kGunMiss;
        c.missile = distance < kMissileRange && offNose < 0.4f;
    }
    return c;
}

void Autopilot::setOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    if (on) {
        startSequence(manoeuvre());
    } else {
        stopSequences();
        runningOut_ = false;
        foe_ = {};
        release();
    }
}

// An enemy fighter turns with the jet: circling close behind each other nobody gets a
// shot. Past a ground target, the same: a tight loop round it never lines the gun up.
// So run out from it first, then turn and meet it head-on.
Sequence Autopilot::manoeuvre() {
    for (;;) {
        co_await waitUntil([this] {
            return foe_.turnsWithUs && foe_.distance < foe_.tooClose &&
                   foe_.offNose > kExtendOffNose;
        });
        runningOut_ = true;
        const double giveUpAt = engine_.time().time + kRunOutAtMost;
        while (foe_.turnsWithUs && foe_.distance <= kExtendUntil && engine_.time().time < giveUpAt)
            co_await nextFrame();
        runningOut_ = false;
        if (!foe_.turnsWithUs) continue;  // it went down, or the target changed: nothing to meet
        // Turned in, it keeps at it a while, even if the other closes.
        co_await seconds(kTurnInSeconds);
    }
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
    GameObject* jet = FlightLevel::of(engine_).playerJet(engine_);
    FlightSystem* flight = jet ? jet->getComponent<FlightSystem>() : nullptr;
    if (!flight) {
        foe_ = {};
        release();
        return;
    }
    const glm::vec3 position = jet->transform().position();
    const glm::quat rotation = jet->transform().rotation();
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    glm::vec3 targetPosition(0.0f);
    int left = 0;
    GameObject* target = nearestTarget(engine_, position, targetPosition, left);
    // Finish one target before turning to the next, unless another is much nearer.
    if (GameObject* kept = current_.get(); alive(kept) && kept != target) {
        const glm::vec3 keptAt = kept->transform().position();
        if (!target || glm::distance(position, keptAt) * kKeepTarget <
                           glm::distance(position, targetPosition)) {
            target = kept;
            targetPosition = keptAt;
        }
    }
    current_ = target;
    const bool haveTarget = target != nullptr;

    // Aim where the rounds will meet a moving target.
    glm::vec3 aim = targetPosition;
    const FlightSystem* enemyFlight = target ? target->getComponent<FlightSystem>() : nullptr;
    if (target) {
        const auto* body = target->getComponent<Rigidbody>();
        const glm::vec3 velocity = enemyFlight ? enemyFlight->velocity()
                                   : body      ? body->velocity()
                                               : glm::vec3(0.0f);
        aim = leadPoint(position, targetPosition, velocity, kRoundSpeed);
    }
    const float distance = glm::distance(position, targetPosition);
    const float offNose =
        distance > 1e-3f
            ? std::acos(std::clamp(glm::dot(forward, (targetPosition - position) / distance), -1.0f,
                                   1.0f))
            : 0.0f;

    // The manoeuvre (run out, turn in) reads this next frame.
    const bool ground = target && target->getComponent<Target>();
    foe_ = {enemyFlight || ground, distance, offNose, enemyFlight ? kExtendBelow : kPassedBelow};
    if (runningOut_) {
        glm::vec3 away = position - targetPosition;
        away.y = 0.0f;
        away = glm::length(away) > 1e-3f ? glm::normalize(away)
                                         : glm::vec3(forward.x, 0.0f, forward.z);
        aim = position + away * 400.0f;
        aim.y = groundHeight + kCruiseAltitude;
    }
    AutopilotCommand c =
        steerToward(position, rotation, haveTarget ? &aim : nullptr,
                    {flight->rollRate(), flight->pitchRate()}, groundHeight, climbing_);
    if (runningOut_) c.gun = c.missile = false;
    // Missiles once the seeker has locked on, most of them kept for fighters, which the gun
    // hardly catches: at the one it is after, and not so close that the missile cannot turn.
    const auto* weapons = jet->getComponent<WeaponController>();
    const WeaponLauncher* rack = weapons ? weapons->launcher(1) : nullptr;
    const bool atFighter =
        enemyFlight && rack && rack->lockedTarget() == target && distance >= kMissileMinRange;
    const bool spare =
        !enemyFlight && rack && rack->lockedTarget() && rack->ammoLeft() > kMissilesForFighters;
    if (!atFighter && !spare) c.missile = false;
    // KESTROVANE_AUTOPILOT_TRACE=1 prints what it does once a second, to tune levels by.
    static const bool trace = std::getenv("KESTROVANE_AUTOPILOT_TRACE") != nullptr;
    if (trace && engine_.time().frameCount % 60 == 0)
        std::fprintf(
            stderr,
            "autopilot frame %lld %s (%.0f %.0f %.0f) target %s (%.0f %.0f %.0f) "
            "%s stick (%.2f %.2f) gun %d missile %d hp %.0f left %d ammo %d/%d\n",
            static_cast<long long>(engine_.time().frameCount), jet->name().c_str(), position.x,
            position.y, position.z, haveTarget ? "yes" : "no", targetPosition.x, targetPosition.y,
            targetPosition.z, target ? target->name().c_str() : "-", c.stickX, c.stickY, c.gun,
            c.missile,
            jet->getComponent<DamageManager>() ? jet->getComponent<DamageManager>()->HP : 0.0f,
            left, ammo(*jet, 0), ammo(*jet, 1));
    TouchInput& kit = TouchInput::of(engine_);
    kit.scriptAxis("Mouse X", c.stickX);
    kit.scriptAxis("Mouse Y", c.stickY);
    kit.scriptHold("Fire4", c.gun);
    kit.scriptHold("Fire1", c.missile);
}

}  // namespace kes
