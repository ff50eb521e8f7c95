/*
 * Counts finished touches in lateUpdate and displays the counts in update. OnOffButton is the
 * state: 2 waits for a double tap, 4 means the object has just been shown and the next update
 * hides it again.
 */
#include "levelplay/TouchCounter.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/Text.h"

namespace kes {

void TouchCounter::update() {
    const auto* input = DeviceInput::current();
    if (auto* label = TouchCount.get())
        label->text = std::to_string(input ? input->touchCount() : 0);
    if (auto* label = TapCount.get()) label->text = std::to_string(tapCount);
    if (auto* label = OnoFF.get()) label->text = std::to_string(OnOffButton);
    if (OnOffButton == 4) {
        OnOffButton = 2;
        tapCount = 0;
        if (auto* b = Button.get()) b->setActive(false);
        cancelInvoke(&TouchCounter::resetTaps);
    }
}

void TouchCounter::lateUpdate() {
    const auto* input = DeviceInput::current();
    if (input && input->touchCount() > 0 && input->touches()[0].phase == TouchPhase::Ended) {
        tapCount += 1;
        // Clears the count half a second after a tap, so two slow taps do not add up to a pair.
        invoke(&TouchCounter::resetTaps, 0.5);
    }
    if (tapCount == 2 && OnOffButton == 2) {
        OnOffButton = 4;
        tapCount = 0;
        if (auto* b = Button.get()) b->setActive(true);
        // A reset left pending from this pair could wipe the first tap of the next one.
        cancelInvoke(&TouchCounter::resetTaps);
    }
}

}  // namespace kes
