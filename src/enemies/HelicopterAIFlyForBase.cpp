/*
 * Asks the rules for the eases that fit the current distance, applies them in order to height and
 * size, then faces the player. It stops once the level is over or while no player jet is found.
 */
#include "enemies/HelicopterAIFlyForBase.h"

#include <algorithm>

#include "enemies/HelicopterRules.h"
#include "kits/flightkit/FlightLevel.h"
#include "platform/engine/Engine.h"

namespace kes {

void HelicopterAIFlyForBase::update() {
    const FlightLevel& level = FlightLevel::of(engine());
    if (level.isComp()) return;
    GameObject* player = level.playerJet(engine());
    targetObject = player;
    if (!player) return;

    Transform& self = transform();
    const glm::vec3 target = player->transform().position();
    const float d = glm::distance(self.position(), target);
    const float c = std::clamp(Time::deltaTime(), 0.0f, 1.0f);

    // The list is worked out once from the state before any ease, so a height change cannot switch
    // bands within the frame.
    for (const auto& ease : helicopter::baseGuardEases(d, self.localPosition().y, target.y)) {
        if (ease.kind == helicopter::BaseGuardEase::Kind::Height) {
            glm::vec3 p = self.position();
            p.y += (ease.value - p.y) * c;
            self.setPosition(p);
        } else {
            const glm::vec3 s = self.localScale();
            self.setLocalScale(s + (glm::vec3(ease.value) - s) * c);
        }
    }
    self.lookAt(target);
}

}  // namespace kes
