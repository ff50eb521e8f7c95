/*
 * Steps the splash scene through its states by switching objects on and off from timers and button
 * calls. start picks one of two paths: without stored consent the notice waits for privacyOk,
 * otherwise introAfterDelay runs; both meet in showIntro, which schedules the skip button and
 * startGame. The menu load is a separate sequence, begun by coDelay or myCo.
 */
#include "startup/SplashScene.h"

#include "analytics/Events.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/store/KeyValueStore.h"
#include "progress/StoreKeys.h"
#include "startup/LoadLevel.h"

namespace kes {

SplashScene* SplashScene::instance = nullptr;

SplashScene::SplashScene() {
    instance = this;
}

SplashScene::~SplashScene() {
    // A newer instance may already have taken the pointer, so only its current owner clears it.
    if (instance == this) instance = nullptr;
}

void SplashScene::show(const Ref<GameObject>& object, bool on) {
    if (auto* o = object.get()) o->setActive(on);
}

void SplashScene::onEnable() {
    silenceLogForTheRun();
    auto& store = KeyValueStore::current();
    // A missing, zero or negative balance becomes 1500 each time this is enabled; a balance of 1
    // is left alone.
    if (store.getInt(keys::kScore, 0) <= 0) store.setInt(keys::kScore, kStartingCoins);
}

void SplashScene::start() {
    if (KeyValueStore::current().getInt(keys::kPrivacy, 0) == 0) {
        show(privacyPanel, true);
        show(loading, false);
    } else {
        show(privacyPanel, false);
        show(loading, true);
        startSequence(introAfterDelay());
    }
    // Asked whether or not the notice is still open.
    if (auto* ads = AdsManager::current()) ads->ShowAppOpen();
    Analytics::LogEvent(events::kGameStart);
}

Sequence SplashScene::introAfterDelay() {
    co_await seconds(kIntroDelay);
    showIntro();
}

void SplashScene::showIntro() {
    show(splashVideo, true);
    show(vidObj, true);
    show(textObj, true);
    // Both timers count from here, so the button appears at 5 s and has 7.5 s before the loading
    // screen at 12.5 s.
    invoke(&SplashScene::startGame, kStartGameAfter);
    invoke(&SplashScene::skipButton, kSkipButtonAfter);
}

void SplashScene::privacyOk() {
    show(privacyPanel, false);
    KeyValueStore::current().setInt(keys::kPrivacy, 1);
    // No 3 s wait on this path, and the loading indicator stays hidden.
    showIntro();
}

void SplashScene::skipButton() {
    show(mskipButton, true);
}

void SplashScene::startGame() {
    // Sets fixed states only, so a second call changes nothing further here.
    show(splashVideo, false);
    show(mskipButton, false);
    show(textObj, false);
    show(vidObj, false);
    show(loadingScreen, true);
}

void SplashScene::coDelay() {
    startSequence(delayedMenuLoad(kCoDelay));
}

void SplashScene::myCo() {
    startSequence(delayedMenuLoad(0.0));
}

Sequence SplashScene::delayedMenuLoad(double extraDelay) {
    if (extraDelay > 0.0) co_await seconds(extraDelay);
    co_await seconds(kMenuLoadDelay);
    Log::info("NA");
    if (auto* ads = AdsManager::current()) ads->ShowInterstialStaticAds();
    engine().scenes().loadScene(kMenuScene);
}

}  // namespace kes
