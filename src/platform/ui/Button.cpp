/*
 * Sends pointer clicks and presses from code down one path, where a button's own clip takes
 * precedence over the shared hook.
 */
#include "platform/ui/Button.h"

#include "platform/audio/AudioSystem.h"

namespace kes {

namespace {
std::function<void()>& defaultSound() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void Button::setDefaultClickSound(std::function<void()> hook) {
    defaultSound() = std::move(hook);
}

void Button::onPointerClick(const PointerEvent&) {
    press();
}

void Button::press() {
    if (!isInteractable()) return;
    // Counted first, so handlers already see this click.
    ++clicks_;
    if (clickSound)
        AudioSystem::playOneShot(clickSound, clickVolume);
    else if (defaultSound())
        defaultSound()();
    onClick.invoke();
}

}  // namespace kes
