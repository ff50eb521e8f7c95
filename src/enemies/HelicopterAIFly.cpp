/*
 * Eases the helicopter toward a goal point near the player, then turns it at a limited rate and
 * adds a small forward drift. The goal is built from the current heading and the new heading from
 * the new position, so each frame's result steers the next.
 */
#include "enemies/HelicopterAIFly.h"

#include <algorithm>

#include "enemies/HelicopterRules.h"
#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/Turning.h"
#include "platform/engine/Engine.h"

namespace kes {

void HelicopterAIFly::setOrbitSpeed() {
    orbitSpeed = 10.0f;
}

void HelicopterAIFly::start() {
    invoke(&HelicopterAIFly::setOrbitSpeed, kOrbitDelay);
}

void HelicopterAIFly::update() {
    Transform& self = transform();
    // Kept current even after the level ends.
    targetHeight = helicopter::attackerTargetHeight(self.position().y);
    const FlightLevel& level = FlightLevel::of(engine());
    if (level.isComp()) return;

    GameObject* player = level.playerJet(engine());
    targetObject = player;
    if (!player) return;

    const float dt = Time::deltaTime();
    const glm::vec3 p = player->transform().position();
    const glm::vec3 goal =
        helicopter::attackerGoal(p, self.forward(), targetHeight, targetDistance);
    // Share of the remaining gap closed this frame: 5 * 0.02 s = 0.1. The clamp keeps a long frame
    // from overshooting the goal.
    const float c = std::clamp(heightSpeed * dt, 0.0f, 1.0f);
    const glm::vec3 here = self.position();
    const glm::vec3 h = here + (goal - here) * c;
    self.setPosition(h);

    // The bearing runs from the player to the helicopter, so the nose turns away from the player.
    const glm::quat heading = quatFromEuler({0.0f, helicopter::bearingDegrees(p, h), 0.0f});
    self.setRotation(rotateTowards(self.rotation(), heading, orbitSpeed * dt));

    self.setPosition(h + self.forward() * (movementSpeed * dt));
}

}  // namespace kes
