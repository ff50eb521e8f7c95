#pragma once
// An interface element's entrance: each time it is enabled its object grows from nothing
// to full size with a small overshoot over `duration` seconds of game time.
#include "platform/engine/Component.h"

namespace kes {

class Animator : public Component {
public:
    float duration = 0.35f;
    float elapsed = 0.0f;

    void onEnable() override;
    void update() override;
    // Scale at a fraction 0..1 of the entrance.
    static float scaleAt(float fraction);
};

}  // namespace kes
