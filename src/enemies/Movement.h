#pragma once
// Moves its object at a constant velocity (drifting ships, birds, scenery traffic).
#include "platform/engine/Engine.h"

namespace kes {

class Movement : public Component {
public:
    // World units per second.
    glm::vec3 movementVector{0.0f};

    void update() override;
};

}  // namespace kes
