#pragma once
// Shows the separate cash counter "TotalCash".
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class CoinsManager : public Component {
public:
    Ref<Text> CoinsText;

    void onEnable() override;
    void update() override;
    // Rewrites "TotalCash" with its own value and refreshes the label.
    void UpdateUI();
    // "TotalCash" += Coins, then the label.
    void RewardedCoins(int Coins);

private:
    void showTotal();
};

}  // namespace kes
