#pragma once
// Screen geometry of the markers, in pixels with the origin at the bottom-left.
#include <glm/glm.hpp>

namespace kes::indicators {

// Strictly inside the screen and in front of the camera: a point on an edge is off screen.
bool onScreen(const glm::vec3& screenPoint, float screenWidth, float screenHeight);

struct ArrowPlacement {
    glm::vec3 position;  // on the border of the bounds rectangle, z 0
    float angle;         // radians about the screen's Z axis, from +X
};

// Where the edge arrow for a target at screenPoint goes: on the border of the rectangle of
// half-size `bounds` around `centre`, on the line from the centre toward the target. A point
// behind the camera is mirrored through the centre first.
ArrowPlacement arrowPlacement(const glm::vec3& screenPoint, const glm::vec3& centre,
                              const glm::vec3& bounds);

}  // namespace kes::indicators
