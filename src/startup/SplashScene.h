#pragma once
// The splash controller of "splashGameScene": the first-run privacy notice, the intro with
// its skip button, the loading screen and the delayed move to the menu scene. It also
// tops up an empty coin balance, asks for the app-open advert and logs "game_start".
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace kes {

class SplashScene : public Component {
public:
    static SplashScene* instance;

    Ref<GameObject> privacyPanel;   // privacy notice with one accept button
    Ref<GameObject> loading;        // loading indicator under the intro on later runs
    Ref<GameObject> splashVideo;    // intro video player
    Ref<GameObject> mskipButton;    // skip button of the intro
    Ref<GameObject> loadingScreen;  // loading screen that leads to the menu
    Ref<GameObject> vidObj;         // surface the intro video is shown on
    Ref<GameObject> textObj;        // intro caption

    static constexpr int kStartingCoins = 1500;
    static constexpr double kIntroDelay = 3.0;       // later runs, before the intro
    static constexpr double kStartGameAfter = 12.5;  // intro to loading screen
    static constexpr double kSkipButtonAfter = 5.0;  // intro to skip button
    static constexpr double kCoDelay = 1.0;          // coDelay before myCo
    static constexpr double kMenuLoadDelay = 3.5;    // myCo before the menu
    static constexpr const char* kMenuScene = "DidivarovuDoda";

    SplashScene();
    ~SplashScene() override;

    void onEnable() override;
    void start() override;

    // Accept button of the notice: store the consent and start the intro at once.
    void privacyOk();
    // Ends the intro and shows the loading screen (timer, skip button).
    void startGame();
    // Shows the skip button (timer).
    void skipButton();
    // Waits 1 s scaled, then myCo.
    void coDelay();
    // Waits 3.5 s scaled, asks for the static interstitial and loads the menu.
    void myCo();

private:
    Sequence introAfterDelay();
    Sequence delayedMenuLoad(double extraDelay);
    void showIntro();
    static void show(const Ref<GameObject>& object, bool on);
};

}  // namespace kes
