#pragma once
// A desktop key for an on-screen button: when the named touch-input button (fed by the
// input map's keys and pad buttons, or by a script) goes down, the interface button on
// the same object is pressed as a tap presses it, so not while it is hidden or not
// interactable. The camera button's "View" (the C key), the pause button's "Pause"
// (Escape, P, Start) and a panel's way back, "Back" (Escape, pad B), are such keys.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace kes {

class ButtonShortcut : public Component {
public:
    ButtonShortcut() = default;
    explicit ButtonShortcut(std::string name) : buttonName(std::move(name)) {}
    std::string buttonName;

    void onEnable() override;
    void update() override;

private:
    // A button that came on screen this frame waits for the next: one key press that
    // shows a panel (Escape pausing) does not also press the panel's button (Escape
    // resuming).
    std::int64_t shownOnFrame_ = -1;
};

}  // namespace kes
