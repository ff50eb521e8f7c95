/*
 * Writes the wallet's balance into a label, at once through Coinsset() or two seconds later
 * through CoinsUpdate().
 */
#include "rewards/updatecoins.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "rewards/Wallet.h"

namespace kes {

updatecoins* updatecoins::Instance = nullptr;

updatecoins::~updatecoins() {
    if (Instance == this) Instance = nullptr;
}

void updatecoins::start() {
    Instance = this;
}

void updatecoins::Coinsset() {
    if (auto* label = coins.get()) label->text = std::to_string(wallet::coins());
}

Sequence updatecoins::CoinsUpdate() {
    // The balance is read after the wait, so coins added meanwhile are included.
    co_await seconds(2);
    Coinsset();
    if (auto* sound = Sound.get()) sound->setActive(true);
}

}  // namespace kes
