/*
 * Holds figures that other components report, and rewrites the coin and health labels on request
 * instead of every frame.
 */
#include "levelplay/Statistics.h"

#include <string>

#include "levelplay/LevelRules.h"
#include "platform/ui/Text.h"
#include "rewards/Wallet.h"

namespace kes {

Statistics* Statistics::instance = nullptr;

Statistics::Statistics() {
    instance = this;
}

Statistics::~Statistics() {
    if (instance == this) instance = nullptr;
}

void Statistics::CoinScore() {
    myscore = wallet::coins();
    if (auto* label = scores.get()) label->text = std::to_string(myscore);
}

void Statistics::killingEnemies() {
    KillEnemyCount += 1;
    // An award must be stored before this call, or the label shows the old balance until the next
    // one.
    CoinScore();
}

void Statistics::Healthh(float life) {
    health = life;
    if (auto* label = HealthText.get()) label->text = levelrules::healthText(life);
}

}  // namespace kes
