#pragma once
// The hangar: twelve jets in a ring, each shown as its model with four stat bars; an open
// jet goes forward and becomes the selected jet, a locked one opens for its price in
// coins or for a rewarded advert.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Slider;
class Text;

class jetsLockingUnlocking : public Component {
public:
    static jetsLockingUnlocking* instance;

    std::vector<Ref<GameObject>> unlockButtons;
    Ref<GameObject> playButton;
    Ref<GameObject> priceTextObj;
    Ref<GameObject> jettutial;
    Ref<Text> priceText;
    std::vector<Ref<GameObject>> Jets;
    int CurrentJet = 0;
    bool islerp = false;
    std::vector<float> health, efficiency, speed, radar;
    std::vector<int> price;
    Ref<Slider> healthSlider, radrSlider, EfficiencySlider, SpeedSlider;
    // What the player sees when coins are short, hidden again after notEnoughSeconds.
    Ref<GameObject> notEnoughCoins;
    float notEnoughSeconds = 2.0f;
    // The name of the jet on show.
    Ref<Text> jetName;
    std::vector<std::string> names;

    jetsLockingUnlocking();
    ~jetsLockingUnlocking() override;
    void start() override;
    void onEnable() override;
    void update() override;

    void nextJet();
    void priviousJet();
    void unlockWithCoin();
    void initializeSelection();
    void resetJets();

private:
    void show(int c);
    Sequence hideNotEnough();
    SequenceId notEnoughRun_ = 0;
};

}  // namespace kes
