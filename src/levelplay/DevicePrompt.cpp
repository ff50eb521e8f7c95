/*
 * On enabling and on each update, puts the text for the last used device into the label, falling
 * back to the keyboard text when there is no DeviceInput system.
 */
#include "levelplay/DevicePrompt.h"

#include "platform/input/DeviceInput.h"
#include "platform/ui/Text.h"

namespace kes {

void DevicePrompt::refresh() {
    Text* text = label.get();
    if (!text) return;
    const DeviceInput* input = engine().system<DeviceInput>();
    const auto device = input ? input->lastDevice() : DeviceInput::Device::Keyboard;
    const std::string& wanted = device == DeviceInput::Device::Gamepad ? gamepad
                                : device == DeviceInput::Device::Touch ? touch
                                                                       : keyboard;
    // Runs every frame, so the string is assigned only when it differs.
    if (text->text != wanted) text->text = wanted;
}

}  // namespace kes
