#pragma once
// When the window loses the player's attention during a level, the pause button is
// pressed as a tap would press it: only while it is live, so never over a result panel
// or during the tutorial.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Button;

class PauseOnFocusLoss : public Component {
public:
    Ref<Button> pauseButton;

    void update() override;
};

}  // namespace kes
