#include "levelplay/LevelKitHooks.h"

#include "levelplay/GameManager.h"
#include "levelplay/LevelManager.h"
#include "levelplay/ScoreScript.h"
#include "levelplay/Statistics.h"

namespace kes {

bool LevelKitHooks::isComp() const {
    return LevelManager::Instance && LevelManager::Instance->isComp;
}

void LevelKitHooks::setComp() {
    if (auto* lm = LevelManager::Instance) lm->isComp = true;
}

void LevelKitHooks::gameOver() {
    if (auto* gm = GameManager::instance) gm->GameOver();
}

void LevelKitHooks::unitDestroyed(GameObject& unit) {
    if (auto* lm = LevelManager::Instance) lm->KillReport(&unit, KillSource::Unit);
}

void LevelKitHooks::targetDestroyed(GameObject& target, bool isPlayer) {
    if (!isPlayer) {
        if (auto* lm = LevelManager::Instance) lm->KillReport(&target, KillSource::GroundTarget);
        return;
    }
    // The player's own target: the kit has failed the level; its coins are paid all the same.
    if (auto* score = ScoreScript::instance) score->Coinsadd();
}

void LevelKitHooks::playerHealth(float percent) {
    if (auto* stats = Statistics::instance) stats->Healthh(percent);
}

}  // namespace kes
