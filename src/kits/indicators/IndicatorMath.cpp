/*
 * Tests projected points against the screen and finds where the line from the centre leaves a
 * rectangle, trying a left or right side first.
 */
#include "kits/indicators/IndicatorMath.h"

#include <cmath>

namespace kes::indicators {

bool onScreen(const glm::vec3& p, float w, float h) {
    return p.z > 0.0f && p.x > 0.0f && p.x < w && p.y > 0.0f && p.y < h;
}

ArrowPlacement arrowPlacement(const glm::vec3& p, const glm::vec3& c, const glm::vec3& b) {
    glm::vec3 q = p - c;
    // The centre has z 0, so q.z keeps the sign of the point's depth.
    if (q.z < 0.0f) q = -q;
    const float angle = std::atan2(q.y, q.x);
    const float slope = std::tan(angle);
    float x = q.x > 0.0f ? b.x : -b.x;
    float y = slope * x;
    // With bounds (576, 324) and slope 1, x = 576 gives y = 576, which is too high; y becomes 324
    // and x 324 / 1 = 324.
    if (y > b.y) {
        y = b.y;
        x = b.y / slope;
    } else if (y < -b.y) {
        y = -b.y;
        x = -b.y / slope;
    }
    return {glm::vec3(c.x + x, c.y + y, 0.0f), angle};
}

}  // namespace kes::indicators
