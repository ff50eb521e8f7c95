/*
 * Runs a level from its start to the scene that follows. The first outcome reported starts a timed
 * sequence that ends in a result panel; a win may pass through a reward jet panel first. From the
 * complete panel, btn_Next or NEXTlVLrEWARD advances the stored level and loads the next scene.
 * Coins wait in pendingCoins_ while their animation runs and are paid early if the object is
 * destroyed or the application quits. Button cool-downs run alongside in fixedUpdate, helped by
 * presses that update has caught between steps.
 */
#include "levelplay/GameManager.h"

#include <string>

#include "aircraft/FlightView.h"
#include "analytics/Events.h"
#include "kits/flightkit/DamageManager.h"
#include "kits/touchinput/TouchInput.h"
#include "levelplay/LevelManager.h"
#include "levelplay/LevelRules.h"
#include "levelplay/MenuHandOver.h"
#include "levelplay/Timers.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/RemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"
#include "rewards/Wallet.h"
#include "rewards/updatecoins.h"

namespace kes {

GameManager* GameManager::instance = nullptr;

namespace {

void show(const Ref<GameObject>& o, bool on) {
    // Unset references are passed over, so callers can name panels without checking that they
    // exist.
    if (auto* obj = o.get()) obj->setActive(on);
}

void switchOffMusic(const Ref<AudioSource>& music) {
    if (auto* source = music.get()) {
        source->stop();
        source->setEnabled(false);
    }
}

void requestInterstitial() {
    if (auto* ads = AdsManager::current()) ads->ShowInterstialAds();
}

// The remote switch asks for one more interstitial at this moment.
void remoteAdvert(const char* remoteSwitch) {
    if (!RemoteSettings::boolean(remoteSwitch)) return;
    Log::info("Remote Ads");
    if (auto* ads = AdsManager::current()) ads->RemoteConfigAD();
}

constexpr const char* kGamePlayScene = "DevadiGamePlay";
constexpr const char* kLoadingScene = "Loading";
constexpr const char* kMenuScene = "DidivarovuDoda";

}  // namespace

GameManager::GameManager() {
    instance = this;
}

GameManager::~GameManager() {
    // Another manager may have registered itself before this one is destroyed; its pointer must
    // survive.
    if (instance == this) instance = nullptr;
}

int GameManager::levelNumber() const {
    // The level manager is asked first because the stored number can be out of range or, once
    // nextLevelSequence has run, already one ahead of the level being played.
    if (auto* lm = LevelManager::Instance) return lm->curLevel;
    return Preferences::Instance().Level();
}

int GameManager::levelCount() const {
    if (auto* lm = levelManager.get()) return static_cast<int>(lm->myLevels.size());
    if (auto* lm = LevelManager::Instance) return static_cast<int>(lm->myLevels.size());
    // With a count of 0, nextLevelSequence leaves the stored level where it is.
    return 0;
}

void GameManager::start() {
    // The pause panel sets the scale to 0 and pause_reply leaves without restoring it, so a new
    // level has to set it back.
    Time::setTimeScale(1.0f);
    score_ = 500;
    AudioListener::setPause(false);
    show(pnPleaseWait, false);
    // Has to come before levelCount is called below, which looks at this reference first.
    if (!levelManager) levelManager = engine().findObjectOfType<LevelManager>();
    // The level actually played: the level manager corrects a stored one out of range.
    const int n = levelrules::playableLevel(Preferences::Instance().Level(), levelCount());
    Log::info("levels no", n);
    Analytics::LogEvent(Analytics::EventLevelStart, {{Analytics::ParameterLevel, n}});
    Analytics::LogEvent(events::levelStarted(n));
}

void GameManager::onDestroy() {
    payPendingCoins();
}

void GameManager::onApplicationQuit() {
    payPendingCoins();
}

// ---------------------------------------------------------------- outcome

void GameManager::LevelComplete() {
    if (isCompleted) return;
    isCompleted = true;
    Log::info("Level Complete Fun");
    // The flag is set even after a loss, but the sequence is not started: whichever outcome came
    // first keeps the screen, and the later one shows no second panel.
    if (!isOver) startSequence(completeSequence());
}

void GameManager::GameOver() {
    if (isOver) return;
    isOver = true;
    if (!isCompleted) startSequence(failedSequence());
}

void GameManager::backToMainView() {
    if (auto* rig = FlightView::instance) rig->BackToMainView();
}

Sequence GameManager::completeSequence() {
    // Read once before the waits, so that the events sent seconds later still name this level even
    // if the stored one has moved on.
    const int n = levelNumber();
    show(Complete_anim_panel, true);
    levelrules::markLevelCompleted(n);
    backToMainView();
    if (auto* lm = LevelManager::Instance) {
        // A negative jetno turns into a very large index in the cast, so the one comparison below
        // rejects both ends of the range.
        const auto jet = static_cast<std::size_t>(lm->jetno);
        if (jet < lm->PlayerJets.size()) show(lm->PlayerJets[jet], false);
    }
    co_await seconds(4);
    show(Complete_anim_panel, false);
    const int mode = KeyValueStore::current().getInt(keys::kMode, 0);
    // A reward jet offer only delays the complete panel: it follows from DriveRewardCarButton, or
    // at once when no jet is granted.
    if (levelrules::completionProgressUpdate(n, mode, levelCount()) ==
        levelrules::AfterProgress::RewardJetOffer)
        CheckForCarRewardOnLevelComplete();
    else
        showCompletePanel();
    co_await seconds(2);
    auto& store = KeyValueStore::current();
    Analytics::LogEvent(Analytics::EventLevelUp,
                        {{Analytics::ParameterLevel, std::to_string(n)},
                         {"mode", std::to_string(store.getInt(keys::kMission, 0))},
                         {"plane", std::to_string(Preferences::GetCurrentPlayer())}});
    if (n == 24) Analytics::LogEvent(events::kGameComplete);
    Analytics::LogEvent(events::levelCompleted(n));
}

void GameManager::clearForResultPanel() {
    show(compInstruction, false);
    auto* lm = LevelManager::Instance;
    if (!lm) return;
    // Listing addresses lets the loop use the level manager's own references without copying them.
    for (const auto* hint : {&lm->JoySticksubTitle, &lm->raceBtnsSubTitle, &lm->cruiseSubTitle,
                             &lm->joyStickEffect, &lm->fireButtonEffect})
        show(*hint, false);
    for (auto& ring : lm->raceButtonEffect) show(ring, false);
}

void GameManager::showCompletePanel() {
    clearForResultPanel();
    show(pnGamePlay, false);
    show(pnLevelComplete, true);
    // Uses the same formula and inputs as btn_Next, so the sum shown is the sum paid; a change to
    // one has to be made in the other.
    if (auto* label = ShowScore.get())
        label->text = std::to_string(levelrules::levelReward(score_, levelNumber()));
    switchOffMusic(bgmusic);
    // Started as a sequence of its own, so the jingle's delay does not hold up the rest of the
    // panel.
    startSequence(waitCompletepanelSound());
    KeyValueStore::current().setInt(keys::kCompleteTutDone, 1);
}

Sequence GameManager::waitCompletepanelSound() {
    co_await seconds(1.5);
    if (auto* jingle = completemusic.get()) jingle->play();
}

Sequence GameManager::failedSequence() {
    const int n = levelNumber();
    if (flightView) backToMainView();
    if (n == 1)
        if (auto* lm = LevelManager::Instance)
            if (auto* canvas = lm->gameplay_canvas.get()) canvas->sortingOrder = 2;
    co_await seconds(2);
    if (auto* label = failedReason.get()) {
        const auto* clock = Timers::instance;
        const LevelManager* lm = LevelManager::Instance;
        GameObject* jet = lm ? lm->flownJet() : nullptr;
        const auto* damage = jet ? jet->getComponent<DamageManager>() : nullptr;
        // Judged after the two second wait, from the clock and the jet as they are then. A missing
        // jet counts as destroyed, just like one whose DamageManager reports it dead; a jet
        // without that component does not.
        label->text = levelrules::failedReason(clock && clock->timess <= 0,
                                               !jet || (damage && damage->isDead()));
    }
    clearForResultPanel();
    show(pnGameOver, true);
    show(pnGamePlay, false);
    switchOffMusic(bgmusic);
    startSequence(waitFailpanelSound());
    co_await seconds(2);
    Analytics::LogEvent(Analytics::EventLevelEnd, {{Analytics::ParameterLevel, n}});
    Analytics::LogEvent(events::levelFailed(n));
}

Sequence GameManager::waitFailpanelSound() {
    co_await seconds(1.5);
    if (auto* jingle = failmusic.get()) jingle->play();
}

// ---------------------------------------------------------------- pause and leaving

void GameManager::showPausePanel() {
    // The scale stays at 0 until btn_resume, one of the main menu buttons or the start of a new
    // level sets it back to 1.
    Time::setTimeScale(0.0f);
    show(pnGamePlay, false);
    show(pn_Cf2, false);
    show(pnPause, true);
}

void GameManager::btn_pause() {
    requestInterstitial();
    showPausePanel();
    Analytics::LogEvent(events::levelPaused(levelNumber()));
}

void GameManager::PauseButton_clicked() {
    // Unlike btn_pause, this also returns the flight view to its main view and sends no pause
    // event.
    requestInterstitial();
    Time::setTimeScale(0.0f);
    backToMainView();
    show(pnGamePlay, false);
    show(pn_Cf2, false);
    show(pnPause, true);
}

void GameManager::btn_resume() {
    Time::setTimeScale(1.0f);
    show(pnGamePlay, true);
    show(pn_Cf2, true);
    show(pnPause, false);
}

void GameManager::pause_reply() {
    if (auto* lm = LevelManager::Instance) lm->isComp = true;
    engine().scenes().loadScene(kLoadingScene);
}

void GameManager::btn_Replay() {
    requestInterstitial();
    engine().scenes().loadScene(kLoadingScene);
}

void GameManager::btn_Replay_Fail() {
    engine().scenes().loadScene(kLoadingScene);
    remoteAdvert(switches::kFailRetry);
}

void GameManager::btn_MainMenu() {
    // The pause panel leaves the scale at 0, so it is restored before loadMenuAfter begins its
    // wait.
    Time::setTimeScale(1.0f);
    if (auto* lm = LevelManager::Instance) lm->isComp = true;
    startSequence(loadMenuAfter(0.5, false));
}

void GameManager::btn_MainMenu_PauseHome() {
    Time::setTimeScale(1.0f);
    if (auto* lm = LevelManager::Instance) lm->isComp = true;
    startSequence(loadMenuAfter(0.5, true));
}

Sequence GameManager::loadMenuAfter(double delay, bool remoteAdvertSwitch) {
    co_await seconds(delay);
    engine().scenes().loadScene(kMenuScene);
    if (remoteAdvertSwitch) remoteAdvert(switches::kPauseHome);
}

void GameManager::btn_Levels() {
    requestInterstitial();
    engine().scenes().loadScene(kMenuScene);
    // The flag is static, so it outlives this scene and can be read after the menu has loaded.
    MenuHandOver::fromgamePlay = true;
}

void GameManager::SoundOn() {
    show(Music, true);
}

void GameManager::SoundOff() {
    show(Music, false);
}

// ---------------------------------------------------------------- rewards

void GameManager::CheckForCarRewardOnLevelComplete() {
    // Filled in the order of CarsOnLevelReward, because the result is used as a position in that
    // list and not as a jet number.
    std::vector<int> jets;
    for (const auto& car : CarsOnLevelReward) jets.push_back(car.Carindex);
    const int granted = levelrules::grantNextRewardJet(jets);
    // No jet was granted, so the player goes straight to the complete panel and does not wait on
    // an empty offer.
    if (granted < 0) {
        show(RewardCarPanel, false);
        showCompletePanel();
        return;
    }
    const auto& car = CarsOnLevelReward[static_cast<std::size_t>(granted)];
    clearForResultPanel();
    show(RewardCarPanel, true);
    if (auto* img = RewardCarRender.get()) img->sprite = car.CarImage;
    if (auto* label = RewardJetName.get()) label->text = car.name;
    if (auto* bar = SpeedBar.get()) bar->setFillAmount(car.Speed);
    if (auto* bar = BreakBar.get()) bar->setFillAmount(car.Break);
    if (auto* bar = HandlingBar.get()) bar->setFillAmount(car.Handling);
}

void GameManager::DriveRewardCarButton() {
    // Switched off at once, so that further presses during the half second delay do not schedule
    // the win screen again.
    if (auto* b = CollectVehicleRewardButton.get()) b->interactable = false;
    // The stored value counts from 1 and 0 means none: 3 selects entry 2, and 0 becomes -1, which
    // the range test turns away.
    const int entry = KeyValueStore::current().getInt(keys::kLastRewardedCar, 0) - 1;
    if (entry >= 0 && entry < static_cast<int>(CarsOnLevelReward.size()))
        Preferences::SetCurrentPlayer(CarsOnLevelReward[static_cast<std::size_t>(entry)].Carindex);
    invoke(&GameManager::GoToWinScreenWithDelayOnVehicle, 0.5);
}

void GameManager::GoToWinScreenWithDelayOnVehicle() {
    show(RewardCarPanel, false);
    showCompletePanel();
}

void GameManager::btn_Next() {
    // One press pays once: a second press (or the double reward's own Next) would pay again.
    if (nextRequested_) return;
    nextRequested_ = true;
    if (auto* b = claim.get()) b->interactable = false;
    auto* coins = updatecoins::Instance;
    if (coins) show(coins->coinAnim, true);
    // The payment waits 4 seconds but the next scene is requested after 3, so when the object goes
    // with its scene, the reward reaches the wallet through payPendingCoins.
    coinAddWithAnimation(levelrules::levelReward(score_, levelNumber()));
    if (coins) coins->Coinsset();
    startSequence(nextLevelSequence(true));
}

void GameManager::NEXTlVLrEWARD() {
    // Shares its flag with btn_Next, so only the first of the two takes effect. This route adds no
    // coins and requests no advert.
    if (nextRequested_) return;
    nextRequested_ = true;
    startSequence(nextLevelSequence(false));
}

Sequence GameManager::nextLevelSequence(bool withAdvert) {
    co_await seconds(3);
    if (!withAdvert) show(loadingPanel, true);
    const int level = Preferences::Instance().Level();
    // The last level is not passed: with 24 levels, 23 becomes 24 and 24 stays, so the last one is
    // played again.
    if (level < levelCount()) Preferences::Instance().setLevel(level + 1);
    if (withAdvert) {
        requestInterstitial();
        show(loadingPanel, true);
    }
    engine().scenes().loadScene(kGamePlayScene);
}

void GameManager::coinAddWithAnimation(int coins) {
    startSequence(coinPayment(coins));
}

Sequence GameManager::coinPayment(int coins) {
    show(coinAttraction, true);
    // Recorded as owed before the wait, so that an early end of the object can still pay it.
    pendingCoins_ += coins;
    co_await realSeconds(4);
    show(coinAttraction, false);
    // Takes off just its own share, as payments can overlap: with 300 and 200 pending, the first
    // to finish leaves 200.
    pendingCoins_ -= coins;
    wallet::add(keys::kScore, coins);
}

void GameManager::payPendingCoins() {
    // Quitting and destruction both lead here; clearing the sum after paying makes the second call
    // do nothing.
    if (pendingCoins_ == 0) return;
    wallet::add(keys::kScore, pendingCoins_);
    pendingCoins_ = 0;
}

void GameManager::GiveCoin() {
    wallet::add(keys::kScore, 1000);
}

void GameManager::GiveBullets(int value2) {
    Bullets = wallet::add(keys::kBullets, value2);
}

// ---------------------------------------------------------------- cooldowns

void GameManager::update() {
    // A tap that begins and ends between two fixed steps would read as not held in both, so it is
    // remembered here until fixedUpdate uses it.
    if (const TouchInput* touch = TouchInput::find(engine())) {
        // Not when this frame's step already saw the press held.
        rollTapped_ = rollTapped_ || (touch->buttonDown("Roll") && !rollHeld_);
        fireTapped_ = fireTapped_ || (touch->buttonDown("Fire1") && !fireHeld_);
    }
}

void GameManager::fixedUpdate() {
    // A press counts in the step it first shows, however many frames pass between steps.
    const TouchInput* touch = TouchInput::find(engine());
    const bool roll = touch && touch->button("Roll"), fire = touch && touch->button("Fire1");
    // The held flags still describe the previous step here, so holding the button counts as one
    // press and does not restart the cool-down in each step.
    stepCooldown((roll && !rollHeld_) || rollTapped_, Isflipon, flipFill_, 0.001f, flipbutton,
                 fakebtnimg, unfiller);
    stepCooldown((fire && !fireHeld_) || fireTapped_, IsMissileOn, missileFill_, 0.01f,
                 missilebutton, fakebtnimgMissile, unfillerMissile);
    // Must follow both calls above; stored any earlier, these would hide every new press from the
    // comparison.
    rollHeld_ = roll;
    fireHeld_ = fire;
    rollTapped_ = fireTapped_ = false;
}

void GameManager::stepCooldown(bool pressed, bool& running, float& fill, float step,
                               const Ref<Component>& button, const Ref<Image>& fake,
                               const Ref<Image>& filler) {
    // A press during a running cool-down starts it over from a full bar.
    if (pressed) {
        fill = 1.0f;
        running = true;
    }
    // Between cool-downs nothing is touched, so the widgets keep the state they were last given.
    if (!running) return;
    const auto next = levelrules::stepCooldown(fill, step);
    // The real button is on exactly when the cool-down is not running, and the fake and the filler
    // are its opposite. The step that ends the cool-down therefore swaps them back without a
    // separate branch.
    if (auto* b = button.get()) b->setEnabled(!next.running);
    if (auto* f = fake.get()) f->setEnabled(next.running);
    if (auto* f = filler.get()) f->setEnabled(next.running);
    // fill and running refer to the caller's members, so this is what carries the cool-down over
    // to the next step.
    fill = next.fill;
    running = next.running;
    if (auto* f = filler.get()) f->setFillAmount(fill);
}

void GameManager::fillbuttonimg() {
    Log::info("Flip button end");
    startSequence(flipRelease());
}

Sequence GameManager::flipRelease() {
    // Lowers the bar by frames rather than fixed steps: from 1 it takes about 990 frames if
    // nothing else changes it. While Isflipon is set, fixedUpdate works on the same flipFill_.
    while (flipFill_ >= 0.01f) {
        flipFill_ -= 0.001f;
        if (auto* f = unfiller.get()) f->setFillAmount(flipFill_);
        co_await nextFrame();
    }
    if (auto* b = flipbutton.get()) b->setEnabled(true);
    if (auto* f = fakebtnimg.get()) f->setEnabled(false);
    // The loop stops just under 0.01, so the remainder is cleared here for both the value and the
    // picture.
    flipFill_ = 0.0f;
    if (auto* f = unfiller.get()) f->setFillAmount(0.0f);
}

}  // namespace kes
