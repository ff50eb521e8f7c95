#pragma once
// Plays a sound while a target is within `distanceThreshold` of this object and stops it
// when the target moves away.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class AudioClip;
class AudioSource;

class threedsound : public Component {
public:
    Ref<AudioSource> audioSource;
    Ref<GameObject> targetObject;
    float distanceThreshold = 7.0f;
    // What the added source plays: this clip, else the clip of a source already on the object.
    std::shared_ptr<AudioClip> clip;

    void start() override;
    void update() override;
};

}  // namespace kes
