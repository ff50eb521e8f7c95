#pragma once
// Tilts the on-screen stick's handle model with the look axes: toward 6 radians about X
// while "Mouse Y" is up or down, and about Z with "Mouse X", easing back when released.
#include "platform/engine/Component.h"

namespace kes {

class handleRotation : public Component {
public:
    void update() override;
};

}  // namespace kes
