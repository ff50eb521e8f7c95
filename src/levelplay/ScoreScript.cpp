/*
 * Keeps the coin label equal to the wallet balance by rereading it every frame, and adds a kill's
 * award to the stored score.
 */
#include "levelplay/ScoreScript.h"

#include <string>

#include "levelplay/LevelRules.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "progress/StoreKeys.h"
#include "rewards/Wallet.h"

namespace kes {

ScoreScript* ScoreScript::instance = nullptr;

ScoreScript::ScoreScript() {
    instance = this;
}

ScoreScript::~ScoreScript() {
    if (instance == this) instance = nullptr;
}

void ScoreScript::start() {
    refresh();
}

void ScoreScript::update() {
    refresh();
}

void ScoreScript::refresh() {
    score = wallet::coins();
    if (auto* label = textScore.get()) label->text = std::to_string(score);
}

void ScoreScript::Coinsadd() {
    currentscore = levelrules::killAward();
    // The award goes on top of a fresh wallet reading, so a change since the last refresh is kept:
    // 250 coins and an award of 130 store 380.
    score = wallet::coins() + currentscore;
    if (auto* label = textScore.get()) label->text = std::to_string(score);
    KeyValueStore::current().setInt(keys::kScore, score);
    currentscore = 0;
}

}  // namespace kes
