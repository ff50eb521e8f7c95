#pragma once
// Opaque ground under a rectangle of the world. Every view from above it that dips far enough
// below the horizon meets it, so the sky need not be painted there: in a level that is close to
// half of the sky's pixels, which a software renderer would otherwise paint only to cover.
// Whoever adds one keeps the ground it stands for opaque and shown while it is enabled.
#include <functional>

#include <glm/glm.hpp>

#include "platform/engine/EnabledList.h"

namespace kes {

class GroundCover : public EnabledListed<GroundCover> {
public:
    // The rectangle the ground covers, corner to corner in x and z of its object's frame.
    glm::vec2 from{0.0f}, to{0.0f};
    // No point of the ground lies lower.
    float lowest = 0.0f;
    // The highest the ground stands at a place (x, z); without it nothing is claimed.
    std::function<float(float x, float z)> highestAt;
    // How far an eye stays above the ground below it for the claim to hold: well past the near
    // plane, so no nearby slope is clipped away.
    static constexpr float kClearance = 10.0f;

    // The y of a unit view direction at and below which every view from `eye` meets the ground
    // within `reach` (the camera's far distance); -1 when nothing is certain. Only a ground
    // whose object is moved, not turned or scaled, makes the claim.
    float coveredBelow(glm::vec3 eye, float reach) const;
};

// The highest such y any enabled ground on the layers of `cullingMask` gives; -1 when none.
float groundCoveredBelow(glm::vec3 eye, float reach, unsigned cullingMask);

}  // namespace kes
