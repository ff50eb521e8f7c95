#pragma once
// Keeps its object pointed at a given player object (turrets, pilots' heads).
#include "platform/engine/Engine.h"

namespace kes {

class targetPlayer : public Component {
public:
    // The object to aim at; without one the object is left as it is.
    Ref<GameObject> player;

    void update() override;
};

}  // namespace kes
