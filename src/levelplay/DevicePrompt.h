#pragma once
// A prompt that names the controls of the device the player last used: the keys on a
// keyboard, the sticks and triggers on a gamepad, the on-screen buttons on a touch screen.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class DevicePrompt : public Component {
public:
    Ref<Text> label;
    std::string keyboard, gamepad, touch;

    void onEnable() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();
};

}  // namespace kes
