#include "kits/flightkit/PlayerDead.h"

#include "kits/flightkit/LevelHooks.h"

namespace kes {

void PlayerDead::awake() {
    onMessage("OnDead", [](const std::any&) {
        LevelHooks& level = LevelHooks::current();
        if (level.isComp()) return;
        level.setComp();
        level.gameOver();
    });
}

}  // namespace kes
