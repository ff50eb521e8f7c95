/*
 * Reads and changes stored balances and maps an exchange price to the goods it buys.
 */
#include "rewards/Wallet.h"

#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace kes::wallet {

std::optional<ExchangeGoods> exchangeGoodsFor(int price) {
    switch (price) {
        case 1000:
            return ExchangeGoods{1, 500, 1};
        case 2000:
            return ExchangeGoods{2, 1000, 2};
        case 4000:
            return ExchangeGoods{5, 1500, 3};
        default:
            return std::nullopt;
    }
}

int add(std::string_view key, int amount) {
    auto& store = KeyValueStore::current();
    // A key not yet stored counts as 0. A negative amount withdraws, and nothing here stops the
    // result going below zero.
    const int value = store.getInt(key, 0) + amount;
    store.setInt(key, value);
    return value;
}

int coins() {
    return KeyValueStore::current().getInt(keys::kScore, 0);
}

}  // namespace kes::wallet
