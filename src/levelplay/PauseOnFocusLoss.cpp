/*
 * Polls the device input on each update and passes a reported loss of focus to the pause button.
 */
#include "levelplay/PauseOnFocusLoss.h"

#include "platform/input/DeviceInput.h"
#include "platform/ui/Button.h"

namespace kes {

void PauseOnFocusLoss::update() {
    const DeviceInput* input = engine().system<DeviceInput>();
    if (!input || !input->focusLost()) return;
    if (Button* button = pauseButton.get()) button->press();
}

}  // namespace kes
