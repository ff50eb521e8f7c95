#pragma once
// The outcome controller of the gameplay scene: the level-complete and level-failed
// sequences, the pause panel, the buttons that leave the level, the level-end rewards and
// the cooldown fills of the flip and missile buttons. Its two latches make a level end
// exactly once and in exactly one way: the first request wins.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class AudioSource;
class Button;
class Image;
class LevelManager;
class Text;
struct Sprite;

// One entry of the reward-jet list.
struct RewardCars {
    int carType = 0;
    int Carindex = 0;  // hangar index; owned when "jet" + Carindex reads 1
    int carlockStatus = 0;
    std::shared_ptr<Sprite> CarImage;
    std::string name;                                   // the jet's name, as the hangar shows it
    float Speed = 0.0f, Break = 0.0f, Handling = 0.0f;  // bar fills 0..1
};

class GameManager : public Component {
public:
    static GameManager* instance;

    Ref<GameObject> pnLevelComplete, pnGamePlay, pnGameOver, pnPause;
    Ref<GameObject> nextButton;
    Ref<GameObject> pnPleaseWait;
    Ref<GameObject> pn_Cf2;  // the touch-control layer
    Ref<LevelManager> levelManager;
    // The player camera rig (its camera list gives the main and alternative views).
    Ref<Component> flightView;
    bool isCompleted = false;
    bool isOver = false;
    Ref<Text> ShowScore;
    // The failed panel's line saying why the level was lost.
    Ref<Text> failedReason;
    Ref<GameObject> Music;
    Ref<GameObject> coinAttraction;
    int Bullets = 0;
    Ref<GameObject> Complete_anim_panel;
    Ref<AudioSource> bgmusic, completemusic, failmusic;
    // Cooldown indicators: the kit's touch buttons, their stand-in pictures and fills.
    Ref<Component> flipbutton, missilebutton;
    Ref<Image> fakebtnimg, unfiller, fakebtnimgMissile, unfillerMissile;
    bool Isflipon = false;
    bool IsMissileOn = false;
    int score_ = 0;
    Ref<GameObject> loadingPanel;
    Ref<Button> claim;
    Ref<GameObject> compInstruction;
    Ref<GameObject> RewardCarPanel;
    std::vector<RewardCars> CarsOnLevelReward;
    Ref<Image> RewardCarRender, SpeedBar, BreakBar, HandlingBar;
    Ref<Text> RewardJetName;
    Ref<Button> CollectVehicleRewardButton;

    GameManager();
    ~GameManager() override;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void onApplicationQuit() override;

    // --- Outcome ---
    void LevelComplete();
    void GameOver();
    Sequence completeSequence();
    Sequence failedSequence();
    // The complete panel with the level reward (also after the reward-jet offer).
    void showCompletePanel();
    // A result panel covers the tutorial's subtitles and rings and the complete banner.
    void clearForResultPanel();
    Sequence waitCompletepanelSound();
    Sequence waitFailpanelSound();

    // --- Pause and leaving ---
    void btn_pause();
    void PauseButton_clicked();
    void btn_resume();
    void pause_reply();
    void btn_Replay();
    void btn_Replay_Fail();
    void btn_MainMenu();
    void btn_MainMenu_PauseHome();
    void btn_Levels();
    void btn_moreFun() {}
    void SoundOn();
    void SoundOff();

    // --- Rewards ---
    void CheckForCarRewardOnLevelComplete();
    void DriveRewardCarButton();
    void GoToWinScreenWithDelayOnVehicle();
    void btn_Next();
    // Pays `coins` after the coin animation (4 s of real time). A scene change or quit
    // before then pays at once, so no payment is lost.
    void coinAddWithAnimation(int coins);
    Sequence coinPayment(int coins);
    // Opens the next level after 3 s, with no interstitial (after the double reward).
    void NEXTlVLrEWARD();
    void GiveCoin();
    void GiveBullets(int value2);

    // --- Cooldowns ---
    void fillbuttonimg();
    // The fills as the indicators show them.
    float flipFill() const { return flipFill_; }
    float missileFill() const { return missileFill_; }

    // Coins whose animation has not finished yet.
    int pendingCoins() const { return pendingCoins_; }

private:
    int levelNumber() const;
    int levelCount() const;
    void backToMainView();
    void showPausePanel();
    Sequence nextLevelSequence(bool withAdvert);
    Sequence loadMenuAfter(double delay, bool remoteAdvertSwitch);
    Sequence flipRelease();
    void payPendingCoins();
    void stepCooldown(bool pressed, bool& running, float& fill, float step,
                      const Ref<Component>& button, const Ref<Image>& fake,
                      const Ref<Image>& filler);

    float flipFill_ = 1.0f;
    float missileFill_ = 1.0f;
    int pendingCoins_ = 0;
    bool nextRequested_ = false;
    bool rollHeld_ = false, fireHeld_ = false;
    // A tap pressed and let go between two physics steps (within one frame) still counts.
    bool rollTapped_ = false, fireTapped_ = false;
};

}  // namespace kes
