/*
 * Finds the level in the engine's registry, and the player's jet by its PlayerManager first and
 * its tag second. Callers of `of` need no null check, since an engine without a level gets the
 * do-nothing default.
 */
#include "kits/flightkit/FlightLevel.h"

#include "kits/flightkit/PlayerManager.h"
#include "platform/engine/Engine.h"

namespace kes {

GameObject* FlightLevel::lookUpPlayerJet(const Engine& engine) {
    if (auto* manager = engine.findObjectOfType<PlayerManager>()) return &manager->gameObject();
    return engine.findWithTag("Player");
}

FlightLevel& FlightLevel::of(const Engine& engine) {
    // Holds no state, so one serves every engine.
    static FlightLevel none;
    FlightLevel* level = engine.registry().find<FlightLevel>();
    return level ? *level : none;
}

Registry::Registration FlightLevel::registerWith(Engine& engine, FlightLevel& level) {
    return engine.registry().add<FlightLevel>(level);
}

}  // namespace kes
