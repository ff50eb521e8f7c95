#pragma once
// A blast: when it is made it plays one of its explosion sounds at a slightly random pitch,
// pushes every physics body within its radius away, nicks the player's health bar when it
// goes off right next to the player, and removes itself after waitTime.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace kes {

class explosionForce : public Component {
public:
    float radius = 5.0f;
    float power = 200.0f;
    // Seconds until the blast object removes itself.
    float waitTime = 5.0f;
    // Found on the same object when the blast goes off.
    Ref<AudioSource> myaudio;
    // At least two clips; index 0 holds the one played last and is never picked.
    std::vector<std::shared_ptr<AudioClip>> explodeSounds;
    // Euler angles in degrees the blast is turned to when it goes off.
    glm::vec3 myrotation{0.0f};

    // Bodies pushed when the blast went off.
    int bodiesPushed() const { return bodiesPushed_; }

    void start() override;

private:
    void playSound();
    void push();
    int bodiesPushed_ = 0;
};

}  // namespace kes
