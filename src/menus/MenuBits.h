#pragma once
// Small components of the menu scene: the shop's rewarded coin ladder, the share button,
// the showcase camera placer, the two-sprite button image and the speed-lines toggle.
#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;
class Sprite;
class Text;

class checkENableStatus : public Component {
public:
    static checkENableStatus* instance;
    // The four offers in order; children 0 available, 1 locked, 2 claimed.
    std::array<Ref<GameObject>, 4> buttons;

    checkENableStatus();
    ~checkENableStatus() override;
    void onEnable() override;
    void disableAll();
    void enableBtns();
};

class ShareApp : public Component {
public:
    std::string subject, body;
    // The short note that says the text was copied.
    Ref<GameObject> toast;
    float toastSeconds = 2.0f;

    void shareText();
    // What goes on the clipboard.
    std::string sharedText() const;

private:
    Sequence hideToast();
    SequenceId toastRun_ = 0;
};

class setMain : public Component {
public:
    Ref<GameObject> camera;
    void onEnable() override;
    void onDisable() override;
};

class changeBtnPng : public Component {
public:
    Ref<Image> getImg;
    std::shared_ptr<Sprite> enableSprite, disableSprite;
    void onEnable() override;
    void onDisable() override;
};

class managelines : public Component {
public:
    Ref<GameObject> speedLines;
    void mylines();
};

// Turns its object about the vertical axis (the hangar's turntable).
class Turntable : public Component {
public:
    float degreesPerSecond = 20.0f;
    void update() override;
};

}  // namespace kes

namespace kes {

// Turns its object (a camera arm) about the vertical axis while the mouse drags on the
// track pad area of the screen (outside every interface element).
class FreeOrbitCamera : public Component {
public:
    float degreesPerPixel = 0.3f;
    // What turns: this object when empty.
    Ref<GameObject> target;
    void update() override;
};

}  // namespace kes

#include <functional>

namespace kes {

// Calls `call` each time its object is shown (scene wiring of "when shown" steps).
class OnShown : public Component {
public:
    std::function<void()> call;
    void onEnable() override {
        if (call) call();
    }
};

}  // namespace kes

namespace kes {

// Keeps a label on the stored coin balance (or another wallet key).
class BalanceLabel : public Component {
public:
    Ref<Text> label;
    std::string key = "score";
    void update() override;
};

}  // namespace kes
