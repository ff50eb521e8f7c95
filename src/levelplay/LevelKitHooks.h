#pragma once
// Level play's answers to the flight kit: the latch, the fail request, the kill reports
// and the player's health, all through the scene's controllers.
#include "kits/flightkit/LevelHooks.h"

namespace kes {

class LevelKitHooks : public LevelHooks {
public:
    bool isComp() const override;
    void setComp() override;
    void gameOver() override;
    void unitDestroyed(GameObject& unit) override;
    void targetDestroyed(GameObject& target, bool isPlayer) override;
    void playerHealth(float percent) override;
};

}  // namespace kes
