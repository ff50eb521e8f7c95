/*
 * Mirrors a stored cash total in a label: enabling, each update and each payment end in
 * showTotal(), which rereads the store, so a change made elsewhere appears at the next update.
 */
#include "rewards/CoinsManager.h"

#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "progress/StoreKeys.h"
#include "rewards/Wallet.h"

namespace kes {

void CoinsManager::onEnable() {
    showTotal();
}

void CoinsManager::update() {
    UpdateUI();
}

void CoinsManager::UpdateUI() {
    auto& store = KeyValueStore::current();
    // A missing key reads as 0, so this creates it.
    store.setInt(keys::kTotalCash, store.getInt(keys::kTotalCash, 0));
    showTotal();
}

void CoinsManager::RewardedCoins(int Coins) {
    wallet::add(keys::kTotalCash, Coins);
    showTotal();
}

void CoinsManager::showTotal() {
    if (auto* label = CoinsText.get())
        label->text = std::to_string(KeyValueStore::current().getInt(keys::kTotalCash, 0));
}

}  // namespace kes
