/*
 * Moves the alpha of the object's Graphic along half a sine wave, then deactivates the object;
 * enabling it again restarts the fade.
 */
#include "levelplay/FaderEffect.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"

namespace kes {

void FaderEffect::onEnable() {
    elapsed_ = 0.0f;
}

void FaderEffect::update() {
    elapsed_ += Time::deltaTime();
    const float t = duration > 0.0f ? elapsed_ / duration : 1.0f;
    // At half the duration the sine is 1 and alpha peaks at 0.85.
    if (auto* g = getComponent<Graphic>())
        g->color.a = std::sin(3.14159265f * std::min(t, 1.0f)) * 0.85f;
    if (t >= 1.0f) gameObject().setActive(false);
}

}  // namespace kes
