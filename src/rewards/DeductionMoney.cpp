/*
 * Exchanges coins for diamonds, bullets and missiles at prices looked up through the wallet, and
 * raises a negative stored balance to 0 at each update. DeductCoin() works on a copy of the
 * balance, lets the grant methods add the goods to their own keys, and stores what is left at the
 * end.
 */
#include "rewards/DeductionMoney.h"

#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "rewards/Wallet.h"

namespace kes {

DeductionMoney* DeductionMoney::instance = nullptr;

DeductionMoney::~DeductionMoney() {
    if (instance == this) instance = nullptr;
}

void DeductionMoney::start() {
    instance = this;
}

void DeductionMoney::update() {
    auto& store = KeyValueStore::current();
    if (store.getInt(keys::kScore, 0) <= 0) store.setInt(keys::kScore, 0);
}

void DeductionMoney::DeductCoin(int value) {
    coin = wallet::coins();
    const auto goods = wallet::exchangeGoodsFor(value);
    // Each purchase is checked against what is left after the ones before it, so a panel
    // selling two kinds of goods can never charge more than the balance holds.
    auto buy = [&](bool sells, auto grant) {
        // At a listed price of 400 with 1000 coins, a panel selling all three grants diamonds (600
        // left) and bullets (200 left) but no missiles. The test of goods also guards the grants,
        // which dereference it.
        if (!sells || !goods || coin < value) return;
        coin -= value;
        grant();
    };
    buy(isDiamond, [&] { GiveDiamond(goods->diamonds); });
    buy(isBullets, [&] { GiveBullets(goods->bullets); });
    buy(isMissiles, [&] { TransferMissiles(goods->missiles); });
    KeyValueStore::current().setInt(keys::kScore, coin);
}

void DeductionMoney::GiveDiamond(int value1) {
    diamond = wallet::add(keys::kDiamond, value1);
}

void DeductionMoney::GiveBullets(int value2) {
    Bullets = wallet::add(keys::kBullets, value2);
}

void DeductionMoney::TransferMissiles(int value) {
    wallet::add(keys::kMissiles, value);
}

void DeductionMoney::GiveCoin() {
    wallet::add(keys::kScore, 1000);
}

void DeductionMoney::WatchAddforCoin() {
    Log::info("CoinsGive");
}
void DeductionMoney::WatchAddforDiamond() {
    Log::info("DiamondsGive");
}
void DeductionMoney::WatchAddforMissiles() {
    Log::info("MissilesGive");
}
void DeductionMoney::WatchAddforBullets() {
    Log::info("BulletsGive");
}

}  // namespace kes
