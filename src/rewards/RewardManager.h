#pragma once
// The rewarded-advert dispatcher: a button names its reward (IdSetter.GetId), asks for an
// advert, and when the advert has run to the end the advert manager calls
// OnEndRewardedAds, which pays the row of the reward table for the ID held. The ID is not
// cleared, so two adverts without a new GetId pay the same row twice.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class AdsManager;
class Button;
class GameManager;
class IdSetter;
class Text;

// The rows of the reward table that the game's buttons name.
inline constexpr int kRewardFreeCoins = 0;
inline constexpr int kRewardDouble = 1;
inline constexpr int kRewardLevel = 5;
inline constexpr int kRewardJet = 7;
inline constexpr int kRewardMode = 8;
inline constexpr int kRewardLotteryRefund = 9;
inline constexpr int kRewardFreeSpin = 10;
inline constexpr int kRewardFirstShopRung = 11;  // the ladder's four rungs are 11-14

class RewardManager : public Component {
public:
    int _ID = 0;
    int levelnumber = 0;      // level of ID 4 (set through Button)
    Ref<Text> coinText;       // shown for 3 s after ID 0
    Ref<GameObject> Xbutton;  // the level-complete panel's double-reward button (ID 1)
    Ref<GameObject> shop;     // the advert coin shop (IDs 11-14)
    Ref<GameManager> gameManger;

    // Links into the menu's panels, set by the scene that has them; a row that needs a
    // link the scene does not have stops there.
    Ref<GameObject> FreeCoinPanel;              // the main menu's free-coins panel (ID 0)
    std::function<void()> unlockLevl;           // the level list (ID 5)
    std::function<void()> initializeSelection;  // the hangar re-reads its jets (ID 7)
    std::function<void()> unlockMode;           // the mode panel (ID 8)
    std::function<void()> refreshShopLadder;    // disableAll + enableBtns (IDs 11-14)
    // Shown for a moment when a rewarded button finds no advert to play.
    Ref<GameObject> noAdvertNotice;

    static RewardManager* Instance;

    RewardManager();
    ~RewardManager() override;

    void Button(int index) { levelnumber = index; }
    // Pays the reward for _ID.
    void OnEndRewardedAds();
    Sequence waitforcoin();
    // "No advert available" for a moment.
    void showNoAdvert();

private:
    Sequence noticeFor(double secondsShown);
    void payShopRung(int coins);
};

// A rewarded button's request, after its IdSetter.GetId: asks for an advert and, when none
// can play, says so and pays nothing. Returns whether an advert started.
bool watchRewardedAdvert();

// Makes `button` a rewarded button of reward `id`: it carries an IdSetter and each press
// names the reward, then asks for the advert.
IdSetter* makeRewardedButton(Button& button, int id);

// Makes completed rewarded adverts pay through RewardManager.Instance.
void payRewardedAdvertsThroughDispatcher(AdsManager& ads);

}  // namespace kes
