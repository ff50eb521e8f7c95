#pragma once
// A button that cannot be pressed looks it: its face and everything drawn on it (the icon)
// turn grey and faint while it is not interactable, as the pause and camera buttons are
// during the tutorial.
#include "platform/engine/Component.h"

namespace kes {

class DisabledLook : public Component {
public:
    void start() override;
    void lateUpdate() override;
};

}  // namespace kes
