#include "effects/MaterialTintFader.h"

#include <glm/glm.hpp>

#include "platform/engine/Time.h"
#include "platform/render/Material.h"

namespace kes {

MaterialTintFader* MaterialTintFader::instance = nullptr;

MaterialTintFader::MaterialTintFader() {
    instance = this;
}

MaterialTintFader::~MaterialTintFader() {
    if (instance == this) instance = nullptr;
}

void MaterialTintFader::paint(Color c) {
    if (targetMaterial) targetMaterial->setColor(c);
}

void MaterialTintFader::start() {
    currentColor = startColor;
    paint(startColor);
}

void MaterialTintFader::onApplicationQuit() {
    paint(startColor);
}

void MaterialTintFader::fader() {
    startSequence(FadeInOut());
}

// A zero duration is one step, not a division by zero that would paint NaN.
Sequence MaterialTintFader::FadeInOut() {
    for (;;) {
        if (fadeCount >= 2) {
            paint(targetColor);
            co_return;
        }
        currentColor = startColor;
        for (float t = 0.0f; t < 0.6f;) {
            t += fadeInDuration > 0.0f ? Time::deltaTime() / fadeInDuration : 0.6f;
            paint(glm::mix(currentColor, targetColor, t));
            co_await nextFrame();
        }
        // The colour jumps from the 60 % mix to the full target here, as the pulse is built.
        currentColor = targetColor;
        for (float t = 0.0f; t < 0.6f;) {
            t += fadeOutDuration > 0.0f ? Time::deltaTime() / fadeOutDuration : 0.6f;
            paint(glm::mix(currentColor, startColor, t));
            co_await nextFrame();
        }
        fadeCount += 1;
    }
}

}  // namespace kes
