#pragma once
// The spin wheel's panel: the stock of free spins ("MyFreeSpins"), one more every 24 hours
// and one per rewarded advert, the advert countdown ("SpinSavedDate", a key of its own so
// that a spin never moves the daily reward), the result popup and the coin count-up.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "rewards/RewardClock.h"

namespace kes {

class Button;
class Image;
class SpinWheelManager;
class Text;
struct Sprite;

namespace rewards {
struct SpinResult;
}

class spintimer : public Component {
public:
    Ref<GameObject> bgMuscis;
    Ref<GameObject> spinButton;
    Ref<GameObject> watchadforspin;
    Ref<GameObject> arrow;
    Ref<GameObject> congratspanel;
    Ref<GameObject> confetti;
    Ref<Button> backbutton;
    Ref<Text> timeText;
    Ref<Text> coinstext;
    bool ispining = true;  // the next spin starts the advert countdown
    Ref<Text> CoinsDisplayText;
    Ref<GameObject> CoinsAttractor;  // child 0 carries the particle effect
    Ref<Text> CongratsPanelTitle, CongratsRewardText;
    Ref<Image> RewardImage;
    Ref<Text> ClaimCloseButtonText;
    Ref<Text> SpinCounter;
    std::vector<std::shared_ptr<Sprite>> rewardSprites;  // at least 12
    Ref<SpinWheelManager> spinWheelManager;
    Ref<GameObject> CircleAnimations;  // children 0-2 turn while the wheel turns
    Ref<Component> circle01, circle02, circle03;
    Ref<GameObject> Timmer;  // shown when no spin is left
    ClockTime lastRewardTime{};

    static spintimer* instance;
    // Coins of the last result: 0 none, -1 another spin.
    static int CoinsToAdd;

    spintimer();
    ~spintimer() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Spends the spin the wheel has just started.
    void onclick();
    void panelon();
    void ClaimSpinRewardButton();
    void soundmainmenu();
    // The rewarded advert's spin: one more free spin and its popup.
    void watchtospin();
    void CloseCoinsEffect() {}
    Sequence CheckTimer();

    // The wheel's result into the popup (called by the wheel when it stops).
    void showResult(const rewards::SpinResult& result);
    void nativeSizeRewardImage();
    // Buttons after a stop; the popup 0.5 s later.
    void afterSpin(bool anotherSpin);

private:
    Sequence popupAfter(double delay);
    void grantDailySpin();
};

}  // namespace kes
