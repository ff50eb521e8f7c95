/*
 * Finds the flown jet each frame and, within range and while the level runs, aims the gun at it
 * and shoots.
 */
#include "levelplay/TurretGunner.h"

#include <glm/glm.hpp>

#include "kits/flightkit/FlightLevel.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace kes {

void TurretGunner::update() {
    auto* launcher = gun.get();
    const FlightLevel& level = FlightLevel::of(engine());
    GameObject* jet = level.playerJet(engine());
    if (!launcher || !jet || !jet->activeInHierarchy() || level.isComp()) return;
    const glm::vec3 from = launcher->transform().position();
    const glm::vec3 to = jet->transform().position();
    // Range is measured from the gun, not from this component's object; a jet at exactly 450 is
    // still fired at by default.
    if (glm::distance(from, to) > range) return;
    launcher->transform().lookAt(to);
    launcher->Shoot();
}

}  // namespace kes
