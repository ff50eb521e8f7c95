#pragma once
// The blast left where an aircraft or ground target is destroyed: a flash of fire, a few
// rising smoke puffs, an explosion sound and a push on the bodies around it
// (explosionForce), all gone after five seconds.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace kes {

class MeshRenderer;
class Light;

// Animates a blast's flash and smoke; explosionForce on the same object removes it.
class BlastEffect : public Component {
public:
    // 1 for an aircraft; ground targets go up bigger.
    float size = 1.0f;
    float flashTime = 0.4f;
    float smokeTime = 3.5f;
    int smokePuffs = 7;
    int firePuffs = 4;
    int debris = 6;
    float debrisTime = 1.6f;

    void start() override;
    void update() override;

    float age() const { return age_; }

private:
    struct Puff {
        Ref<MeshRenderer> renderer;
        glm::vec3 velocity;
        float startScale, endScale;
    };
    struct Chunk {
        Ref<GameObject> object;
        glm::vec3 velocity, spin;
    };
    Ref<MeshRenderer> flash_;
    Ref<Light> light_;
    std::vector<Puff> fire_, puffs_;
    std::vector<Chunk> debris_;
    float age_ = 0.0f;
};

// Three explosion sounds of different weight, made once.
const std::vector<std::shared_ptr<AudioClip>>& explosionSounds();

// Builds a blast (BlastEffect, explosionForce, AudioSource) at the origin, for instantiate.
Prefab blastPrefab(float size = 1.0f);
// Sets a blast off at a world position.
GameObject* spawnBlast(Engine& engine, glm::vec3 position, float size = 1.0f);

// Below this size (gun-round sparks) the flight kit gets only a flash: no smoke, sound or push.
inline constexpr float kSparkSize = 0.5f;
// Makes these the blasts the flight kit sets off for destroyed aircraft and ground targets.
void installBlasts();

}  // namespace kes
