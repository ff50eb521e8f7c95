#include "levelplay/LevelKitHooks.h"

#include "levelplay/GameManager.h"
#include "levelplay/LevelManager.h"
#include "levelplay/ScoreScript.h"
#include "levelplay/Statistics.h"

namespace kes {

bool LevelKitHooks::isComp() const {
    return level_.isComp;
}

void LevelKitHooks::setComp() {
    level_.isComp = true;
}

void LevelKitHooks::gameOver() {
    if (auto* gm = GameManager::instance) gm->GameOver();
}

void LevelKitHooks::unitDestroyed(GameObject& unit) {
    level_.KillReport(&unit, KillSource::Unit);
}

void LevelKitHooks::targetDestroyed(GameObject& target, bool isPlayer) {
    if (!isPlayer) {
        level_.KillReport(&target, KillSource::GroundTarget);
        return;
    }
    // The player's own target: the kit has failed the level; its coins are paid all the same.
    if (auto* score = ScoreScript::instance) score->Coinsadd();
}

void LevelKitHooks::playerHealth(float percent) {
    if (auto* stats = Statistics::instance) stats->Healthh(percent);
}

GameObject* LevelKitHooks::playerJet(const Engine& /*engine*/) const {
    return level_.flownJet();
}

}  // namespace kes
