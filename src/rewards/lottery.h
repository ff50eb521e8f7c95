#pragma once
// The three-reel lottery. A draw costs coinsToSpin; after 3 s of spinning reels the pictures
// settle one by one and three equal pictures pay the prize of that picture. Three draws of
// every four are forced wins; every fourth is left to chance.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Button;
class Image;
class Text;
struct Sprite;

class lottery : public Component {
public:
    std::vector<Ref<Image>> images;                      // the reels; the first three decide
    std::vector<Ref<GameObject>> scrolercontent;         // spinning-reel animations
    std::vector<std::shared_ptr<Sprite>> imageTypes;     // symbols; index = prize key
    std::vector<std::shared_ptr<Sprite>> winImageTypes;  // prize picture per symbol
    Ref<GameObject> rewardPanel;
    Ref<Text> rewardText;
    Ref<GameObject> tryAgainPanel;
    Ref<GameObject> notenoughcoinspanel;
    Ref<Button> spinbuttontwo, backbutton;
    Ref<Image> lastindeximage;
    int counter = 1;
    int lastindex = 0;
    int currentIndex = 0;
    int coinsToSpin = 1000;
    int totalcoins = 0;
    Ref<Text> wintext;
    bool isWin = false;
    Ref<Text> CoinsText;
    Ref<GameObject> CoinsAttraction;  // flying coins; child 0 carries the particle effect
    Ref<GameObject> BgMusic;
    int coinsToAdd = 0;

    static lottery* instance;

    lottery();
    ~lottery() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void StartLottery();
    bool CheckWinCondition() const;
    void ShowReward();
    void ShowTryAgainPanel();
    void getindex();
    void CustomClaimButton();
    void CloseCoinsEffects();
    void getrewardbutt();
    // The rewarded advert's refund: 1000 coins and the not-enough-coins panel closed.
    void watchadforfreespin();

    // Whether a draw is under way (reels spinning or settling, ending pending).
    bool drawing() const { return drawing_; }

private:
    Sequence reels();
    void setButtons(bool live);
    bool drawing_ = false;
};

}  // namespace kes
