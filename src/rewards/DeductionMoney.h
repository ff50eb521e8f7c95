#pragma once
// The shop's coins-for-goods exchange panel, and the guard that keeps the coin balance
// from staying below zero while the panel's component is active.
#include "platform/engine/Component.h"

namespace kes {

class DeductionMoney : public Component {
public:
    int diamond = 0;  // the diamond total it last wrote
    int Bullets = 0;  // the bullet total it last wrote
    // Which goods this panel sells.
    bool isDiamond = false;
    bool isBullets = false;
    bool isMissiles = false;
    int coin = 0;  // working balance during one exchange

    static DeductionMoney* instance;

    ~DeductionMoney() override;
    void start() override;
    // The guard: a stored balance of 0 or less is written back as 0.
    void update() override;

    // Buys, for `value` coins, each kind of goods the panel sells, in the order diamonds,
    // bullets, missiles, as long as the working balance still covers the price. A price
    // the table does not list buys nothing.
    void DeductCoin(int value);
    void GiveDiamond(int value1);
    void GiveBullets(int value2);
    void TransferMissiles(int value);
    void GiveCoin();
    void Ads() {}
    // Advert buttons of the panel: they only leave a log line.
    void WatchAddforCoin();
    void WatchAddforDiamond();
    void WatchAddforMissiles();
    void WatchAddforBullets();
};

}  // namespace kes
