/*
 * Checks the named TouchInput button on each update and forwards its press to the Button on the
 * same object, except in the frame recorded by onEnable.
 */
#include "kits/touchinput/ButtonShortcut.h"

#include "kits/touchinput/TouchInput.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

namespace kes {

void ButtonShortcut::onEnable() {
    shownOnFrame_ = Time::frameCount();
}

void ButtonShortcut::update() {
    if (Time::frameCount() == shownOnFrame_) return;
    if (!TouchInput::of(engine()).buttonDown(buttonName)) return;
    if (Button* button = gameObject().getComponent<Button>()) button->press();
}

}  // namespace kes
