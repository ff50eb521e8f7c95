#pragma once
// The menu scene's controller: switches the panels and the two menu cameras, plays the
// button sounds for every menu component, opens the outbound links, asks the advert
// manager for adverts at fixed moments, reads the remote advert switches and logs the
// menu's analytics events.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class AudioClip;
class AudioSource;

class MainMenuUI : public Component {
public:
    std::shared_ptr<AudioClip> BtnClickClip;
    Ref<AudioSource> srcBtnClick;
    std::shared_ptr<AudioClip> clickbtn, playbtnsound, backbtnsound;
    Ref<GameObject> MainMenuPanel, JetSelection, settingPanel, ExitPanel, modeselection,
        Levelselection, FreeCoinPanel;
    Ref<GameObject> spinTut, shopBtn;
    Ref<GameObject> mainCam, jetCam, trackPad;
    // Beyond the fields the flow names: the shop panel `enableShop` shows.
    Ref<GameObject> shopPanel;
    // The three outbound addresses (settings in content).
    std::string developerPage, privacyPolicy, gamePage;

    static MainMenuUI* instance;
    // Set by the gameplay levels button; the next menu start opens the level list.
    static bool fromgamePlay();
    static void setFromgamePlay(bool on);

    MainMenuUI();
    ~MainMenuUI() override;
    void start() override;

    // --- Sounds ---
    void PlaySound();
    void btnclickSound();
    void playclickSound();
    void clicksSound();

    // --- Cameras ---
    void mainMenuCamera();
    void jetSelCamera();

    // --- Panels ---
    void PLayMode();
    void Selectionback();
    void BackToMENU();
    void backmodes();
    void ModeBack();
    void LevelBack();
    void JetSelec();
    void SettingOn();
    void SetingBack();
    void ExitPanelOn();
    void ExitYes();
    void ExitNo();
    void freecoinBtn();
    void freecoinCancelBtn();
    void enableShop();
    void showSpinTut();
    void closeSpin();
    void interForTut();
    void btn_Play();
    void btn_More_Fun();
    void privacy_button();
    void btn_rate_Now();
    void openLink(const std::string& link);

    // A remote switch: when on, "Remote Ads" and the advert manager's RemoteConfigAD.
    static void remoteSwitch(const std::string& key);

private:
    Sequence loadAfter(std::string scene, float delay);
};

}  // namespace kes
