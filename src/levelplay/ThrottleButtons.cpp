#include "levelplay/ThrottleButtons.h"

#include <algorithm>

#include "kits/flightkit/FlightSystem.h"
#include "levelplay/KitLinks.h"
#include "levelplay/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kes {

void ThrottleButtons::update() {
    auto* lm = LevelManager::Instance;
    GameObject* jet = lm ? lm->flownJet() : nullptr;
    auto* flight = jet ? jet->getComponent<FlightSystem>() : nullptr;
    if (!flight) return;
    if (kit::touchButtonHeld("Boost")) flight->SpeedUp(1.0f);
    if (kit::touchButtonHeld("Brake"))
        flight->MoveSpeed =
            std::max(flight->Speed * 0.5f, flight->MoveSpeed - flight->Speed * Time::deltaTime());
}

}  // namespace kes
