/*
 * Runs the menu by switching panel objects on and off from button handlers. No current panel is
 * recorded: a handler changes just the panels it names, so a new path has to hide whatever it
 * leaves. Around the switch a handler may play a sound, change cameras, log an event or ask for an
 * advert. At start, a flag left by gameplay decides between the main panel and the level list.
 */
#include "menus/MainMenuUI.h"

#include "analytics/Events.h"
#include "analytics/RemoteConfig.h"
#include "levelplay/MenuHandOver.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/AdsManager.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppServices.h"
#include "platform/services/RemoteSettings.h"
#include "platform/store/KeyValueStore.h"
#include "progress/Preferences.h"
#include "progress/StoreKeys.h"

namespace kes {

MainMenuUI* MainMenuUI::instance = nullptr;

namespace {

// A reference that yields no object is skipped, so a scene may leave panels unset.
void show(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

}  // namespace

bool MainMenuUI::fromgamePlay() {
    return MenuHandOver::fromgamePlay;
}

void MainMenuUI::setFromgamePlay(bool on) {
    MenuHandOver::fromgamePlay = on;
}

MainMenuUI::MainMenuUI() {
    instance = this;
}

MainMenuUI::~MainMenuUI() {
    // Another menu may have taken the pointer before this one is destroyed, and then it must stay.
    if (instance == this) instance = nullptr;
}

void MainMenuUI::start() {
    instance = this;
    mainMenuCamera();
    Preferences::SetCurrentPlayer(0);
    if (auto* ads = AdsManager::current()) ads->TopBannerAdmob();
    // The time scale is shared by the whole game, so one left at 0 by a pause would carry over
    // into the menu.
    Time::setTimeScale(1.0f);
    if (fromgamePlay()) {
        show(MainMenuPanel, false);
        show(JetSelection, false);
        show(modeselection, false);
        show(Levelselection, true);
        // The flag is static and outlives the scene, so it is cleared once used; otherwise later
        // menu starts would open on the level list too.
        setFromgamePlay(false);
    } else {
        show(MainMenuPanel, true);
    }
    if (auto* remote = RemoteConfig::instance) {
        remote->FetchDataAsync();
        Log::info("RemoteConfig");
    }
}

void MainMenuUI::PlaySound() {
    if (auto* s = srcBtnClick.get()) {
        // play() uses the source's own clip, so that is set first; the other three sounds pass
        // their clip to playOneShot.
        s->clip = BtnClickClip;
        s->play();
    }
}

void MainMenuUI::btnclickSound() {
    if (auto* s = srcBtnClick.get()) s->playOneShot(clickbtn);
}

void MainMenuUI::playclickSound() {
    if (auto* s = srcBtnClick.get()) s->playOneShot(playbtnsound);
}

void MainMenuUI::clicksSound() {
    if (auto* s = srcBtnClick.get()) s->playOneShot(backbtnsound);
}

void MainMenuUI::mainMenuCamera() {
    show(mainCam, true);
    show(trackPad, false);
    show(jetCam, false);
}

void MainMenuUI::jetSelCamera() {
    show(mainCam, false);
    show(trackPad, true);
    show(jetCam, true);
}

// Each caller passes its own key, so the advert request can be turned on separately for the three
// back buttons and the exit panel.
void MainMenuUI::remoteSwitch(const std::string& key) {
    if (!RemoteSettings::boolean(key)) return;
    Log::info("Remote Ads");
    if (auto* ads = AdsManager::current()) ads->RemoteConfigAD();
}

void MainMenuUI::PLayMode() {
    playclickSound();
    show(JetSelection, true);
    show(MainMenuPanel, false);
    jetSelCamera();
    if (auto* ads = AdsManager::current()) ads->ShowInterstialAds();
    Analytics::LogEvent(events::kPlayButtonMainMenu);
}

void MainMenuUI::Selectionback() {
    show(MainMenuPanel, true);
    show(JetSelection, false);
    clicksSound();
    mainMenuCamera();
    remoteSwitch(switches::kJetSelectionBack);
}

// Despite its name this opens the mode selection, and it leaves JetSelection as it was.
void MainMenuUI::BackToMENU() {
    playclickSound();
    show(modeselection, true);
    Analytics::LogEvent(events::kJetSelection);
}

void MainMenuUI::backmodes() {
    show(JetSelection, true);
    remoteSwitch(switches::kModesBack);
}

// Goes straight to the main panel, whereas backmodes shows the jet selection.
void MainMenuUI::ModeBack() {
    show(modeselection, false);
    show(MainMenuPanel, true);
}

void MainMenuUI::LevelBack() {
    show(modeselection, true);
    clicksSound();
    remoteSwitch(switches::kLevelsBack);
}

// Makes the same panel change as PLayMode, but without its sound, advert and event, and the
// cameras stay as they were.
void MainMenuUI::JetSelec() {
    show(MainMenuPanel, false);
    show(JetSelection, true);
}

void MainMenuUI::SettingOn() {
    PlaySound();
    show(settingPanel, true);
}

void MainMenuUI::SetingBack() {
    Time::setTimeScale(1.0f);
    show(settingPanel, false);
}

void MainMenuUI::ExitPanelOn() {
    show(ExitPanel, true);
    clicksSound();
    remoteSwitch(switches::kExit);
}

void MainMenuUI::ExitYes() {
    // What was written this visit is on disk before the run ends.
    KeyValueStore::current().flush();
    engine().requestQuit();
}

void MainMenuUI::ExitNo() {
    Time::setTimeScale(1.0f);
    show(MainMenuPanel, true);
    show(ExitPanel, false);
    clicksSound();
}

void MainMenuUI::freecoinBtn() {
    show(FreeCoinPanel, true);
}

void MainMenuUI::freecoinCancelBtn() {
    show(FreeCoinPanel, false);
}

void MainMenuUI::enableShop() {
    show(shopPanel, true);
}

// Two stored keys give three cases: kTutDone not 1 hides the spin tutorial, kTutDone alone at 1
// shows it, and both at 1 show the shop button instead. A missing key reads as 0.
void MainMenuUI::showSpinTut() {
    auto& store = KeyValueStore::current();
    if (store.getInt(keys::kTutDone, 0) != 1) {
        show(spinTut, false);
        return;
    }
    if (store.getInt(keys::kTutDoneSpin, 0) == 1)
        show(shopBtn, true);
    else
        show(spinTut, true);
}

void MainMenuUI::closeSpin() {
    // From now on showSpinTut takes its shop button case; the two switches below bring the open
    // menu to the same state.
    KeyValueStore::current().setInt(keys::kTutDoneSpin, 1);
    show(spinTut, false);
    show(shopBtn, true);
}

void MainMenuUI::interForTut() {
    if (auto* ads = AdsManager::current()) ads->interForTut();
}

void MainMenuUI::btn_Play() {
    PlaySound();
    // The two-second wait gives the click sound time to be heard before the scene changes.
    startSequence(loadAfter("LevelSelection", 2.0f));
}

// The scene name is taken by value because the sequence resumes long after the caller's temporary
// string is gone; a reference would dangle.
Sequence MainMenuUI::loadAfter(std::string scene, float delay) {
    co_await seconds(delay);
    engine().scenes().loadScene(scene);
}

void MainMenuUI::btn_More_Fun() {
    PlaySound();
    openLink(developerPage);
}

void MainMenuUI::privacy_button() {
    PlaySound();
    openLink(privacyPolicy);
}

void MainMenuUI::btn_rate_Now() {
    PlaySound();
    openLink(gamePage);
}

void MainMenuUI::openLink(const std::string& link) {
    AppServices::of(engine()).openAddress(link);
}

}  // namespace kes
