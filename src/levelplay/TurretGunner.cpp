#include "levelplay/TurretGunner.h"

#include <glm/glm.hpp>

#include "kits/flightkit/LevelHooks.h"
#include "kits/flightkit/WeaponLauncher.h"
#include "levelplay/LevelManager.h"
#include "platform/engine/GameObject.h"

namespace kes {

void TurretGunner::update() {
    auto* launcher = gun.get();
    auto* lm = LevelManager::Instance;
    GameObject* jet = lm ? lm->flownJet() : nullptr;
    if (!launcher || !jet || !jet->activeInHierarchy() || LevelHooks::current().isComp()) return;
    const glm::vec3 from = launcher->transform().position();
    const glm::vec3 to = jet->transform().position();
    if (glm::distance(from, to) > range) return;
    launcher->transform().lookAt(to);
    launcher->Shoot();
}

}  // namespace kes
