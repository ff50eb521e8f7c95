#pragma once
// The base guard helicopter: holds its ground position, rides up and down in bands of
// distance to the player's jet, shrinks or grows with that distance and always faces it.
#include "platform/engine/Engine.h"

namespace kes {

class HelicopterAIFlyForBase : public Component {
public:
    // The object of the player's flight controller, refreshed every frame.
    Ref<GameObject> targetObject;

    void update() override;
};

}  // namespace kes
