#pragma once
// A desktop key for an on-screen button: when the named touch-input button (fed by the
// input map's keys and pad buttons, or by a script) goes down, the interface button on
// the same object is pressed as a tap presses it, so not while it is hidden or not
// interactable. The camera button's "View" (the C key) is one.
#include <string>

#include "platform/engine/Component.h"

namespace kes {

class ButtonShortcut : public Component {
public:
    ButtonShortcut() = default;
    explicit ButtonShortcut(std::string name) : buttonName(std::move(name)) {}
    std::string buttonName;

    void update() override;
};

}  // namespace kes
