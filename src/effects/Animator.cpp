/*
 * Drives an object's uniform scale along an easing curve: enabling resets the clock and the scale,
 * and update then advances both until the duration is reached.
 */
#include "effects/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace kes {

float Animator::scaleAt(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    // Back-out easing: passes 1 by about 10 % and settles on it.
    const float c = 1.70158f, x = f - 1.0f;
    // At f = 0, x is -1 and the sum is 1 - 2.70158 + 1.70158 = 0; at f = 1, x is 0 and the result
    // is exactly 1.
    return 1.0f + (c + 1.0f) * x * x * x + c * x * x;
}

void Animator::onEnable() {
    elapsed = 0.0f;
    transform().setLocalScale(glm::vec3(scaleAt(0.0f)));
}

void Animator::update() {
    if (elapsed >= duration) return;
    // Capping at duration makes the last step land on fraction 1, so a long frame cannot leave the
    // scale short of or past its end.
    elapsed = std::min(duration, elapsed + Time::deltaTime());
    transform().setLocalScale(glm::vec3(scaleAt(duration > 0.0f ? elapsed / duration : 1.0f)));
}

}  // namespace kes
