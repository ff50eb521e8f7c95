#include "platform/render/GroundCover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace kes {

float GroundCover::coveredBelow(glm::vec3 eye, float reach) const {
    constexpr float kNothing = -1.0f;
    if (!highestAt) return kNothing;
    const glm::mat4 m = transform().localToWorldMatrix();
    if (glm::mat3(m) != glm::mat3(1.0f)) return kNothing;
    const glm::vec3 p = eye - glm::vec3(m[3]);
    const float edge = std::min({p.x - from.x, to.x - p.x, p.z - from.y, to.y - p.z});
    if (edge <= 0.0f || p.y < highestAt(p.x, p.z) + kClearance) return kNothing;
    // A view going down at least as steeply as toward a point on the lowest level `run` away
    // (no further than the nearest edge, and within reach) meets the ground before that point.
    const float drop = p.y - lowest;
    if (drop >= reach) return kNothing;
    const float run = std::min(edge, std::sqrt(reach * reach - drop * drop));
    return -drop / std::sqrt(drop * drop + run * run);
}

float groundCoveredBelow(glm::vec3 eye, float reach, unsigned cullingMask) {
    float floor = -1.0f;
    for (const GroundCover* g : GroundCover::enabledNow()) {
        if (!g->isActiveAndEnabled()) continue;
        if (!Camera::onLayers(cullingMask, g->gameObject().layer())) continue;
        floor = std::max(floor, g->coveredBelow(eye, reach));
    }
    return floor;
}

}  // namespace kes
