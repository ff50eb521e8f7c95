#pragma once
// The splash scene's wiring: the loading screen that starts the delayed menu load once,
// and the keys, clicks and pad buttons that press the intro's skip button.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Button;
class Image;

// On the loading screen: the first time it is shown it calls SplashScene::coDelay, so
// the menu load is reached exactly once however often the screen is shown again. Its bar
// fills over the time the menu load takes.
class SplashLoadingScreen : public Component {
public:
    Ref<Image> bar;
    float fillSeconds = 4.5f;  // coDelay's 1 s and myCo's 3.5 s

    void onEnable() override;
    void update() override;
    bool menuLoadRequested() const { return requested_; }

private:
    bool requested_ = false;
    float shown_ = 0.0f;
};

// On the skip button: Escape, Space, Enter, a click anywhere or any pad button presses
// it while it is shown. A click on the button itself is left to the button.
class SkipControls : public Component {
public:
    void update() override;
};

}  // namespace kes
