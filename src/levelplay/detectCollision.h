#pragma once
// The tutorial checkpoint's trigger: the player's jet flying in starts the shooting step.
#include "platform/engine/Component.h"

namespace kes {

class detectCollision : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace kes
