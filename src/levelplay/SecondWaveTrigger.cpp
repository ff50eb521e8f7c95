/*
 * Polls the level manager's kill count and disables itself after the release, so later frames do
 * not repeat it.
 */
#include "levelplay/SecondWaveTrigger.h"

#include "levelplay/LevelManager.h"

namespace kes {

void SecondWaveTrigger::update() {
    auto* lm = LevelManager::Instance;
    if (!lm || lm->totalKills < releaseAfterKills) return;
    lm->enableSecondaryEnemies();
    setEnabled(false);
}

}  // namespace kes
