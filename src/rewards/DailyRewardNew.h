#pragma once
// The seven-step daily reward calendar. Each claim pays the next step and starts a 24-hour
// wait ("SavedDate"); the calendar never resets, so a missed day only delays the next step.
// A claim before the stored time pays nothing, whatever buttons happen to be showing.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;
class Text;
struct Sprite;

class DailyRewardNew : public Component {
public:
    // One object per step, in order: child 0 is the highlight of the next step to pay,
    // child 4 the mark of a paid step.
    std::vector<Ref<GameObject>> daysReward;
    std::vector<std::shared_ptr<Sprite>> rewardSprite;  // each step's picture
    Ref<Image> TargetSprite;                            // the next step's picture
    Ref<Text> timeDues;                                 // countdown or "You can Claim Now"
    Ref<Text> rewardText;                               // the reward popup's message
    Ref<GameObject> daily_rewardpannel;                 // opens when a claim is possible
    Ref<GameObject> rewardPannel;                       // shows what a claim paid
    Ref<GameObject> claim;                              // the claim button

    void onEnable() override;
    // The same as showing the panel: marks, then the countdown.
    void UpdateUIManaualy();
    // The calendar marks for the stored "RewardDay".
    void updateUi();
    // Waits for the stored next-claim time, updating the label once a second.
    Sequence CheckTimer();
    // Pays the next step when the wait is over; otherwise changes nothing.
    void onCalim();
    void CloseReward();
    void closePanel();
    // Makes the next claim possible at once (development).
    void Advance1day();
    void UpdateCoinsText() {}

private:
    void ready();
};

}  // namespace kes
