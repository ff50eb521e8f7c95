#pragma once
// Level play's answers to the flight kit: the latch, the fail request, the kill reports,
// the player's health and the jet being flown, all through the scene's controllers. Its
// LevelManager owns it and registers it with the engine.
#include "kits/flightkit/FlightLevel.h"

namespace kes {

class LevelManager;

class LevelKitHooks : public FlightLevel {
public:
    explicit LevelKitHooks(LevelManager& level) : level_(level) {}

    bool isComp() const override;
    void setComp() override;
    void gameOver() override;
    void unitDestroyed(GameObject& unit) override;
    void targetDestroyed(GameObject& target, bool isPlayer) override;
    void playerHealth(float percent) override;
    GameObject* playerJet(const Engine& engine) const override;

private:
    LevelManager& level_;
};

}  // namespace kes
