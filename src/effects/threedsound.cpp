/*
 * Adds its own looping source at start, then compares the target's distance with the threshold
 * each frame to start or stop it.
 */
#include "effects/threedsound.h"

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace kes {

void threedsound::start() {
    std::shared_ptr<AudioClip> sound = clip;
    // This lookup comes before the new source is added, so it can find only a source that was
    // already there.
    if (!sound)
        if (auto* existing = getComponent<AudioSource>()) sound = existing->clip;
    auto* source = gameObject().addComponent<AudioSource>();
    source->clip = std::move(sound);
    // A place that sounds while you are near it keeps sounding.
    source->loop = true;
    source->spatialBlend = 1.0f;
    audioSource = source;
}

void threedsound::update() {
    AudioSource* source = audioSource.get();
    GameObject* target = targetObject.get();
    if (!source || !target) return;
    const float d = glm::distance(transform().position(), target->transform().position());
    // Checking isPlaying keeps the loop from restarting every frame.
    if (d <= distanceThreshold && !source->isPlaying())
        source->play();
    else if (d > distanceThreshold && source->isPlaying())
        source->stop();
}

}  // namespace kes
