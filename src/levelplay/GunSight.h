#pragma once
// The gunsight of the heads-up display: a reticle where the gun's rounds go, a little way
// ahead of the jet, and a lead marker where to put it to hit the target the missile rack
// has locked (the target's position when the rounds arrive).
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Image;
class Sprite;

namespace gunsight {
// Where a round fired now at `roundSpeed` meets a target moving at a steady velocity;
// the target itself when no round can catch it.
glm::vec3 leadPoint(const glm::vec3& shooter, const glm::vec3& target,
                    const glm::vec3& targetVelocity, float roundSpeed);
// The sight's pictures: an open ring with a centre dot, and a small diamond.
std::shared_ptr<Sprite> reticleSprite();
std::shared_ptr<Sprite> leadSprite();
}  // namespace gunsight

class GunSight : public Component {
public:
    Ref<Image> reticle;
    Ref<Image> leadMarker;
    // How far ahead of the gun the reticle is drawn, in world units.
    float sightRange = 350.0f;
    // The gun rounds' speed, units per second.
    float roundSpeed = 500.0f;

    void lateUpdate() override;

private:
    void placeLead(GameObject* jet);
    Ref<GameObject> tracked_;
    glm::vec3 trackedAt_{0.0f};
};

}  // namespace kes
