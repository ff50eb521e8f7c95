/*
 * Hands the authored enemy total to Statistics at the start and rewrites the label from it on each
 * update.
 */
#include "levelplay/EnemyLeft.h"

#include <string>

#include "levelplay/Statistics.h"
#include "platform/ui/Text.h"

namespace kes {

EnemyLeft* EnemyLeft::instance = nullptr;

EnemyLeft::EnemyLeft() {
    instance = this;
}

EnemyLeft::~EnemyLeft() {
    // A newer object may have taken over the pointer already, so only its present owner clears it.
    if (instance == this) instance = nullptr;
}

void EnemyLeft::start() {
    if (auto* stats = Statistics::instance) stats->TotalEnemies(enterTotalEnimes);
    myenemiesleft = enterTotalEnimes;
}

void EnemyLeft::update() {
    enemiesLeft = static_cast<int>(enemies.size());
    if (myenemiesleft <= 0) myenemiesleft = 0;
    if (auto* label = finalEnemyShowText.get())
        label->text = std::to_string(myenemiesleft) + "/" + std::to_string(enterTotalEnimes);
}

}  // namespace kes
