/*
 * Polls time and input for two splash objects. The loading screen's bar follows its own elapsed
 * time, not the real progress of a load, and the skip controls turn raw input into a press of the
 * button on their own object.
 */
#include "startup/SplashWiring.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEvents.h"
#include "startup/SplashScene.h"

namespace kes {

void SplashLoadingScreen::onEnable() {
    // The flag is never cleared, so showing the screen again neither restarts the bar nor requests
    // another load.
    if (requested_) return;
    requested_ = true;
    shown_ = 0.0f;
    if (auto* splash = SplashScene::instance) splash->coDelay();
}

void SplashLoadingScreen::update() {
    shown_ += Time::deltaTime();
    if (auto* b = bar.get()) b->setFillAmount(std::min(1.0f, shown_ / fillSeconds));
}

void SkipControls::update() {
    auto* in = DeviceInput::current();
    auto* button = getComponent<Button>();
    if (!in || !button) return;
    bool pressed = in->keyDown(Key::Escape) || in->keyDown(Key::Space) || in->keyDown(Key::Enter);
    if (in->mouseButtonDown(MouseButton::Left)) {
        // The button hears a click on itself; anywhere else counts as pressing it.
        Graphic* hit = UiEvents::raycast(in->mousePosition());
        bool onButton = false;
        // Walking up the parents makes a hit on a child of the button count as the button;
        // otherwise one click could press it twice.
        for (Transform* t = hit ? &hit->transform() : nullptr; t && !onButton; t = t->parent())
            onButton = &t->gameObject() == &gameObject();
        pressed |= !onButton;
    }
    for (int b = 0; b < static_cast<int>(GamepadButton::Count) && !pressed; ++b)
        pressed = in->gamepadButtonDown(static_cast<GamepadButton>(b));
    if (pressed) button->press();
}

}  // namespace kes
