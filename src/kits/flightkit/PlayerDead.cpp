/*
 * Answers "OnDead" by setting the level-over latch before the fail request, so gameOver runs with
 * the level already marked.
 */
#include "kits/flightkit/PlayerDead.h"

#include "kits/flightkit/FlightLevel.h"

namespace kes {

void PlayerDead::awake() {
    onMessage("OnDead", [this](const std::any&) {
        FlightLevel& level = FlightLevel::of(engine());
        if (level.isComp()) return;
        level.setComp();
        level.gameOver();
    });
}

}  // namespace kes
